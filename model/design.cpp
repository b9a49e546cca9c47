/*
 * Turns a design into its derived forms: the window's ties, a row's band-switch setting, a
 * grouping key for antenna names, and a readable description. designForRow scales the coil lengths
 * first and applies the ties last, so a tie always wins over a scaled length. antennaKey hands
 * only non-ASCII names to utf8proc and releases the buffer that library returns. No function keeps
 * state between calls.
 */
#include "model/design.h"
#include "common/number_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string_view>

namespace tuner {

// The two ties touch different fields (diameters of L2 and L3, length of L4), so running this a
// second time changes nothing.
void applyTies(TunerDesign& design) {
    design.coils[1].diameterMm = design.coils[0].diameterMm;
    design.coils[2].diameterMm = design.coils[0].diameterMm;
    design.coils[3].lengthMm = design.coils[2].lengthMm;
}

// The reference points into `load` and is valid only as long as `load` lives.
const std::string& antennaOf(const LoadSpec& load) {
    return load.antenna.empty() ? load.name : load.antenna;
}

std::string antennaKey(std::string_view name) {
    // Plain ASCII is its own normal form.
    if (std::all_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(name);
    utf8proc_uint8_t* composed = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(name.data()),
                     static_cast<utf8proc_ssize_t>(name.size()), &composed,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (length < 0) return std::string(name);  // no UTF-8: nothing was allocated
    // utf8proc_map allocates its result with malloc, so the result is copied into the string first
    // and only then freed.
    std::string key(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
    std::free(composed);
    return key;
}

TunerDesign designForRow(const TunerDesign& design, const LoadSpec& load) {
    TunerDesign d = design;
    if (load.turns) {
        for (std::size_t k = 0; k < d.coils.size(); ++k) {
            const double winding = design.coils[k].turns;
            const double inCircuit = (*load.turns)[k];
            if (inCircuit == winding) continue;
            d.coils[k].turns = inCircuit;
            // A winding of zero turns keeps its length instead of dividing by zero. For example,
            // L3 wound with 7 turns over 47 mm and set to 3.5 turns in circuit becomes 23.5 mm
            // long.
            if (winding != 0.0)
                d.coils[k].lengthMm = design.coils[k].lengthMm * inCircuit / winding;
        }
    }
    // The ties come after the scaling, so L4's own scaled length is replaced by L3's.
    applyTies(d);
    return d;
}

bool tapsFitWinding(const TunerDesign& design, const LoadSpec& load) {
    if (!load.turns) return true;
    for (std::size_t k = 0; k < design.coils.size(); ++k) {
        const double t = (*load.turns)[k];
        // NaN fails isfinite. For example, 4.5 turns on a 4-turn winding, or -1 turns, rejects the
        // row.
        if (!std::isfinite(t) || t < 0.0 || t > design.coils[k].turns) return false;
    }
    return true;
}

TunerDesign defaultDesign() {
    TunerDesign d;
    // These match the default texts in kEntries.
    const double turns[5] = {4, 3, 7, 4, 0};
    const double diameter[5] = {50, 50, 50, 60, 25};
    const double length[5] = {27, 20, 47, 47, 0};
    for (int k = 0; k < 5; ++k)
        d.coils[static_cast<std::size_t>(k)] = {turns[k], diameter[k], length[k]};
    d.frequencyMhz = 14.25;
    d.c1MinPf = 50;
    d.c1MaxPf = 1000;
    d.c2MinPf = 25;
    d.c2MaxPf = 320;
    d.antennaR = 200;
    d.antennaX = 0;
    return d;
}

std::string roundTripText(double value) {
    return numberText(value);
}

std::string describe(const TunerDesign& d) {
    // Appended piece by piece: GCC 12 warns (falsely) on chains of operator+.
    std::string out;
    auto put = [&out](std::initializer_list<std::string_view> pieces) {
        for (std::string_view p : pieces) out.append(p);
    };
    for (std::size_t k = 0; k < d.coils.size(); ++k) {
        const CoilGeometry& c = d.coils[k];
        put({"L", std::to_string(k + 1), ": n=", roundTripText(c.turns),
             " D=", roundTripText(c.diameterMm), " mm l=", roundTripText(c.lengthMm), " mm\n"});
    }
    put({"f=", roundTripText(d.frequencyMhz), " MHz\n"});
    put({"C1=", roundTripText(d.c1MinPf), "..", roundTripText(d.c1MaxPf), " pF\n"});
    put({"C2=C3=", roundTripText(d.c2MinPf), "..", roundTripText(d.c2MaxPf), " pF\n"});
    // signbit picks the sign rather than a test of < 0, so -0 is shown as " - j0". For example, X
    // = -25 gives "Z=200 - j25 ohm".
    put({"Z=", roundTripText(d.antennaR), std::signbit(d.antennaX) ? " - j" : " + j",
         roundTripText(std::fabs(d.antennaX)), " ohm\n"});
    return out;
}

std::ostream& operator<<(std::ostream& out, const TunerDesign& design) {
    return out << describe(design);
}

}  // namespace tuner
