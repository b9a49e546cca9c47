// Settings solved several at a time, one per vector lane: with every
// instruction set the processor can run, each lane must give what its setting
// gives when solved alone, bit for bit, and show a fault exactly when its
// system alone does.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "common/fp.h"
#include "common/state.h"
#include "network/mesh_kernels.h"
#include "network/network.h"
#include "tests/network/hand_made_systems.h"
#include "tests/support/changed_circuits.h"
#include "tests/support/fixtures.h"
#include "tests/support/random.h"
#include "tests/support/reference_sweep.h"

namespace tuner::test {
namespace {

// --- Each instruction set against solving every setting alone ---------------

// A capacitance from one of several scales: ordinary, towards either end of
// the double range, zero or negative.
double randomCapacitance(Random& r) {
    switch (r.integer(0, 7)) {
        case 0:
            return 0.0;
        case 1:
            return std::pow(10.0, r.between(-170, -140));
        case 2:
            return std::pow(10.0, r.between(100, 160));
        case 3:
            return -std::pow(10.0, r.between(-12, -9));
        default:
            return std::pow(10.0, r.between(-12, -9));
    }
}

// A random circuit, and the factor of its ordinary capacitances.
std::unique_ptr<TCircuitState> randomCircuit(Random& r, double& capacitanceScale) {
    auto s = ordinaryState(r);
    capacitanceScale = 1.0;
    switch (r.integer(0, 3)) {
        case 0: {  // some inductances and the antenna towards an end of the range
            const double scale = std::pow(10.0, r.between(-160, 150));
            for (int k = 1; k <= 5; ++k) s->coil(k).inductance *= scale;
            s->M12 *= scale;
            s->M34 *= scale;
            s->antennaR *= scale;
            break;
        }
        case 1: {  // currents near the overflow of their squared magnitude
            const double sigma = std::pow(10.0, r.between(-155, -152.5));
            scaleImpedances(*s, sigma);
            capacitanceScale = 1.0 / sigma;
            break;
        }
        default:
            break;
    }
    if (r.integer(0, 9) == 0) s->M14 = 0.0;
    return s;
}

TEST(VectorLanes, EveryInstructionSetGivesWhatEachSettingGivesAlone) {
    using meshkernel::LaneCode;
    int runnable = 0;
    for (const LaneCode code : {LaneCode::Baseline, LaneCode::Avx2}) {
        if (!meshkernel::canRun(code)) continue;
        ++runnable;
        SCOPED_TRACE(code == LaneCode::Baseline ? "baseline" : "AVX2");
        int bySolved[kSettingsAtOnce + 1] = {};
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            Random r(seed);
            double capacitanceScale = 1.0;
            auto state = randomCircuit(r, capacitanceScale);
            auto alone = std::make_unique<TCircuitState>(*state);
            for (int b = 0; b < 20; ++b) {
                SettingBatch batch;
                for (int k = 0; k < kSettingsAtOnce; ++k) {
                    batch.c1[k] = randomCapacitance(r) * capacitanceScale;
                    batch.c2[k] = randomCapacitance(r) * capacitanceScale;
                }
                InputQuantities q[kSettingsAtOnce];
                const int solved = meshkernel::solveSettingsWith(code, *state, batch, q);
                ASSERT_GE(solved, 0);
                ASSERT_LE(solved, kSettingsAtOnce);
                ++bySolved[solved];
                for (int k = 0; k <= solved && k < kSettingsAtOnce; ++k) {
                    SCOPED_TRACE("state " + std::to_string(seed) + ", batch " + std::to_string(b) +
                                 ", lane " + std::to_string(k));
                    alone->c1 = batch.c1[k];
                    alone->c2 = alone->c3 = batch.c2[k];
                    std::optional<InputQuantities> got;
                    try {
                        got = solveSetting(*alone);
                    } catch (const FloatError&) {
                    }
                    if (k < solved) {
                        ASSERT_TRUE(got.has_value()) << "a lane solved that faults alone";
                        EXPECT_TRUE(sameBits(*got, q[k]));
                    } else {
                        EXPECT_FALSE(got.has_value()) << "a lane faulted that solves alone";
                    }
                }
            }
        }
        // The batches must exercise what they are here for: complete ones and
        // a first fault in every lane.
        for (int solved = 0; solved <= kSettingsAtOnce; ++solved)
            EXPECT_GT(bySolved[solved], 0) << solved << " lanes solved";
    }
    EXPECT_GE(runnable, 1);
}

// --- The lanes' guard on hand-made systems ----------------------------------
//
// Faults that only the guard of the kept values sees (an overflow in a
// normalised pivot row, which nothing reads again) or only the guard of the
// divisors (|I|^2 overflowing, which turns Z into a harmless 0), set in
// different lanes of one batch: each lane must show a fault exactly when its
// system solved alone does, and give its results where it does not.

TEST(LaneGuard, EachLaneShowsAFaultExactlyWhenItsSystemAloneDoes) {
    constexpr int n = static_cast<int>(std::size(kGuardCases));
    // Every system once in every lane, beside three others.
    for (int first = 0; first < n; ++first) {
        TMeshSystem alone[meshkernel::kLanes];
        meshkernel::LaneSystem lanes;
        for (int k = 0; k < meshkernel::kLanes; ++k) {
            alone[k] = unitSystem();
            kGuardCases[(first + k) % n].change(alone[k]);
            for (int r = 1; r <= 6; ++r) {
                for (int c = 1; c <= 6; ++c) {
                    lanes.re(r, c)[k] = alone[k].re(r, c);
                    lanes.im(r, c)[k] = alone[k].im(r, c);
                }
                lanes.bRe(r)[k] = alone[k].bRe(r);
                lanes.bIm(r)[k] = alone[k].bIm(r);
            }
        }
        meshkernel::LaneOps ops;
        meshkernel::eliminate(lanes, ops);
        const meshkernel::LaneQuantities got = meshkernel::input(lanes, ops);
        const meshkernel::LaneMask faulted = ops.faulted();

        for (int k = 0; k < meshkernel::kLanes; ++k) {
            const GuardCase& h = kGuardCases[(first + k) % n];
            const bool faults = h.kind.has_value();
            SCOPED_TRACE(std::string(h.name) + " in lane " + std::to_string(k));
            meshkernel::UncheckedOps single;
            meshkernel::eliminate(alone[k], single);
            const InputQuantities want = meshkernel::input(alone[k], single);
            ASSERT_EQ(single.faulted(), faults);
            EXPECT_EQ(faulted[k] != 0, faults);
            if (faults) continue;
            EXPECT_TRUE(
                sameBits(InputQuantities{got.reI[k], got.imI[k], got.reZ[k], got.imZ[k]}, want));
            for (int r = 1; r <= 6; ++r)
                for (int c = 1; c <= 6; ++c)
                    EXPECT_TRUE(sameBits(lanes.re(r, c)[k], alone[k].re(r, c)) &&
                                sameBits(lanes.im(r, c)[k], alone[k].im(r, c)))
                        << r << "," << c;
        }
    }
}

}  // namespace
}  // namespace tuner::test
