#pragma once
// The circuit of the default entries, set field by field (coil values to the
// shown precision), with the default ranges C1 50..1000 pF and C2 = C3
// 25..320 pF.

#include <memory>

#include "common/state.h"

namespace tuner::test {

inline std::unique_ptr<TCircuitState> defaultCircuit() {
    auto s = std::make_unique<TCircuitState>();
    s->freq = 14.25e6;
    s->omega = 6.283185307179586477 * s->freq;
    const double L[5] = {0.7954e-6, 0.5211e-6, 1.7348e-6, 0.7661e-6, 0.0};
    for (int k = 1; k <= 5; ++k) s->coil(k).inductance = L[k - 1];
    s->M12 = 0.2092e-6;
    s->M13 = 0.08863e-6;
    s->M14 = 0.1050e-6;
    s->M23 = 0.2467e-6;
    s->M24 = 0.1280e-6;
    s->M34 = 1.1529e-6;
    s->windingR = {6.4e-3, 4.8e-3, 11.2e-3, 7.68e-3, 0.0};
    s->antennaR = 200.0;
    s->antennaX = 0.0;
    s->c1Min = 50e-12;
    s->c1Max = 1000e-12;
    s->c2Min = 25e-12;
    s->c2Max = 320e-12;
    return s;
}

}  // namespace tuner::test
