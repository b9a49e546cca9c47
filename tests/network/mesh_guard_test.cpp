// The unchecked elimination's guard on hand-made systems whose faults hide
// where nothing else would notice them: a quotient that overflows only in a
// normalised pivot row (which nothing reads again), or a squared magnitude that
// overflows to an infinity which then turns every quotient into a harmless 0.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "common/fp.h"
#include "common/state.h"
#include "network/mesh_kernels.h"
#include "network/network.h"
#include "tests/support/fixtures.h"

namespace tuner::test {
namespace {

struct GuardCase {
    const char* name;
    std::function<void(TMeshSystem&)> change;
    std::optional<FloatError::Kind> kind;  // what the checked run raises, if anything
};

const GuardCase kGuardCases[] = {
    {"no fault, all entries complex",
     [](TMeshSystem& a) {
         for (int r = 1; r <= 6; ++r)
             for (int c = 1; c <= 6; ++c) {
                 a.re(r, c) += 0.25 * r - 0.5 * c;
                 a.im(r, c) = (r == c ? 3.0 : 0.0) + 0.125 * r * c;
             }
         a.bIm(6) = -12.0;
     },
     std::nullopt},
    // m = 1e-320: the rows below scale back to about 1, but 1/m in the first
    // normalised row overflows.
    {"overflow only in a normalised pivot row",
     [](TMeshSystem& a) {
         a.re(1, 1) = 1e-160;
         a.re(1, 2) = 1.0;
     },
     FloatError::Kind::Overflow},
    {"overflow only in a normalised right-hand side",
     [](TMeshSystem& a) {
         a.re(1, 1) = 1e-160;
         a.bRe(1) = 1.0;
     },
     FloatError::Kind::Overflow},
    // I = 7e161 is finite, |I|^2 is not; 70 I / |I|^2 would be a finite 0.
    {"squared magnitude of I overflows", [](TMeshSystem& a) { a.re(6, 6) = 1e-160; },
     FloatError::Kind::Overflow},
    {"zero third pivot",
     [](TMeshSystem& a) {
         a.re(3, 3) = 0.0;
         a.re(3, 4) = 1.0;
         a.re(4, 3) = 1.0;
     },
     FloatError::Kind::DivisionByZero},
    // The elimination divides each numerator by the pivot's squared magnitude
    // before multiplying ((a/m)c + (b/m)d): with pivots of 1e154 that stays in
    // range, where forming a c first would overflow (1e308 x 1e154).
    {"large pivots, quotients formed by dividing first",
     [](TMeshSystem& a) {
         a.re(1, 1) = 1e154;
         a.re(2, 2) = 1e154;
     },
     std::nullopt},
    {"zero input impedance: 0/0", [](TMeshSystem& a) { a.re(6, 6) = 0.0; },
     FloatError::Kind::Invalid},
};

TEST(MeshGuard, ShowsAFaultExactlyWhenTheCheckedRunRaises) {
    for (const GuardCase& g : kGuardCases) {
        SCOPED_TRACE(g.name);
        TMeshSystem fast = unitSystem();
        g.change(fast);
        TMeshSystem checked = fast;

        meshkernel::UncheckedOps ops;
        meshkernel::eliminate(fast, ops);
        const InputQuantities fastQ = meshkernel::input(fast, ops);

        std::optional<FloatError::Kind> raised;
        InputQuantities checkedQ{};
        try {
            meshkernel::CheckedOps checkedOps;
            meshkernel::eliminate(checked, checkedOps);
            checkedQ = meshkernel::input(checked, checkedOps);
        } catch (const FloatError& e) {
            raised = e.kind();
        }
        EXPECT_EQ(raised, g.kind);
        EXPECT_EQ(ops.faulted(), raised.has_value());
        if (!raised) {
            EXPECT_EQ(std::memcmp(&fast, &checked, sizeof fast), 0);
            EXPECT_EQ(std::memcmp(&fastQ, &checkedQ, sizeof fastQ), 0);
        }
    }
}

}  // namespace
}  // namespace tuner::test
