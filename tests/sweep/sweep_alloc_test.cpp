// The sweep allocates nothing: this binary replaces the global operator new
// with a counting one and runs whole sweeps between two readings of the count.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#include "sweep/sweep.h"
#include "tests/support/fixtures.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tuner::test {
namespace {

TEST(SweepAllocation, CountingAllocatorSeesAllocations) {
    const long before = allocations.load();
    auto p = std::make_unique<int>(7);
    EXPECT_EQ(allocations.load() - before, 1);
}

TEST(SweepAllocation, WholeSweepsAllocateNothing) {
    auto s = defaultEntriesState();
    auto worked = workedExampleState();
    setDefaultRanges(*worked);
    std::swap(worked->c2Min, worked->c2Max);  // 320 .. 25 pF

    // A network's sweep of another size, into grids and a system of its own.
    const TunerNetwork network = *s;
    auto grids = std::make_unique<SweepGrids>();
    auto scratch = std::make_unique<TMeshSystem>();

    const long before = allocations.load();
    runSweep(*s);
    runSweep(*s);
    runSweep(*worked);
    runSweep(network, kGridRoom, *grids, *scratch);
    const long after = allocations.load();
    EXPECT_EQ(after - before, 0);
    EXPECT_NE(s->gridReI.cell(50, 50), 0.0);
    EXPECT_NE(worked->gridReI.cell(50, 50), 0.0);
    EXPECT_NE(grids->gridReI.cell(kGridRoom, kGridRoom), 0.0);
}

}  // namespace
}  // namespace tuner::test
