// The mesh system of one capacitor setting: its fill, its elimination with the
// fixed pivot order, the input quantities, and the errors of each stage.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "common/fp.h"
#include "common/state.h"
#include "network/network.h"
#include "tests/support/fixtures.h"
#include "tests/support/matchers.h"

namespace tuner::test {
namespace {

using cd = std::complex<double>;

cd entry(const TMeshSystem& a, int r, int c) {
    return {a.re(r, c), a.im(r, c)};
}

bool sameUsedBlock(const TMeshSystem& x, const TMeshSystem& y) {
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 6; ++c)
            if (std::memcmp(&x.coeffRe[r - 1][c - 1], &y.coeffRe[r - 1][c - 1], sizeof(double)) ||
                std::memcmp(&x.coeffIm[r - 1][c - 1], &y.coeffIm[r - 1][c - 1], sizeof(double)))
                return false;
        if (x.bRe(r) != y.bRe(r) || x.bIm(r) != y.bIm(r)) return false;
    }
    return true;
}

// --- Worked example -------------------------------------------------------

struct WorkedPoint {
    double c1pF, c2pF;
    double reI, imI, reZ, imZ;
    double iTol, zTol;  // half a unit of the last digit given
};

const WorkedPoint kWorked[] = {
    {50, 25, 0.27675, -0.19826, 167.153, 119.746, 5e-6, 5e-4},
    {500, 150, 0.040707, 1.40623, 1.43977, -49.7367, 5e-6, 5e-5},
    {1000, 320, 6.01111, -13.7734, 1.86317, 4.26913, 5e-5, 5e-6},
};

TEST(MeshWorkedExample, InputCurrentAndImpedanceOfThreeSettings) {
    auto s = workedExampleState();
    for (const WorkedPoint& p : kWorked) {
        SCOPED_TRACE("C1 = " + std::to_string(p.c1pF) + " pF, C2 = " + std::to_string(p.c2pF));
        const InputQuantities q = solveAt(*s, p.c1pF * kPicoFarad, p.c2pF * kPicoFarad);
        EXPECT_NEAR(q.reI, p.reI, p.iTol);
        EXPECT_NEAR(q.imI, p.imI, p.iTol);
        EXPECT_NEAR(q.reZ, p.reZ, p.zTol);
        EXPECT_NEAR(q.imZ, p.imZ, p.zTol);
    }
}

TEST(MeshWorkedExample, FirstPivotIsMinusJOmegaM14) {
    auto s = atSetting(workedExampleState(), 100 * kPicoFarad, 100 * kPicoFarad);
    fillMeshSystem(*s, s->windingR);
    EXPECT_EQ(s->mesh.re(1, 1), 0.0);
    EXPECT_NEAR(s->mesh.im(1, 1), -7.1628, 5e-5);
}

// --- Shape of the reduced system -------------------------------------------

struct Setting {
    const char* name;
    std::unique_ptr<TCircuitState> (*make)();
    double c1pF, c2pF;
};

const Setting kSettings[] = {
    {"worked example, 50/25 pF", workedExampleState, 50, 25},
    {"worked example, 500/150 pF", workedExampleState, 500, 150},
    {"worked example, 1000/320 pF", workedExampleState, 1000, 320},
    {"default entries, 50/25 pF", defaultEntriesState, 50, 25},
    {"default entries, 981/314.1 pF", defaultEntriesState, 981, 314.1},
};

