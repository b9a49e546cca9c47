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

}  // namespace tuner
