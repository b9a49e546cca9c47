#pragma once
// The SWR around a row's match: the capacitors held at the matched setting,
// the antenna's impedance held constant, the frequency moved from 0.9 f to
// 1.1 f (through the row's line, where it has one), and the bandwidths within
// which the SWR stays at or below 1.5 and 2.

#include <vector>

#include "model/design.h"

namespace tuner {

struct SwrPoint {
    double frequencyMhz;
    double swr;  // infinite where the network cannot be solved or |G| >= 1
};

// Where the SWR stays at or below a threshold, around the centre: each edge
// is the first crossing from the centre, found between the samples that
// bracket it by root-finding to 1 Hz. Where the SWR is still within the
// threshold at the end of the span, that edge is open (the span's end).
struct Bandwidth {
    bool exists = false;  // the SWR at the centre is within the threshold
    double lowMhz = 0.0, highMhz = 0.0;
    bool openLow = false;  // still within at 0.9 f: the band is wider than shown
    bool openHigh = false;
    double kHz() const { return (highMhz - lowMhz) * 1e3; }
};

struct SwrCurve {
    std::vector<SwrPoint> points;  // in order of frequency; the centre is points[points.size() / 2]
    Bandwidth at1_5, at2;
    bool ok = false;  // false where the coil model or the operating point fails
};

// `points` samples (made odd, at least 3) of the SWR at C1 = c1, C2 = C3 = c2
// (farad) from (1 - span) f to (1 + span) f. The centre sample is f itself and
// gives the SWR the match found there. Never throws.
SwrCurve swrOverFrequency(const TunerDesign& design, const LoadSpec& load, double c1, double c2,
                          int points = 201, double span = 0.1);

}  // namespace tuner
