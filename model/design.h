#pragma once
// The tuner as a value: the five coils' geometry, the frequency, both
// capacitor ranges and the antenna impedance, in the units the entries show
// them (mm, MHz, pF, ohm). A design is what a run reads from the window, what
// a design file holds and what an analysis takes; the conversion to the
// working units of the calculation state happens once, in the analysis, with
// the same operations as the window's run.

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuner {

struct CoilGeometry {
    double turns = 0.0;
    double diameterMm = 0.0;
    double lengthMm = 0.0;

    friend bool operator==(const CoilGeometry&, const CoilGeometry&) = default;
};

struct TunerDesign {
    std::array<CoilGeometry, 5> coils{};  // L1 .. L5
    double frequencyMhz = 0.0;
    double c1MinPf = 0.0, c1MaxPf = 0.0;    // as typed: either may be the larger
    double c2MinPf = 0.0, c2MaxPf = 0.0;    // C2 = C3
    double antennaR = 0.0, antennaX = 0.0;  // ohm, at the tuner's antenna terminals

    friend bool operator==(const TunerDesign&, const TunerDesign&) = default;
};

// A feed line between the tuner and the antenna. Its matched loss in dB per
// 100 m at f MHz is lossK1 * sqrt(f) + lossK2 * f.
struct FeedLine {
    std::string cable;  // the name of a known cable, or empty for a custom line
    double impedanceOhm = 50.0;
    double velocityFactor = 0.66;
    double lengthM = 0.0;
    double lossK1 = 0.0, lossK2 = 0.0;

    friend bool operator==(const FeedLine&, const FeedLine&) = default;
};

// One load of the workbench: an antenna on a frequency, seen through an
// optional feed line.
struct LoadSpec {
    std::string name;
    double frequencyMhz = 0.0;
    double antennaR = 0.0, antennaX = 0.0;  // ohm, at the antenna
    std::optional<FeedLine> line;
    // The antenna the row belongs to (rows of one antenna are one antenna:
    // it is matched when all of them are); empty: the row's name.
    std::string antenna{};
    // The band switch's position for the row: the turns of L1 .. L5 in
    // circuit, each at most the winding's; none: the winding itself.
    std::optional<std::array<double, 5>> turns{};

    friend bool operator==(const LoadSpec&, const LoadSpec&) = default;
};

// Optional ratings of the parts: the peak voltage C1 stands, the peak
// voltage C2 and C3 stand, the RMS current every coil stands.
struct Ratings {
    std::optional<double> c1PeakV;
    std::optional<double> c2PeakV;
    std::optional<double> coilRmsA;

    bool any() const { return c1PeakV || c2PeakV || coilRmsA; }
    friend bool operator==(const Ratings&, const Ratings&) = default;
};

// The SWR a setting must reach to count as matched, unless a design says
// otherwise, and the range a design may choose from.
inline constexpr double kDefaultSwrTarget = 1.5;
inline constexpr double kMinSwrTarget = 1.01;
inline constexpr double kMaxSwrTarget = 3.0;

// The turns one coil may have: from, from + step, ... up to `to`, whole or
// half turns. A coil keeps the design's pitch: its length is the design's
// length x turns / design's turns (the design's own turns keep the design's
// length exactly); the link L4 takes L3's length (applyTies). A tapped coil
// may be set by the band switch, per row, to any value of its range up to
// the winding's turns; the turns out of circuit are ignored, as in
// designForRow.
struct CoilRange {
    double from = 1.0, to = 1.0;
    double step = 1.0;  // 1 or 0.5
    bool tapped = false;

    friend bool operator==(const CoilRange&, const CoilRange&) = default;
};

// Capacitor ranges the builder can get, in pF as the design holds them
// (either bound may be the larger); C2 = C3.
struct CapacitorChoice {
    double c1MinPf = 0.0, c1MaxPf = 0.0;
    double c2MinPf = 0.0, c2MaxPf = 0.0;

    friend bool operator==(const CapacitorChoice&, const CapacitorChoice&) = default;
};

struct SearchSpace {
    std::array<CoilRange, 5> coils{};           // L1 .. L5
    std::vector<CapacitorChoice> capacitors{};  // empty: the design's ranges alone
    // The share of each capacitor's range, in %, kept free at both ends: a
    // row counts as matched only at a setting that far from the end stops.
    double rangeMarginPct = 0.0;

    friend bool operator==(const SearchSpace&, const SearchSpace&) = default;
};

// What a design file holds: the tuner, the power into it, the loads of the
// workbench, the ratings of the parts and the SWR that counts as matched.
struct DesignDocument {
    TunerDesign design;
    double powerW = 100.0;
    std::vector<LoadSpec> loads;
    Ratings ratings;
    double swrTarget = kDefaultSwrTarget;
    // What the design search may change; none: its default space.
    std::optional<SearchSpace> search{};

    friend bool operator==(const DesignDocument&, const DesignDocument&) = default;
};

// The window's ties: L2 and L3 are sections of L1's winding and take its
// diameter; the link L4 takes L3's length.
void applyTies(TunerDesign& design);

// The antenna a row belongs to: its `antenna`, else its name.
const std::string& antennaOf(const LoadSpec& load);

// What rows are counted as one antenna by: the antenna's name (antennaOf) in
// Unicode normal form C, so that names that differ only in how a character
// is composed ("e" and a combining accent, or the accented letter) are one
// antenna. A name that is no UTF-8 is its own key.
std::string antennaKey(std::string_view antennaName);

// The tuner as the band switch sets it for a row: each coil at the row's
// turns, its length following at the winding's pitch (length x row turns /
// winding turns; a coil at its winding's turns keeps its length exactly),
// the ties applied (L4 keeps L3's length). The turns out of circuit are
// ignored, the usual approximation of a tapped coil. Without `turns`, the
// design with its ties.
TunerDesign designForRow(const TunerDesign& design, const LoadSpec& load);

// Whether a row's switch position fits its winding: every coil's turns
// finite, not below zero and not above the winding's.
bool tapsFitWinding(const TunerDesign& design, const LoadSpec& load);

// The design the window's default entries show.
TunerDesign defaultDesign();

// One line per group, every number in its shortest text that reads back
// exactly, e.g. "L1: n=4 D=50 mm l=27 mm".
std::string describe(const TunerDesign& design);
std::ostream& operator<<(std::ostream& out, const TunerDesign& design);

// The shortest text that reads back to exactly `value`, with "." whatever
// the locale ("14.25", "1e-07", "-0"). Not finite: "inf", "-inf", "nan".
std::string roundTripText(double value);

}  // namespace tuner
