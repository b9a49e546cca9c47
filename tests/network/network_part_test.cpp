// What a solution reads of the calculation record: the network's element
// values and the setting, nothing else. Solving through a copy of the network
// with a system of the caller's gives bit for bit what solving through the
// whole record gives, and a record whose other parts hold garbage solves as a
// clean one does.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/fp.h"
#include "common/state.h"
#include "network/network.h"
#include "tests/support/changed_circuits.h"
#include "tests/support/fixtures.h"
#include "tests/support/random.h"

namespace tuner::test {
namespace {

bool sameBits(const InputQuantities& a, const InputQuantities& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Rows and columns 1..6 and the right-hand side, bit for bit.
bool sameUsedBlock(const TMeshSystem& x, const TMeshSystem& y) {
    for (int r = 0; r < TMeshSystem::kUsed; ++r) {
        if (std::memcmp(x.coeffRe[r], y.coeffRe[r], TMeshSystem::kUsed * sizeof(double)) != 0 ||
            std::memcmp(x.coeffIm[r], y.coeffIm[r], TMeshSystem::kUsed * sizeof(double)) != 0)
            return false;
        if (std::memcmp(&x.rhsRe[r], &y.rhsRe[r], sizeof(double)) != 0 ||
            std::memcmp(&x.rhsIm[r], &y.rhsIm[r], sizeof(double)) != 0)
            return false;
    }
    return true;
}

// Every byte 0xFF: each double a NaN, the grid size -1.
template <class T>
void spoil(T& part) {
    std::memset(static_cast<void*>(&part), 0xFF, sizeof part);
}

// The record with garbage everywhere but in its network.
void spoilAllButTheNetwork(TCircuitState& s) {
    spoil(static_cast<SweepGrids&>(s));
    spoil(s.mesh);
    s.c1 = s.c2 = s.c3 = std::numeric_limits<double>::quiet_NaN();
}

struct Network {
    std::string name;
    std::function<std::unique_ptr<TCircuitState>()> make;
};

std::vector<Network> networks() {
    std::vector<Network> all = {
        {"default entries", [] { return defaultEntriesState(); }},
        {"worked example",
         [] {
             auto s = workedExampleState();
             setDefaultRanges(*s);
             return s;
         }},
        {"low, capacitive antenna",
         [] {
             auto s = defaultEntriesState();
             s->antennaR = 3.5;
             s->antennaX = -420.0;
             return s;
         }},
        {"impedances near the overflow of |I|^2",
         [] {
             auto s = defaultEntriesState();
             scaleImpedances(*s, 1e-154);
             return s;
         }},
    };
    for (std::uint64_t seed : {3u, 11u, 29u, 71u})
        all.push_back({"random circuit " + std::to_string(seed), [seed] {
                           Random r(seed);
                           return ordinaryState(r);
                       }});
    return all;
}

struct Setting {
    double c1, c2, c3;
};

// Corners, the middle and a few settings inside the network's ranges; one
// with C3 apart from C2.
std::vector<Setting> settingsOf(const TunerNetwork& n) {
    const double c1Mid = 0.5 * (n.c1Min + n.c1Max), c2Mid = 0.5 * (n.c2Min + n.c2Max);
    std::vector<Setting> all = {
        {n.c1Min, n.c2Min, n.c2Min}, {n.c1Max, n.c2Max, n.c2Max}, {n.c1Min, n.c2Max, n.c2Max},
        {n.c1Max, n.c2Min, n.c2Min}, {c1Mid, c2Mid, c2Mid},       {c1Mid, c2Mid, 1.7 * c2Mid},
    };
    Random r(5);
    for (int k = 0; k < 6; ++k) {
        const double c2 = r.between(n.c2Min, n.c2Max);
        all.push_back({r.between(n.c1Min, n.c1Max), c2, c2});
    }
    return all;
}

std::optional<FloatError::Kind> raisedBy(const std::function<void()>& solve) {
    try {
        solve();
    } catch (const FloatError& e) {
        return e.kind();
    }
    return std::nullopt;
}

TEST(NetworkPart, ASolveReadsTheNetworkAndTheSettingAlone) {
    for (const Network& n : networks()) {
        const TunerNetwork network = *n.make();
        for (const Setting& at : settingsOf(network)) {
            SCOPED_TRACE(n.name + ", C1 = " + std::to_string(at.c1) +
                         ", C2 = " + std::to_string(at.c2) + ", C3 = " + std::to_string(at.c3));
            // The whole record, clean, as the window holds it.
            auto clean = n.make();
            clean->c1 = at.c1;
            clean->c2 = at.c2;
            clean->c3 = at.c3;
            InputQuantities want{};
            const auto wantError = raisedBy([&] { want = solveSetting(*clean); });

            // The whole record with garbage beside its network.
            auto dirty = n.make();
            spoilAllButTheNetwork(*dirty);
            dirty->c1 = at.c1;
            dirty->c2 = at.c2;
            dirty->c3 = at.c3;
            InputQuantities fromDirty{};
            EXPECT_EQ(raisedBy([&] { fromDirty = solveSetting(*dirty); }), wantError);

            // A copy of the network alone, in a system of the caller's.
            TMeshSystem scratch;
            spoil(scratch);
            InputQuantities fromCopy{};
            EXPECT_EQ(
                raisedBy([&] { fromCopy = solveSetting(network, at.c1, at.c2, at.c3, scratch); }),
                wantError);

            // Solved or failing, the systems are left alike.
            EXPECT_TRUE(sameUsedBlock(dirty->mesh, clean->mesh));
            EXPECT_TRUE(sameUsedBlock(scratch, clean->mesh));
            if (wantError) continue;
            EXPECT_TRUE(sameBits(fromDirty, want));
            EXPECT_TRUE(sameBits(fromCopy, want));

            // The checked fill alone.
            TMeshSystem filled;
            spoil(filled);
            fillMeshSystem(network, at.c1, at.c2, at.c3, network.windingR, filled);
            fillMeshSystem(*dirty, dirty->windingR);
            EXPECT_TRUE(sameUsedBlock(filled, dirty->mesh));

            if (at.c3 != at.c2) continue;
            InputQuantities tried{}, triedDirty{};
            EXPECT_TRUE(trySolveSetting(network, at.c1, at.c2, tried));
            EXPECT_TRUE(trySolveSetting(*dirty, at.c1, at.c2, triedDirty));
            EXPECT_TRUE(sameBits(tried, want));
            EXPECT_TRUE(sameBits(triedDirty, want));
        }
    }
}

TEST(NetworkPart, SettingsSideBySideAndThePolynomialsReadTheNetworkAlone) {
    for (const Network& n : networks()) {
        SCOPED_TRACE(n.name);
        auto dirty = n.make();
        spoilAllButTheNetwork(*dirty);
        const TunerNetwork network = *n.make();
        const std::vector<Setting> settings = settingsOf(network);
        for (std::size_t first = 0; first + kSettingsAtOnce <= settings.size(); first += 2) {
            SettingBatch batch;
            for (int k = 0; k < kSettingsAtOnce; ++k) {
                batch.c1[k] = settings[first + static_cast<std::size_t>(k)].c1;
                batch.c2[k] = settings[first + static_cast<std::size_t>(k)].c2;
            }
            InputQuantities fromCopy[kSettingsAtOnce], fromDirty[kSettingsAtOnce];
            const int solved = solveSettings(network, batch, fromCopy);
            EXPECT_EQ(solveSettings(*dirty, batch, fromDirty), solved);
            for (int k = 0; k < solved; ++k) {
                InputQuantities alone{};
                ASSERT_TRUE(trySolveSetting(network, batch.c1[k], batch.c2[k], alone));
                EXPECT_TRUE(sameBits(fromCopy[k], alone)) << "lane " << k;
                EXPECT_TRUE(sameBits(fromDirty[k], alone)) << "lane " << k;
            }
        }

        const double y0 = 1.0 / (network.omega * network.c2Max);
        const double y1 = 1.0 / (network.omega * network.c2Min);
        InputPolynomials fromCopy, fromDirty;
        const bool ok = inputPolynomials(network, y0, y1, fromCopy);
        EXPECT_EQ(inputPolynomials(*dirty, y0, y1, fromDirty), ok);
        if (!ok) continue;
        EXPECT_EQ(std::memcmp(&fromCopy, &fromDirty, sizeof fromCopy), 0);
    }
}

}  // namespace
}  // namespace tuner::test
