// The mesh equations against a nodal analysis of the same schematic: both
// must give the same input current and impedance for any element values.

#include <gtest/gtest.h>

#include <complex>
#include <cstddef>
#include <memory>

#include "common/state.h"
#include "network/network.h"
#include "tests/network/nodal_reference.h"
#include "tests/support/fixtures.h"

namespace tuner::test {
namespace {

// Each case holds element values in the reference model's form. The test copies them into a zeroed
// calculation record and solves that one setting through the mesh calls. It then checks the input
// current and impedance against the nodal model within a relative 1e-9. Both models get the same
// omega, so they work at one frequency.
constexpr double uH = kMicroHenry;
constexpr double pF = kPicoFarad;

// The e.omega entry is written as 0 in every case and replaced before solving, so only freqMHz
// sets the frequency.
struct NodalCase {
    const char* name;
    double freqMHz;
    TunerElements e;  // omega is taken from freqMHz
};

// clang-format off
const NodalCase kCases[] = {
    {"worked example, 50/25 pF", 14.25,
     {0, {0.5 * uH, 0.4 * uH, 1.0 * uH, 0.49 * uH, 0}, {0.02, 0.02, 0.04, 0.02, 0},
      0.1 * uH, 0.05 * uH, 0.08 * uH, 0.2 * uH, 0.12 * uH, 0.7 * uH, 200, 0, 50 * pF, 25 * pF, 25 * pF}},
    {"worked example, 500/150 pF", 14.25,
     {0, {0.5 * uH, 0.4 * uH, 1.0 * uH, 0.49 * uH, 0}, {0.02, 0.02, 0.04, 0.02, 0},
      0.1 * uH, 0.05 * uH, 0.08 * uH, 0.2 * uH, 0.12 * uH, 0.7 * uH, 200, 0, 500 * pF, 150 * pF, 150 * pF}},
    {"worked example, 1000/320 pF", 14.25,
     {0, {0.5 * uH, 0.4 * uH, 1.0 * uH, 0.49 * uH, 0}, {0.02, 0.02, 0.04, 0.02, 0},
      0.1 * uH, 0.05 * uH, 0.08 * uH, 0.2 * uH, 0.12 * uH, 0.7 * uH, 200, 0, 1000 * pF, 320 * pF, 320 * pF}},
    {"default coils, 200/100 pF", 14.25,
     {0, {0.7954 * uH, 0.5211 * uH, 1.7348 * uH, 0.7661 * uH, 0}, {6.4e-3, 4.8e-3, 11.2e-3, 7.68e-3, 0},
      0.2092 * uH, 0.08863 * uH, 0.1050 * uH, 0.2467 * uH, 0.1280 * uH, 1.1529 * uH, 200, 0,
      200 * pF, 100 * pF, 100 * pF}},
    {"negative M12, inductive antenna", 7.1,
     {0, {0.3 * uH, 0.9 * uH, 1.6 * uH, 0.8 * uH, 0}, {4e-3, 9e-3, 15e-3, 8e-3, 0},
      -0.10 * uH, 0.06 * uH, 0.09 * uH, 0.35 * uH, 0.15 * uH, 1.0 * uH, 75, 150,
      330 * pF, 210 * pF, 210 * pF}},
    {"capacitive antenna, series coil L5", 21.2,
     {0, {0.6 * uH, 0.5 * uH, 1.2 * uH, 0.7 * uH, 1.2 * uH}, {6e-3, 5e-3, 12e-3, 7e-3, 0.05},
      0.15 * uH, 0.07 * uH, 0.11 * uH, 0.25 * uH, 0.14 * uH, 0.9 * uH, 35, -300,
      120 * pF, 60 * pF, 60 * pF}},
    {"low band, small antenna resistance", 3.6,
     {0, {2.5 * uH, 3.0 * uH, 6.0 * uH, 2.2 * uH, 0.3 * uH}, {0.03, 0.035, 0.06, 0.02, 0.01},
      0.9 * uH, 0.4 * uH, 0.5 * uH, 1.6 * uH, 0.6 * uH, 3.1 * uH, 12, -20,
      900 * pF, 310 * pF, 310 * pF}},
    {"C3 differs from C2", 28.4,
     {0, {0.25 * uH, 0.2 * uH, 0.45 * uH, 0.3 * uH, 0.8 * uH}, {3e-3, 2e-3, 5e-3, 3e-3, 8e-3},
      0.05 * uH, 0.02 * uH, 0.04 * uH, 0.09 * uH, 0.06 * uH, 0.3 * uH, 450, 60,
      75 * pF, 40 * pF, 180 * pF}},
    {"tight link coupling, negative M12", 1.9,
     {0, {4.0 * uH, 3.5 * uH, 9.0 * uH, 5.0 * uH, 2.0 * uH}, {0.05, 0.04, 0.1, 0.06, 0.02},
      -0.3 * uH, 1.1 * uH, 1.4 * uH, 2.9 * uH, 1.8 * uH, 6.5 * uH, 600, 420,
      40 * pF, 900 * pF, 900 * pF}},
};
// clang-format on

TEST(MeshAgainstNodalAnalysis, SameInputCurrentAndImpedance) {
    for (const NodalCase& k : kCases) {
        SCOPED_TRACE(k.name);
        TunerElements e = k.e;
        // MHz to rad/s: 14.25 MHz gives 2π · 14.25e6 ≈ 8.95e7 rad/s, which is then shared by both
        // models.
        e.omega = kTwoPi * k.freqMHz * 1e6;

        // A fresh record is zeroed, so any element a case does not set stays 0.
        auto s = std::make_unique<TCircuitState>();
        s->omega = e.omega;
        // coil() is indexed 1..5, while the case's L and R arrays and windingR are indexed 0..4;
        // hence the two loops use different bounds.
        for (int c = 1; c <= 5; ++c) s->coil(c).inductance = e.L[c - 1];
        for (int c = 0; c < 5; ++c) s->windingR[static_cast<std::size_t>(c)] = e.R[c];
        s->M12 = e.M12;
        s->M13 = e.M13;
        s->M14 = e.M14;
        s->M23 = e.M23;
        s->M24 = e.M24;
        s->M34 = e.M34;
        s->antennaR = e.antennaR;
        s->antennaX = e.antennaX;
        // The three-capacitor overload is used so that the "C3 differs from C2" case reaches the
        // mesh with its own C3.
        const InputQuantities q = solveAt(*s, e.C1, e.C2, e.C3);

        const std::complex<double> i = nodalInputCurrent(e);
        // The nodal source is fixed at 70 V, so the reference impedance is 70 divided by the nodal
        // input current.
        const std::complex<double> z = 70.0 / i;
        // The tolerance is relative to the complex distance: for |i| = 0.5 A, the real and
        // imaginary errors together may reach 5e-10 A.
        EXPECT_LE(std::abs(std::complex<double>(q.reI, q.imI) - i), 1e-9 * std::abs(i))
            << "mesh I = " << q.reI << " + j" << q.imI << ", nodal I = " << i;
        EXPECT_LE(std::abs(std::complex<double>(q.reZ, q.imZ) - z), 1e-9 * std::abs(z))
            << "mesh Z = " << q.reZ << " + j" << q.imZ << ", nodal Z = " << z;
    }
}

}  // namespace
}  // namespace tuner::test