TEST(MeshReduction, UpperTriangularWithUnitPivotsAndInputImpedanceLast) {
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.name);
        auto s = atSetting(setting.make(), setting.c1pF * kPicoFarad, setting.c2pF * kPicoFarad);
        fillMeshSystem(*s, s->windingR);
        factorizare(s->mesh);
        const TMeshSystem& a = s->mesh;
        for (int k = 1; k <= 5; ++k) {
            EXPECT_NEAR(a.re(k, k), 1.0, 1e-14) << "row " << k;
            EXPECT_NEAR(a.im(k, k), 0.0, 1e-14) << "row " << k;
            EXPECT_EQ(a.bRe(k), 0.0) << "row " << k;
            EXPECT_EQ(a.bIm(k), 0.0) << "row " << k;
        }
        for (int r = 2; r <= 6; ++r)
            for (int c = 1; c < r; ++c) {
                EXPECT_EQ(a.re(r, c), 0.0) << r << "," << c;
                EXPECT_EQ(a.im(r, c), 0.0) << r << "," << c;
            }
        EXPECT_NEAR(a.bRe(6), 70.0, 70.0 * 1e-13);
        EXPECT_NEAR(a.bIm(6), 0.0, 70.0 * 1e-13);

        const InputQuantities q = inputQuantities(a);
        const cd z(q.reZ, q.imZ);
        EXPECT_LE(std::abs(entry(a, 6, 6) - z), 1e-12 * std::abs(z));
    }
}

// Partial pivoting would pick row 5 or 6 for the first pivot: their entries in
// column 1 (R1 + j(wL1 - 1/(wC2) ...)) are larger than -j w M14. The
// fixed order keeps every equation in its place, so the first reduced row is
// the first filled row divided by its own diagonal entry.
TEST(MeshReduction, PivotsAreTakenWhereTheyStand) {
    auto s = atSetting(defaultEntriesState(), 300 * kPicoFarad, 100 * kPicoFarad);
    fillMeshSystem(*s, s->windingR);
    const TMeshSystem filled = s->mesh;
    ASSERT_GT(std::abs(entry(filled, 5, 1)), std::abs(entry(filled, 1, 1)));
    factorizare(s->mesh);
    for (int c = 1; c <= 6; ++c) {
        const cd expected = entry(filled, 1, c) / entry(filled, 1, 1);
        EXPECT_LE(std::abs(entry(s->mesh, 1, c) - expected), 1e-14 * (1 + std::abs(expected)))
            << "column " << c;
    }
}

TEST(MeshInputQuantities, ImpedanceIsSeventyVoltsOverTheCurrent) {
    // A reduced last row with A66 = 35 - j35 and b6 = 70 gives I = 1 + j1.
    TMeshSystem a{};
    a.re(6, 6) = 35.0;
    a.im(6, 6) = -35.0;
    a.bRe(6) = 70.0;
    const InputQuantities q = inputQuantities(a);
    EXPECT_DOUBLE_EQ(q.reI, 1.0);
    EXPECT_DOUBLE_EQ(q.imI, 1.0);
    EXPECT_DOUBLE_EQ(q.reZ, 35.0);
    EXPECT_DOUBLE_EQ(q.imZ, -35.0);
}

// --- The fill ---------------------------------------------------------------

TEST(MeshFill, StartsFromAClearedSystemWhateverItHeld) {
    auto fresh = atSetting(defaultEntriesState(), 400 * kPicoFarad, 120 * kPicoFarad);
    fillMeshSystem(*fresh, fresh->windingR);

    const std::pair<const char*, std::function<void(TCircuitState&)>> previous[] = {
        {"large values everywhere",
         [](TCircuitState& s) {
             for (int r = 1; r <= 6; ++r) {
                 for (int c = 1; c <= 6; ++c) s.mesh.re(r, c) = s.mesh.im(r, c) = 1e300;
                 s.mesh.bRe(r) = s.mesh.bIm(r) = -1e300;
             }
         }},
        {"the reduced system of another setting",
         [](TCircuitState& s) { solveAt(s, 60 * kPicoFarad, 300 * kPicoFarad); }},
        {"the filled system of another setting, C3 != C2",
         [](TCircuitState& s) {
             s.c1 = 900 * kPicoFarad;
             s.c2 = 30 * kPicoFarad;
             s.c3 = 200 * kPicoFarad;
             fillMeshSystem(s, s.windingR);
         }},
    };
    for (const auto& [name, prepare] : previous) {
        SCOPED_TRACE(name);
        auto s = defaultEntriesState();
        prepare(*s);
        s->c1 = 400 * kPicoFarad;
        s->c2 = s->c3 = 120 * kPicoFarad;
        fillMeshSystem(*s, s->windingR);
        EXPECT_TRUE(sameUsedBlock(s->mesh, fresh->mesh));
    }
}

