#pragma once
// The answer to the window's question: the capacitor setting inside the typed
// ranges where the transmitter sees the load closest to 50 + j0 ohm, and what
// the tuner's parts endure there at 100 W.

#include <array>
#include <complex>

#include "common/state.h"

namespace tuner {

// The reference impedance of the transmitter and its cable.
constexpr double kReferenceOhm = 50.0;
// A setting is a match when its SWR lies below this.
constexpr double kMatchSwr = 1.01;

struct TMatch {
    double c1 = 0.0, c2 = 0.0;    // F; C3 = C2
    double reZ = 0.0, imZ = 0.0;  // ohm, the input impedance there
    double reflection = 1.0;      // |(Z - 50) / (Z + 50)|
    double swr = 0.0;             // (1 + |G|) / (1 - |G|); infinite for |G| >= 1
    bool matched = false;         // swr < kMatchSwr
    bool solved = false;          // the network was solved at (c1, c2)
    // The exact matches the rectangle holds where the setting is one of them
    // (settingShown); 0 otherwise.
    int exactMatches = 0;
};

// The radio-frequency helpers every part of the program uses.
// |(Z - 50) / (Z + 50)| of an input impedance; infinite where it cannot be
// formed.
double reflectionOfImpedance(double reZ, double imZ);
// (1 + |G|) / (1 - |G|); infinite for |G| >= 1.
double swrOfReflection(double reflection);
// (1 + |G|) / (1 - |G|) of an input impedance; infinite for |G| >= 1 or a
// value that is not finite.
inline double swrOf(std::complex<double> zin) {
    return swrOfReflection(reflectionOfImpedance(zin.real(), zin.imag()));
}
// The reflection coefficient of z against 50 ohm, and back.
inline std::complex<double> reflectionOf(std::complex<double> z) {
    return (z - kReferenceOhm) / (z + kReferenceOhm);
}
inline std::complex<double> impedanceOf(std::complex<double> gamma) {
    return kReferenceOhm * (1.0 + gamma) / (1.0 - gamma);
}

// Searches the closed rectangle of the typed ranges (either bound of a range
// may be the larger) for the smallest reflection coefficient: from the best
// cell of the sweep's impedance grids, by Newton's method on Z(C1, C2) = 50
// with numerical derivatives, steps kept inside the rectangle, then, where
// that finds no match, a bounded pattern search on the reflection
// coefficient, which also finds the best point on the border. Settings at
// which the network cannot be solved count as no better than any other.
// Needs a complete sweep in state, and changes nothing in it. Allocates
// nothing.
TMatch findMatch(const TCircuitState& state);

// The power every figure of TStress is scaled to: W into the tuner.
constexpr double kStressPowerW = 100.0;

// What the tuner endures at one setting with 100 W into it.
struct TStress {
    double inputPower = 0.0;            // W, Re(70 V * conj(I)) at the 70 V source
    double antennaPower = 0.0;          // W, |I antenna|^2 * R antenna
    double coilLosses = 0.0;            // W, sum of |I k|^2 * R k over the five coils
    double efficiencyDc = 0.0;          // %, with the program's winding resistances
    double efficiencyRf = 0.0;          // %, with those raised by the skin effect
    double skinFactor = 1.0;            // the factor on every winding resistance
    std::array<double, 3> peakVolts{};  // V across C1, C2, C3 at 100 W input
    // Each coil at 100 W input, with the skin effect (the solution behind
    // efficiencyRf): the RMS current through L1 .. L5 in A (L4 and L5 carry
    // the antenna loop's) and the power its winding dissipates in W. The
    // dissipations add up to 100 W - efficiencyRf % of it.
    std::array<double, 5> coilAmps{};
    std::array<double, 5> coilWatts{};
};

// Solves every branch current at (c1, c2), once with the program's winding
// resistances and once with the skin effect at the working frequency for the
// wire of the schematic. Throws FloatError (invalid) for a tuner that is not
// passive (a frequency or capacitance not above zero, a negative resistance),
// and where the network cannot be solved or the input power is not positive.
TStress tunerStress(const TunerNetwork& network, double c1, double c2);

// The skin-effect factor on a round wire's direct-current resistance:
// max(1, d / (4 delta) + 1/4) with delta = sqrt(rho / (pi f mu0)).
double skinEffectFactor(double frequency);

}  // namespace tuner
