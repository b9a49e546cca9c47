// The match decision and the stress read the network's element values alone:
// through a copy of the network they give bit for bit what they give through
// the whole calculation record, whatever its sweep and system hold.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "common/fp.h"
#include "common/state.h"
#include "match/decision.h"
#include "match/match.h"
#include "tests/support/changed_circuits.h"
#include "tests/support/fixtures.h"
#include "tests/support/random.h"

namespace tuner::test {
namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameMatch(const TMatch& a, const TMatch& b) {
    return sameBits(a.c1, b.c1) && sameBits(a.c2, b.c2) && sameBits(a.reZ, b.reZ) &&
           sameBits(a.imZ, b.imZ) && sameBits(a.reflection, b.reflection) &&
           sameBits(a.swr, b.swr) && a.matched == b.matched && a.solved == b.solved;
}

// The record with garbage everywhere but in its network: every double NaN.
void spoilAllButTheNetwork(TCircuitState& s) {
    std::memset(static_cast<void*>(&static_cast<SweepGrids&>(s)), 0xFF, sizeof(SweepGrids));
    std::memset(static_cast<void*>(&s.mesh), 0xFF, sizeof s.mesh);
    s.c1 = s.c2 = s.c3 = std::numeric_limits<double>::quiet_NaN();
}

TEST(MatchOnTheNetwork, DecisionAndStressReadTheNetworkAlone) {
    int solved = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("random circuit " + std::to_string(seed));
        Random r(seed);
        auto dirty = ordinaryState(r);
        const TunerNetwork network = *dirty;
        spoilAllButTheNetwork(*dirty);

        const TMatch fromCopy = lowestSwrSetting(network);
        const TMatch fromDirty = lowestSwrSetting(*dirty);
        EXPECT_TRUE(sameMatch(fromCopy, fromDirty));
        if (!fromCopy.solved) continue;
        ++solved;

        TStress stressCopy, stressDirty;
        bool copyRaised = false, dirtyRaised = false;
        try {
            stressCopy = tunerStress(network, fromCopy.c1, fromCopy.c2);
        } catch (const FloatError&) {
            copyRaised = true;
        }
        try {
            stressDirty = tunerStress(*dirty, fromCopy.c1, fromCopy.c2);
        } catch (const FloatError&) {
            dirtyRaised = true;
        }
        EXPECT_EQ(copyRaised, dirtyRaised);
        if (!copyRaised) {
            EXPECT_TRUE(sameBits(stressCopy, stressDirty));
        }
    }
    // The stress is compared where the decision found a setting.
    EXPECT_GT(solved, 0);
}

}  // namespace
}  // namespace tuner::test
