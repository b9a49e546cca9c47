#pragma once
// An independent model of the tuner for checking the mesh solution: modified
// nodal analysis of the schematic with std::complex and partial pivoting.

#include <complex>

namespace tuner::test {

struct TunerElements {
    double omega;                         // rad/s
    double L[5];                          // H, L1 .. L5
    double R[5];                          // ohm, winding resistances R1 .. R5
    double M12, M13, M14, M23, M24, M34;  // H
    double antennaR, antennaX;            // ohm
    double C1, C2, C3;                    // F
};

// The current that the 70 V source drives from its live terminal into C1.
std::complex<double> nodalInputCurrent(const TunerElements& e);

}  // namespace tuner::test
