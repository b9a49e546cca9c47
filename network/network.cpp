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

}  // namespace tuner
