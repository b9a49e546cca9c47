#pragma once
// The tuner at one capacitor setting as a linear two-port between the
// transmitter and the antenna terminals: its input impedance is a bilinear
// function of the load, Zin = (a ZL + b) / (c ZL + d). Three network
// solutions with three loads fix a, b, c and d; inverting the form gives the
// one load that the setting matches to 50 ohm, and, the network being
// reciprocal, the share of the input power that reaches that load.

#include <array>
#include <complex>
#include <optional>

#include "common/state.h"
#include "model/analysis.h"
#include "model/design.h"

namespace tuner {

using Complex = std::complex<double>;

struct BilinearForm {
    Complex a{1.0}, b{0.0}, c{0.0}, d{1.0};

    // Zin for the load zl; not finite where c zl + d vanishes.
    Complex input(Complex zl) const { return (a * zl + b) / (c * zl + d); }
    // The load that gives the input impedance zin, where it is finite.
    std::optional<Complex> loadFor(Complex zin) const;
    // The share of the input power that reaches the load zl (0 to 1), for a
    // reciprocal network: |ad - bc| Re(zl) / (|c zl + d|^2 Re(Zin)). Empty
    // where Re(Zin) is not positive.
    std::optional<double> efficiency(Complex zl) const;
};

// The loads the form is taken from: spread around 50 ohm, so that the three
// solutions differ well for any tuner.
inline constexpr std::array<Complex, 3> kProbeLoads = {Complex{12.5, 0.0}, Complex{50.0, 60.0},
                                                       Complex{200.0, -120.0}};

// The form through three (load, input impedance) pairs with distinct loads
// and distinct input impedances; empty where the pairs fix no invertible form.
std::optional<BilinearForm> bilinearThrough(const std::array<Complex, 3>& loads,
                                            const std::array<Complex, 3>& inputs);

// The form of the network (its element values and winding resistances; its
// antenna is replaced by the probe loads) at C1 = c1, C2 = C3 = c2, from
// three solutions with the probe loads. Empty where a solution faults.
std::optional<BilinearForm> bilinearAt(const TunerNetwork& network, double c1, double c2);

}  // namespace tuner