TEST(MeshFill, CurrentBalanceRowsHoldOnlyPlusAndMinusOne) {
    auto s = atSetting(defaultEntriesState(), 400 * kPicoFarad, 120 * kPicoFarad);
    fillMeshSystem(*s, s->windingR);
    const double row3[6] = {0, 1, -1, -1, 0, 0};  // x2 - x3 - x4
    const double row4[6] = {-1, -1, 0, 0, 0, 1};  // -x1 - x2 + x6
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(s->mesh.re(3, c), row3[c - 1]) << c;
        EXPECT_EQ(s->mesh.re(4, c), row4[c - 1]) << c;
        EXPECT_EQ(s->mesh.im(3, c), 0.0) << c;
        EXPECT_EQ(s->mesh.im(4, c), 0.0) << c;
    }
    for (int r : {3, 4}) {
        EXPECT_EQ(s->mesh.bRe(r), 0.0);
        EXPECT_EQ(s->mesh.bIm(r), 0.0);
    }
}

// Changing one capacitance alone changes exactly the entries that belong to
// it: C1 in row 6, C2 (in series with L1) in rows 5 and 6 of column 1, C3 in
// rows 2 and 5 of column 4. The sweep always sets c3 = c2, but the fill must
// take each from its own field.
TEST(MeshFill, EachCapacitanceEntersOnlyItsOwnEntries) {
    struct Case {
        const char* name;
        double TCircuitState::*field;
        std::set<std::pair<int, int>> entries;
    };
    const Case cases[] = {
        {"c1", &TCircuitState::c1, {{6, 6}}},
        {"c2", &TCircuitState::c2, {{5, 1}, {6, 1}}},
        {"c3", &TCircuitState::c3, {{2, 4}, {5, 4}}},
    };
    auto base = atSetting(defaultEntriesState(), 400 * kPicoFarad, 120 * kPicoFarad);
    fillMeshSystem(*base, base->windingR);
    const double w = base->omega;

    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = atSetting(defaultEntriesState(), 400 * kPicoFarad, 120 * kPicoFarad);
        const double changed = 47 * kPicoFarad;
        (*s).*k.field = changed;
        fillMeshSystem(*s, s->windingR);
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 6; ++c) {
                EXPECT_EQ(s->mesh.re(r, c), base->mesh.re(r, c)) << r << "," << c;
                const bool expectChange = k.entries.count({r, c}) > 0;
                EXPECT_EQ(s->mesh.im(r, c) != base->mesh.im(r, c), expectChange) << r << "," << c;
            }
        // The changed entries carry the reactance of the changed capacitor.
        const double x = 1.0 / (w * changed);
        const double xBase = 1.0 / (w * 120 * kPicoFarad);
        if (k.field == &TCircuitState::c3) {
            EXPECT_DOUBLE_EQ(s->mesh.im(2, 4), -x);
            EXPECT_DOUBLE_EQ(s->mesh.im(5, 4), x);
        } else if (k.field == &TCircuitState::c2) {
            EXPECT_DOUBLE_EQ(s->mesh.im(6, 1) - base->mesh.im(6, 1), xBase - x);
            EXPECT_DOUBLE_EQ(s->mesh.im(5, 1) - base->mesh.im(5, 1), xBase - x);
        } else {
            EXPECT_DOUBLE_EQ(s->mesh.im(6, 6), -x);
        }
    }
}

// --- Errors -----------------------------------------------------------------

enum class Stage { Fill, Elimination, Input };

