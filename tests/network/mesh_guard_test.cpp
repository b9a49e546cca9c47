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
#include "tests/network/hand_made_systems.h"
#include "tests/support/fixtures.h"

namespace tuner::test {
namespace {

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
