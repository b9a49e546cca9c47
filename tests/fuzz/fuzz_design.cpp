// Any bytes as a design file: either a message naming the file and quoting
// it printably (a key given twice among them), or a document within the
// limits of model/limits.h (names within their characters) that
// writes to a text which reads back to the same document, bit for bit, and
// writes to the same text again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/printable.h"
#include "design/design_file.h"
#include "model/limits.h"
#include "tests/fuzz/load_reader_check.h"

namespace {

using namespace tuner;

// Returns false at the first field outside its range in model/limits.h, so true means every coil,
// capacitance, frequency, impedance, power, SWR target, rating, margin and load field passed.
bool withinLimits(const DesignDocument& doc) {
    const TunerDesign& d = doc.design;
    for (const CoilGeometry& c : d.coils)
        if (!kTurnsRange.contains(c.turns) || !kCoilMmRange.contains(c.diameterMm) ||
            !kCoilMmRange.contains(c.lengthMm))
            return false;
    for (double c : {d.c1MinPf, d.c1MaxPf, d.c2MinPf, d.c2MaxPf})
        if (!kCapacitancePfRange.contains(c)) return false;
    if (!kFrequencyMhzRange.contains(d.frequencyMhz) || !kResistanceOhmRange.contains(d.antennaR) ||
        !kReactanceOhmRange.contains(d.antennaX) || !kPowerWRange.contains(doc.powerW) ||
        !kSwrTargetRange.contains(doc.swrTarget) || doc.loads.size() > kMaxLoads)
        return false;
    // Ratings are optional. A present one must be above zero, and the negated comparison also
    // rejects NaN, since NaN > 0.0 is false.
    for (const auto& rating : {doc.ratings.c1PeakV, doc.ratings.c2PeakV, doc.ratings.coilRmsA})
        if (rating && !(*rating > 0.0)) return false;
    // The margin is checked only when the document holds a search section.
    if (doc.search && !kRangeMarginPctRange.contains(doc.search->rangeMarginPct)) return false;
    for (const LoadSpec& s : doc.loads) {
        // Names are measured with characterCount rather than in bytes. The cable name counts only
        // when the load has a line.
        if (characterCount(s.name) > kMaxNameCharacters ||
            characterCount(s.antenna) > kMaxNameCharacters ||
            (s.line && characterCount(s.line->cable) > kMaxNameCharacters))
            return false;
        if (!kFrequencyMhzRange.contains(s.frequencyMhz) ||
            !kResistanceOhmRange.contains(s.antennaR) || !kReactanceOhmRange.contains(s.antennaX))
            return false;
        // Line parameters exist, and are checked, only for loads that carry a line.
        if (s.line && (!kLineImpedanceOhmRange.contains(s.line->impedanceOhm) ||
                       !kVelocityFactorRange.contains(s.line->velocityFactor) ||
                       !kLineLengthMRange.contains(s.line->lengthM) ||
                       !kLossConstantRange.contains(s.line->lossK1) ||
                       !kLossConstantRange.contains(s.line->lossK2)))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DesignRead read = parseDesign(text, "fuzz.tuner");
    if (!read.ok()) {
        const std::string message = englishText(read.message);
        // The file name given to parseDesign must open every refusal message.
        if (message.rfind("fuzz.tuner: ", 0) != 0) std::abort();
        // Both the English message and the quoted excerpt of the input must be printable.
        if (!fuzz::printable(message) || !fuzz::printable(read.message.quoted)) std::abort();
        return 0;
    }
    // A document that parses must already be within limits, whatever the bytes were.
    if (!withinLimits(*read.document)) std::abort();
    const std::string written = writeDesign(*read.document);
    // Round trip: the written text must parse again to a document equal to the first by
    // operator==.
    const DesignRead again = parseDesign(written, "again.tuner");
    if (!again.ok()) std::abort();
    if (!(*again.document == *read.document)) std::abort();
    // Writing the reparsed document must reproduce the first text exactly, so one write reaches a
    // fixed point.
    if (writeDesign(*again.document) != written) std::abort();
    return 0;
}
