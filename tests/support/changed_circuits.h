#pragma once
// Circuits changed from the default entries for the tests of settings solved
// several at a time: random element values around the default ones, and every
// impedance scaled towards the overflow of the squared input current.

#include <cmath>
#include <memory>

#include "common/state.h"
#include "tests/support/fixtures.h"
#include "tests/support/random.h"

namespace tuner::test {

// The default circuit with every element value moved by up to a factor of 2
// (antenna 1..1000 ohm, -500..500 ohm) and random capacitor ranges.
inline std::unique_ptr<TCircuitState> ordinaryState(Random& r) {
    auto s = defaultEntriesState();
    for (int k = 1; k <= 4; ++k) s->coil(k).inductance *= r.between(0.5, 2);
    for (double TCircuitState::*m : {&TCircuitState::M12, &TCircuitState::M13, &TCircuitState::M14,
                                     &TCircuitState::M23, &TCircuitState::M24, &TCircuitState::M34})
        (*s).*m *= r.between(0.5, 2);
    for (double& w : s->windingR) w *= r.between(0.5, 2);
    s->antennaR = std::pow(10.0, r.between(0, 3));
    s->antennaX = r.between(-500, 500);
    s->c1Min = std::pow(10.0, r.between(-11.3, -10));
    s->c1Max = s->c1Min * std::pow(10.0, r.between(-1, 1.5));
    s->c2Min = std::pow(10.0, r.between(-11.3, -10));
    s->c2Max = s->c2Min * std::pow(10.0, r.between(-1, 1.5));
    return s;
}

// Every impedance of the circuit scaled by sigma and the capacitor ranges by
// 1/sigma: the currents grow by 1/sigma. Near sigma = 1e-154 the squared
// magnitude of the input current overflows at some settings, and 70 I / |I|^2
// then gives a finite 0: a fault that only the guard of the divisors sees.
inline void scaleImpedances(TCircuitState& s, double sigma) {
    for (int k = 1; k <= 5; ++k) s.coil(k).inductance *= sigma;
    for (double TCircuitState::*m : {&TCircuitState::M12, &TCircuitState::M13, &TCircuitState::M14,
                                     &TCircuitState::M23, &TCircuitState::M24, &TCircuitState::M34})
        s.*m *= sigma;
    for (double& w : s.windingR) w *= sigma;
    s.antennaR *= sigma;
    s.antennaX *= sigma;
    s.c1Min /= sigma;
    s.c1Max /= sigma;
    s.c2Min /= sigma;
    s.c2Max /= sigma;
}

}  // namespace tuner::test