struct ErrorCase {
    const char* name;
    std::function<void(TCircuitState&)> change;
    Stage stage;
    FloatError::Kind kind;
};

// Each case starts from the default entries at C1 = 400 pF, C2 = C3 = 120 pF.
const ErrorCase kErrorCases[] = {
    {"frequency 0", [](TCircuitState& s) { s.omega = 0.0; }, Stage::Fill,
     FloatError::Kind::DivisionByZero},
    {"C1 = 0", [](TCircuitState& s) { s.c1 = 0.0; }, Stage::Fill, FloatError::Kind::DivisionByZero},
    {"C2 = 0", [](TCircuitState& s) { s.c2 = 0.0; }, Stage::Fill, FloatError::Kind::DivisionByZero},
    {"C3 = 0", [](TCircuitState& s) { s.c3 = 0.0; }, Stage::Fill, FloatError::Kind::DivisionByZero},
    {"w * L4 beyond range", [](TCircuitState& s) { s.coil(4).inductance = 1e301; }, Stage::Fill,
     FloatError::Kind::Overflow},
    // Row 2 (C3) is filled before row 5 (w * L1): the division comes first.
    {"C3 = 0 and w * L1 beyond range",
     [](TCircuitState& s) {
         s.c3 = 0.0;
         s.coil(1).inductance = 1e301;
     },
     Stage::Fill, FloatError::Kind::DivisionByZero},
    // Row 1 (w * L4) is filled before row 2 (C3): the overflow comes first.
    {"w * L4 beyond range and C3 = 0",
     [](TCircuitState& s) {
         s.coil(4).inductance = 1e301;
         s.c3 = 0.0;
     },
     Stage::Fill, FloatError::Kind::Overflow},
    {"M14 = 0: zero first pivot", [](TCircuitState& s) { s.M14 = 0.0; }, Stage::Elimination,
     FloatError::Kind::DivisionByZero},
    // With M13 = 0 as well, row 2 is all zero after the first cross-multiply:
    // its first quotient is 0/0.
    {"M14 = M13 = 0: 0/0",
     [](TCircuitState& s) {
         s.M14 = 0.0;
         s.M13 = 0.0;
     },
     Stage::Elimination, FloatError::Kind::Invalid},
    {"products of huge reactances", [](TCircuitState& s) { s.omega = 1e200; }, Stage::Elimination,
     FloatError::Kind::Overflow},
    // 1/(w C1) of about 1e167 passes the elimination; its square does not.
    {"tiny C1: |A66|^2 beyond range", [](TCircuitState& s) { s.c1 = 1e-175; }, Stage::Input,
     FloatError::Kind::Overflow},
};

TEST(MeshErrors, RaisedByTheStageAndOperationWhereTheyOccur) {
    for (const ErrorCase& e : kErrorCases) {
        SCOPED_TRACE(e.name);
        auto s = atSetting(defaultEntriesState(), 400 * kPicoFarad, 120 * kPicoFarad);
        e.change(*s);
        Stage reached = Stage::Fill;
        EXPECT_THAT(
            [&] {
                fillMeshSystem(*s, s->windingR);
                reached = Stage::Elimination;
                factorizare(s->mesh);
                reached = Stage::Input;
                (void)inputQuantities(s->mesh);
            },
            ThrowsFloatError(e.kind));
        EXPECT_EQ(reached, e.stage);
    }
}

// The error's kind decides the text the window shows (tests/common).
TEST(MeshErrors, ZeroFirstPivotGivesTheDivisionByZeroText) {
    auto s = atSetting(workedExampleState(), 50 * kPicoFarad, 25 * kPicoFarad);
    s->M14 = 0.0;
    fillMeshSystem(*s, s->windingR);
    EXPECT_THAT([&] { factorizare(s->mesh); }, ThrowsFloatError(FloatError::Kind::DivisionByZero));
}

}  // namespace
}  // namespace tuner::test
