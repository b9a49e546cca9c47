#include "network/network.h"

#include "network/mesh_kernels.h"

namespace tuner {

void fillMeshSystem(TCircuitState& state, const std::array<double, 5>& windingR) {
    meshkernel::CheckedOps ops;
    meshkernel::fill(state, windingR, ops);
}

void factorizare(TMeshSystem& system) {
    meshkernel::CheckedOps ops;
    meshkernel::eliminate(system, ops);
}

InputQuantities inputQuantities(const TMeshSystem& system) {
    meshkernel::CheckedOps ops;
    return meshkernel::input(system, ops);
}

namespace {

// A setting whose unchecked solution faulted, solved again checked so that the
// error is raised at the operation where it occurs (docs/exact-errors.md says
// why it then raises). Were the replay ever to finish, its results would be
// those of the same operations, so they are returned as they are.
[[gnu::noinline, gnu::cold]] InputQuantities replayChecked(TCircuitState& state) {
    fillMeshSystem(state, state.windingR);
    factorizare(state.mesh);
    return inputQuantities(state.mesh);
}

}  // namespace

InputQuantities solveSetting(TCircuitState& state) {
    meshkernel::UncheckedOps ops;
    meshkernel::fill(state, state.windingR, ops);
    meshkernel::eliminate(state.mesh, ops);
    const InputQuantities q = meshkernel::input(state.mesh, ops);
    if (!ops.faulted()) [[likely]]
        return q;
    return replayChecked(state);
}

bool trySolveSetting(const TCircuitState& state, double c1, double c2, InputQuantities& q) {
    meshkernel::UncheckedOps ops;
    TMeshSystem mesh;
    meshkernel::fill(state, state.windingR, c1, c2, c2, mesh, ops);
    meshkernel::eliminate(mesh, ops);
    q = meshkernel::input(mesh, ops);
    return !ops.faulted();
}

namespace meshkernel {

namespace {

static_assert(kLanes == kSettingsAtOnce);

// The unchecked run of every setting of the batch, one per lane. Compiled once
// for each instruction set below; none of them has a fused multiply-add.
[[gnu::always_inline]] inline int solveLanes(const TCircuitState& state, const SettingBatch& batch,
                                             InputQuantities (&q)[kSettingsAtOnce]) {
    const Lanes c1 = {batch.c1[0], batch.c1[1], batch.c1[2], batch.c1[3]};
    const Lanes c2 = {batch.c2[0], batch.c2[1], batch.c2[2], batch.c2[3]};
    LaneOps ops;
    LaneSystem mesh;
    fill(state, state.windingR, c1, c2, c2, mesh, ops);
    eliminate(mesh, ops);
    const LaneQuantities r = input(mesh, ops);
    const LaneMask faulted = ops.faulted();
    int solved = 0;
    while (solved < kLanes && faulted[solved] == 0) {
        q[solved] = {r.reI[solved], r.imI[solved], r.reZ[solved], r.imZ[solved]};
        ++solved;
    }
    return solved;
}

// The baseline of the target (two lanes per register with SSE2).
int solveLanesBaseline(const TCircuitState& state, const SettingBatch& batch,
                       InputQuantities (&q)[kSettingsAtOnce]) {
    return solveLanes(state, batch, q);
}

#if defined(__x86_64__) || defined(__i386__)
// Four lanes per register; AVX2 without FMA.
[[gnu::target("avx2")]] int solveLanesAvx2(const TCircuitState& state, const SettingBatch& batch,
                                           InputQuantities (&q)[kSettingsAtOnce]) {
    return solveLanes(state, batch, q);
}
#endif

}  // namespace

bool canRun(LaneCode code) {
    switch (code) {
        case LaneCode::Baseline:
            return true;
        case LaneCode::Avx2:
#if defined(__x86_64__) || defined(__i386__)
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    return false;
}

int solveSettingsWith(LaneCode code, const TCircuitState& state, const SettingBatch& batch,
                      InputQuantities (&q)[kSettingsAtOnce]) {
#if defined(__x86_64__) || defined(__i386__)
    if (code == LaneCode::Avx2) return solveLanesAvx2(state, batch, q);
#endif
    return solveLanesBaseline(state, batch, q);
}

}  // namespace meshkernel

int solveSettings(const TCircuitState& state, const SettingBatch& batch,
                  InputQuantities (&q)[kSettingsAtOnce]) {
    using meshkernel::LaneCode;
    const LaneCode code = meshkernel::canRun(LaneCode::Avx2) ? LaneCode::Avx2 : LaneCode::Baseline;
    return meshkernel::solveSettingsWith(code, state, batch, q);
}

}  // namespace tuner
