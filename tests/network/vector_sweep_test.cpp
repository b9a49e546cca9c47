// The sweep solves its settings several at a time, one per vector lane. Each
// lane must give what its setting gives when solved alone, bit for bit, and a
// faulty lane must end the sweep exactly where solving every setting alone
// would: with the error of the first faulty setting in visiting order and
// every setting before it stored, whichever lane of a batch it falls in.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "common/fp.h"
#include "common/state.h"
#include "network/mesh_kernels.h"
#include "network/network.h"
#include "sweep/sweep.h"
#include "tests/network/hand_made_systems.h"
#include "tests/support/fixtures.h"
#include "tests/support/random.h"
#include "tests/support/reference_sweep.h"

namespace tuner::test {
namespace {

// The default circuit with every element value moved by up to a factor of 2
// (antenna 1..1000 ohm, -500..500 ohm) and random capacitor ranges.
std::unique_ptr<TCircuitState> ordinaryState(Random& r) {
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
void scaleImpedances(TCircuitState& s, double sigma) {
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

// --- The whole sweep against the checked calls ------------------------------

TEST(VectorSweep, RandomCircuitsGiveTheCellsOfTheCheckedCalls) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("random circuit " + std::to_string(seed));
        SweepOutcome o;
        expectSweepAsReference(
            [seed] {
                Random r(seed);
                return ordinaryState(r);
            },
            &o);
        EXPECT_FALSE(o.error.has_value());
    }
}

// C2 = 0 exactly at its (k+1)-th value: with the first row's settings solved
// four at a time, the fault falls in lane k % 4 of its batch.
std::unique_ptr<TCircuitState> c2ZeroAt(int k) {
    auto s = defaultEntriesState();
    const double step = std::ldexp(1.0, -38);
    s->c2Min = -k * step;
    s->c2Max = (kGridSize - k) * step;
    return s;
}

TEST(VectorSweep, AFaultEndsTheSweepAtItsSettingWhicheverLaneItFallsIn) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TCircuitState>()> make;
        FloatError::Kind error;
        int solved;
    };
    const Case cases[] = {
        {"first setting", [] { return c2ZeroAt(0); }, FloatError::Kind::DivisionByZero, 0},
        {"lane 1 of the first batch", [] { return c2ZeroAt(1); }, FloatError::Kind::DivisionByZero,
         1},
        {"lane 2", [] { return c2ZeroAt(2); }, FloatError::Kind::DivisionByZero, 2},
        {"lane 3", [] { return c2ZeroAt(3); }, FloatError::Kind::DivisionByZero, 3},
        {"lane 1 of the second batch", [] { return c2ZeroAt(5); }, FloatError::Kind::DivisionByZero,
         5},
        {"last value of the first row", [] { return c2ZeroAt(49); },
         FloatError::Kind::DivisionByZero, 49},
        // C1 = 0 from row 50 on: its first setting is lane 2 of a batch whose
        // lanes 0 and 1 end row 49.
        {"first setting of the last row",
         [] {
             auto s = defaultEntriesState();
             const double step = std::ldexp(1.0, -36);
             s->c1Min = -49 * step;
             s->c1Max = step;
             return s;
         },
         FloatError::Kind::DivisionByZero, 49 * kGridSize},
        {"squared magnitude of the current overflows midway",
         [] {
             auto s = defaultEntriesState();
             scaleImpedances(*s, 1e-154);
             return s;
         },
         FloatError::Kind::Overflow, -1},
        // C1 falls from 1e-161 F: 1/(w C1) grows until its square overflows,
        // and then in every later setting: several lanes of a batch fault.
        {"overflow in every setting from some row on",
         [] {
             auto s = defaultEntriesState();
             s->c1Min = 1e-161;
             s->c1Max = 1e-164;
             return s;
         },
         FloatError::Kind::Overflow, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SweepOutcome o;
        expectSweepAsReference(c.make, &o);
        EXPECT_EQ(o.error, c.error);
        if (c.solved >= 0) {
            EXPECT_EQ(o.solved, c.solved);
        } else {
            EXPECT_GT(o.solved, 0);
        }
    }
}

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
