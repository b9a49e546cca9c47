#pragma once
// Designs that fail at each step that can fail, with the step and the error
// worked out by hand from the formulas: the analysis, the network's
// preparation and a row of the band analysis must all report exactly these.

#include <array>

#include "common/fp.h"
#include "model/analysis.h"
#include "model/design.h"

namespace tuner::test {

struct FailingDesign {
    const char* name;
    TunerDesign design;
    AnalysisFailure failure;
};

inline std::array<FailingDesign, 6> failingDesigns() {
    using Kind = FloatError::Kind;
    auto changed = [](auto change) {
        TunerDesign d = defaultDesign();
        change(d);
        return d;
    };
    return {{
        // Wheeler's numerator D^2 n^2 leaves double range.
        {"L3 of 1e200 turns",
         changed([](TunerDesign& d) { d.coils[2].turns = 1e200; }),
         {AnalysisStep::SelfInductances, Kind::Overflow}},
        // The series coupling divides by the field coil's length.
        {"L1 of zero length",
         changed([](TunerDesign& d) { d.coils[0].lengthMm = 0; }),
         {AnalysisStep::MutualInductances, Kind::DivisionByZero}},
        // 1e305 MHz is beyond double range in hertz.
        {"1e305 MHz",
         changed([](TunerDesign& d) { d.frequencyMhz = 1e305; }),
         {AnalysisStep::OperatingPoint, Kind::Overflow}},
        // 1e300 MHz is 1e306 Hz and omega 6.3e306, still finite; the sweep's
        // solution with reactances of that size is not.
        {"1e300 MHz",
         changed([](TunerDesign& d) { d.frequencyMhz = 1e300; }),
         {AnalysisStep::Sweep, Kind::Overflow}},
        // The reactance 1 / (omega C2) at the sweep's first C2.
        {"C2 from 0 pF",
         changed([](TunerDesign& d) { d.c2MinPf = 0; }),
         {AnalysisStep::Sweep, Kind::DivisionByZero}},
        // L1 of no turns: no inductance, no resistance, no coupling; the
        // sweep's solution meets an invalid operation.
        {"L1 without turns",
         changed([](TunerDesign& d) { d.coils[0].turns = 0; }),
         {AnalysisStep::Sweep, Kind::Invalid}},
    }};
}

}  // namespace tuner::test
