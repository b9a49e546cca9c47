/*
 * Solves the six-equation mesh system at one capacitor setting for every branch current. It fills
 * the system through the checked kernel, copies it into complex arrays, then runs Gaussian
 * elimination with partial pivoting and back substitution. A zero or NaN pivot, or a non-finite
 * current, raises FloatError as an invalid operation.
 */
#include "network/currents.h"

#include <cmath>
#include <utility>

#include "common/fp.h"
#include "network/mesh_kernels.h"

namespace tuner {

namespace {

using Complex = std::complex<double>;
constexpr int kN = TMeshSystem::kUsed;

bool finite(Complex z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

}  // namespace

BranchCurrents solveBranchCurrents(const TunerNetwork& network, double c1, double c2,
                                   const std::array<double, 5>& windingR) {
    // The system filled as fillMeshSystem fills it, checked, into a system of
    // its own.
    TMeshSystem mesh{};
    meshkernel::CheckedOps ops;
    // c2 is passed twice, so C3 equals C2, and any fault while filling raises at its operation.
    meshkernel::fill(network, windingR, c1, c2, c2, mesh, ops);
    Complex a[kN][kN];
    Complex b[kN];
    for (int r = 0; r < kN; ++r) {
        // The mesh accessors count from 1, hence the shifted indices.
        for (int c = 0; c < kN; ++c) a[r][c] = {mesh.re(r + 1, c + 1), mesh.im(r + 1, c + 1)};
        b[r] = {mesh.bRe(r + 1), mesh.bIm(r + 1)};
    }

    for (int k = 0; k < kN; ++k) {
        int pivot = k;
        for (int r = k + 1; r < kN; ++r)
            if (std::abs(a[r][k]) > std::abs(a[pivot][k])) pivot = r;
        // Written as a negated comparison so that a NaN magnitude also raises.
        if (!(std::abs(a[pivot][k]) > 0.0)) raiseFpError(FloatError::Kind::Invalid);
        if (pivot != k) {
            for (int c = 0; c < kN; ++c) std::swap(a[k][c], a[pivot][c]);
            std::swap(b[k], b[pivot]);
        }
        for (int r = k + 1; r < kN; ++r) {
            const Complex factor = a[r][k] / a[k][k];
            for (int c = k; c < kN; ++c) a[r][c] -= factor * a[k][c];
            b[r] -= factor * b[k];
        }
    }
    BranchCurrents x{};
    // Back substitution from row 6 upward uses only the currents already solved below it.
    for (int k = kN - 1; k >= 0; --k) {
        Complex sum = b[k];
        for (int c = k + 1; c < kN; ++c) sum -= a[k][c] * x[static_cast<std::size_t>(c)];
        const Complex xk = sum / a[k][k];
        if (!finite(xk)) raiseFpError(FloatError::Kind::Invalid);
        x[static_cast<std::size_t>(k)] = xk;
    }
    return x;
}

}  // namespace tuner
