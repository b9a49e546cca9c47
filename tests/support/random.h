#pragma once
// Portable random numbers for tests: the engine's output is fixed by the
// standard, the mapping to doubles here, so a seed draws the same values with
// every standard library.

#include <cstdint>
#include <random>

namespace tuner::test {

struct Random {
    explicit Random(std::uint64_t seed) : engine(seed) {}
    std::mt19937_64 engine;
    double unit() { return static_cast<double>(engine() >> 11) * 0x1p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int integer(int lo, int hi) { return lo + static_cast<int>(engine() % (hi - lo + 1)); }
};

}  // namespace tuner::test
