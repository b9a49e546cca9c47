// The sweep's results do not depend on the compiler or its flags: the cells,
// the trackers, the reduced system left behind and the error of a failing
// sweep are pinned bit for bit, as a digest of their bit patterns. The sweep
// uses only +, -, * and / on doubles, each rounded once, so every build on
// every IEEE machine must reproduce these digests; a build that fuses a
// multiply-add, or reorders an operation, does not. The test command runs
// this with -O3 -march=native, with GCC and with clang++ (presets native and
// native-clang).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "common/fp.h"
#include "common/state.h"
#include "sweep/sweep.h"
#include "tests/support/fixtures.h"

namespace tuner::test {
namespace {

// FNV-1a over the bit patterns of the values, in the order they are added.
struct Digest {
    std::uint64_t h = 14695981039346656037ull;
    void add(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int k = 0; k < 8; ++k) {
            h ^= (bits >> (8 * k)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
};

std::uint64_t digestOf(const TCircuitState& s) {
    Digest d;
    for (const TResultGrid* g : {&s.gridReI, &s.gridImI, &s.gridReZ, &s.gridImZ}) {
        for (int i = 1; i <= kGridSize; ++i)
            for (int j = 1; j <= kGridSize; ++j) d.add(g->cell(i, j));
        d.add(g->gridMax);
        d.add(g->gridMin);
    }
    for (int r = 1; r <= TMeshSystem::kUsed; ++r) {
        for (int c = 1; c <= TMeshSystem::kUsed; ++c) {
            d.add(s.mesh.re(r, c));
            d.add(s.mesh.im(r, c));
        }
        d.add(s.mesh.bRe(r));
        d.add(s.mesh.bIm(r));
    }
    d.add(s.c1);
    d.add(s.c2);
    d.add(s.c3);
    return d.h;
}

struct PinnedSweep {
    const char* name;
    std::function<void(TCircuitState&)> change;
    std::optional<FloatError::Kind> error;  // what the sweep raises, if anything
    std::uint64_t digest;
};

const PinnedSweep kPinned[] = {
    {"default entries", [](TCircuitState&) {}, std::nullopt, 0x80233241dc75a249ull},
    {"antenna 12 - j 340 ohm, C2 from 320 down to 25 pF",
     [](TCircuitState& s) {
         s.antennaR = 12.0;
         s.antennaX = -340.0;
         s.c2Min = 320e-12;
         s.c2Max = 25e-12;
     },
     std::nullopt, 0x0f9f9142e46015d3ull},
    // C2 = 0 at its 21st value: the settings before it are stored.
    {"C2 crosses 0",
     [](TCircuitState& s) {
         s.c2Min = -20 * std::ldexp(1.0, -38);
         s.c2Max = 30 * std::ldexp(1.0, -38);
     },
     FloatError::Kind::DivisionByZero, 0x753611a340d2fb28ull},
    // C1 falls from 1e-161 F: 1/(w C1) grows until its square overflows.
    {"C1 falling towards an overflow",
     [](TCircuitState& s) {
         s.c1Min = 1e-161;
         s.c1Max = 1e-164;
     },
     FloatError::Kind::Overflow, 0x67142add97ae2da3ull},
};

TEST(SweepBits, SameInEveryBuild) {
    for (const PinnedSweep& p : kPinned) {
        SCOPED_TRACE(p.name);
        auto s = defaultEntriesState();
        p.change(*s);
        std::optional<FloatError::Kind> raised;
        try {
            runSweep(*s);
        } catch (const FloatError& e) {
            raised = e.kind();
        }
        EXPECT_EQ(raised, p.error);
        EXPECT_EQ(digestOf(*s), p.digest) << std::hex << "digest 0x" << digestOf(*s);
    }
}

}  // namespace
}  // namespace tuner::test
