// The tuner at one setting as a two-port: the bilinear form against full
// network solutions, its inverse, and the efficiency it gives against the
// branch currents.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "coverage/two_port.h"
#include "match/match.h"
#include "network/network.h"
#include "tests/support/random.h"

namespace tuner::test {
namespace {

// Checks the tuner at one capacitor setting, reduced to a bilinear form, against several other
// sources. Its input impedance is compared with full solves by trySolveSetting, its inverse
// loadFor with a matched SWR, and its efficiency with the branch currents of tunerStress. It also
// covers a fit through three pairs and the failures prepareState reports. Each test first builds a
// TCircuitState through preparedState, which expects prepareState to return no failure.
// solvedInput writes the load into the state's antennaR and antennaX before every solve, so a
// state shared across loops always holds the last load used.
std::unique_ptr<TCircuitState> preparedState(const TunerDesign& design, double frequencyMhz) {
    auto s = std::make_unique<TCircuitState>();
    // prepareState reports a failure by returning a value, and an empty optional means the state
    // is ready. The check does not stop the test, so the state is returned either way, and a
    // failed preparation shows up again in the caller's asserts.
    EXPECT_FALSE(prepareState(*s, design, frequencyMhz).has_value());
    return s;
}

// The input impedance of a full solution with the load zl.
std::optional<Complex> solvedInput(TCircuitState& s, double c1, double c2, Complex zl) {
    // The load is stored in the state, so each call overwrites whatever antenna an earlier caller
    // set.
    s.antennaR = zl.real();
    s.antennaX = zl.imag();
    InputQuantities q;
    // A setting the solver cannot handle becomes nullopt, and every caller asserts against it.
    if (!trySolveSetting(s, c1, c2, q)) return std::nullopt;
    return Complex{q.reZ, q.imZ};
}

TEST(BilinearForm, GivesTheInputOfFullSolutionsAtRandomSettingsAndLoads) {
    // A fixed seed draws the same settings and loads on every run, so a failure can be reproduced.
    Random random(19);
    const double frequencies[] = {1.9, 7.1, 14.25, 28.5};
    int checked = 0;
    for (double f : frequencies) {
        TunerDesign design = defaultDesign();
        auto s = preparedState(design, f);
        for (int k = 0; k < 40; ++k) {
            // Capacitances are drawn in picofarads within the C1 and C2 ranges of the example
            // design file, then scaled to farads.
            const double c1 = random.between(50, 1000) * 1e-12;
            const double c2 = random.between(25, 320) * 1e-12;
            // One form serves five different loads, so it must not depend on the load the state
            // holds when it is built.
            const auto form = bilinearAt(*s, c1, c2);
            ASSERT_TRUE(form.has_value()) << f << " MHz, C1 " << c1 << ", C2 " << c2;
            for (int l = 0; l < 5; ++l) {
                const Complex zl{random.between(1, 3000), random.between(-2000, 2000)};
                const auto want = solvedInput(*s, c1, c2, zl);
                ASSERT_TRUE(want.has_value());
                const Complex got = form->input(zl);
                // The bound grows with the impedance. For a wanted 50 ohm it is 1e-7 × 51, about
                // 5.1e-6 ohm.
                EXPECT_LT(std::abs(got - *want), 1e-7 * (1.0 + std::abs(*want)))
                    << f << " MHz, C1 " << c1 << ", C2 " << c2 << ", ZL " << zl;
                ++checked;
            }
        }
    }
    // Guards against a loop silently running short: 4 frequencies × 40 settings × 5 loads = 800.
    EXPECT_EQ(checked, 4 * 40 * 5);
}

TEST(BilinearForm, OfTheNetworkAloneGivesTheInputsOfDirectSolvesForATableOfLoads) {
    struct Design {
        const char* name;
        double frequencyMhz;
        void (*change)(TunerDesign&);
    };
    const Design designs[] = {
        {"default at 1.9 MHz", 1.9, [](TunerDesign&) {}},
        {"default at 14.25 MHz", 14.25, [](TunerDesign&) {}},
        {"default at 28.5 MHz", 28.5, [](TunerDesign&) {}},
        {"two link turns at 7.1 MHz", 7.1, [](TunerDesign& d) { d.coils[3].turns = 2; }},
    };
    // Loads run from half an ohm to 2 kohm resistive, with reactances of both signs up to 1.5
    // kohm.
    const Complex loads[] = {{0.5, 0.0},   {12.5, 0.0},      {50.0, 0.0},  {5.0, -500.0},
                             {75.0, 40.0}, {2000.0, 1500.0}, {300.0, 0.0}, {1.0, 900.0}};
    // The low and high ends of both capacitor ranges, and one setting between them.
    const double settings[][2] = {{50e-12, 25e-12}, {400e-12, 120e-12}, {1000e-12, 320e-12}};
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (const Design& design : designs) {
        TunerDesign d = defaultDesign();
        design.change(d);
        auto s = preparedState(d, design.frequencyMhz);
        // The network alone, with neither a load nor ranges of its own.
        TunerNetwork network = *s;
        // A NaN spoils anything computed from it. If bilinearAt read the load or the ranges, a
        // coefficient would turn NaN, and the exact comparisons below would fail because NaN never
        // equals itself.
        network.antennaR = network.antennaX = kNaN;
        network.c1Min = network.c1Max = network.c2Min = network.c2Max = kNaN;
        for (const auto& at : settings) {
            SCOPED_TRACE(std::string(design.name) + ", C1 " + std::to_string(at[0]) + ", C2 " +
                         std::to_string(at[1]));
            const auto form = bilinearAt(network, at[0], at[1]);
            ASSERT_TRUE(form.has_value());
            const auto fromState = bilinearAt(*s, at[0], at[1]);
            ASSERT_TRUE(fromState.has_value());
            // Exact equality, not a tolerance: the stripped network and the full state must go
            // through the same arithmetic.
            EXPECT_EQ(form->a, fromState->a);
            EXPECT_EQ(form->b, fromState->b);
            EXPECT_EQ(form->c, fromState->c);
            EXPECT_EQ(form->d, fromState->d);
            for (const Complex zl : loads) {
                // The full solve runs on the state, whose load solvedInput sets, while the form
                // came from the stripped copy.
                const auto want = solvedInput(*s, at[0], at[1], zl);
                ASSERT_TRUE(want.has_value()) << zl;
                EXPECT_LT(std::abs(form->input(zl) - *want), 1e-7 * (1.0 + std::abs(*want)))
                    << "ZL " << zl;
            }
        }
    }
}

TEST(BilinearForm, InverseLoadIsMatchedToFiftyOhm) {
    Random random(7);
    auto s = preparedState(defaultDesign(), 14.25);
    int passive = 0;
    for (int k = 0; k < 200; ++k) {
        const double c1 = random.between(50, 1000) * 1e-12;
        const double c2 = random.between(25, 320) * 1e-12;
        const auto form = bilinearAt(*s, c1, c2);
        ASSERT_TRUE(form.has_value());
        // loadFor inverts the form and gives the load for which the input would be kReferenceOhm.
        const auto zl = form->loadFor(kReferenceOhm);
        ASSERT_TRUE(zl.has_value());
        // The inverse can ask for a load with zero or negative resistance, which no passive
        // antenna can be. The negated comparison also skips a NaN real part.
        if (!(zl->real() > 0.0)) continue;  // no passive load: no point of the map
        ++passive;
        const auto zin = solvedInput(*s, c1, c2, *zl);
        ASSERT_TRUE(zin.has_value());
        // An SWR of 1 is a perfect match, so the full solve at the inverse load must come within
        // 1e-6 of it.
        EXPECT_LT(swrOf(*zin), 1.0 + 1e-6) << "C1 " << c1 << ", C2 " << c2 << ", ZL " << *zl;
    }
    // At least a quarter of the 200 draws must give a passive load, or the loop would check too
    // little.
    EXPECT_GT(passive, 50);
}

// The efficiency from the form with the skin-effect resistances, which needs
// the network to be reciprocal, against the branch currents of tunerStress.
TEST(BilinearForm, EfficiencyAgreesWithTheBranchCurrents) {
    Random random(3);
    for (double f : {3.65, 14.25, 28.5}) {
        auto s = preparedState(defaultDesign(), f);
        // The form is built from a copy whose winding resistances carry the skin-effect factor at
        // the state's frequency. tunerStress below is given the unscaled state s.
        auto rf = std::make_unique<TCircuitState>(*s);
        for (double& r : rf->windingR) r *= skinEffectFactor(s->freq);
        for (int k = 0; k < 30; ++k) {
            const double c1 = random.between(50, 1000) * 1e-12;
            const double c2 = random.between(25, 320) * 1e-12;
            const Complex zl{random.between(5, 2000), random.between(-1000, 1000)};
            const auto form = bilinearAt(*rf, c1, c2);
            ASSERT_TRUE(form.has_value());
            const auto eta = form->efficiency(zl);
            ASSERT_TRUE(eta.has_value());
            s->antennaR = zl.real();
            s->antennaX = zl.imag();
            const TStress stress = tunerStress(*s, c1, c2);
            // efficiency returns a fraction, while efficiencyRf is in percent, hence the factor of
            // 100. The tolerance is relative to the stress value.
            EXPECT_NEAR(*eta * 100.0, stress.efficiencyRf, 1e-7 * stress.efficiencyRf)
                << f << " MHz, C1 " << c1 << ", C2 " << c2 << ", ZL " << zl;
        }
    }
}

TEST(BilinearForm, ThroughThreePairsRejectsADegenerateForm) {
    const std::array<Complex, 3> loads = {Complex{10, 0}, Complex{50, 5}, Complex{300, -40}};
    // Zin independent of the load: no load gives 50 ohm in particular.
    EXPECT_FALSE(bilinearThrough(loads, {Complex{20, 1}, Complex{20, 1}, Complex{20, 1}}));
    // A known form comes back, up to scale.
    const BilinearForm known{{2, 1}, {30, -4}, {0.01, 0.002}, {1.5, 0}};
    const auto got = bilinearThrough(
        loads, {known.input(loads[0]), known.input(loads[1]), known.input(loads[2])});
    ASSERT_TRUE(got.has_value());
    // The fitted coefficients may differ from those of known by a common factor, so only the
    // inputs they give are compared, at loads other than the three that were fitted.
    for (Complex z : {Complex{1, 1}, Complex{77, -300}, Complex{1e4, 0}})
        EXPECT_LT(std::abs(got->input(z) - known.input(z)), 1e-9 * std::abs(known.input(z)));
    // Inverting at the input that known gives for 77 − j300 ohm must recover that load to within
    // 1e-8 ohm.
    const auto zl = got->loadFor(known.input(Complex{77, -300}));
    ASSERT_TRUE(zl.has_value());
    EXPECT_LT(std::abs(*zl - Complex{77, -300}), 1e-8);
}

TEST(PrepareState, NamesTheStepAndErrorOfADesignThatCannotBeAnalysed) {
    struct Case {
        const char* name;
        void (*change)(TunerDesign&, double&);
        AnalysisStep step;
        FloatError::Kind error;
    };
    // Each case spoils one input and names the step that must fail and the floating-point error it
    // meets. For example, 1e305 MHz is 1e311 Hz, above the largest double of about 1.8e308.
    const Case cases[] = {
        {"frequency beyond range in hertz", [](TunerDesign&, double& f) { f = 1e305; },
         AnalysisStep::OperatingPoint, FloatError::Kind::Overflow},
        {"zero length of L1", [](TunerDesign& d, double&) { d.coils[0].lengthMm = 0; },
         AnalysisStep::MutualInductances, FloatError::Kind::DivisionByZero},
        {"huge turns", [](TunerDesign& d, double&) { d.coils[2].turns = 1e200; },
         AnalysisStep::SelfInductances, FloatError::Kind::Overflow},
    };
    for (const Case& c : cases) {
        TunerDesign d = defaultDesign();
        double f = 14.25;
        c.change(d, f);
        // A fresh value-initialised state for each case, so no case inherits what an earlier
        // preparation left.
        TCircuitState s{};
        const auto failure = prepareState(s, d, f);
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(failure->error, c.error) << c.name;
        EXPECT_EQ(failure->step, c.step) << c.name;
    }
}

}  // namespace
}  // namespace tuner::test
