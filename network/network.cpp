#include "network/network.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "network/mesh_kernels.h"

namespace tuner {

void fillMeshSystem(const TunerNetwork& network, double c1, double c2, double c3,
                    const std::array<double, 5>& windingR, TMeshSystem& mesh) {
    meshkernel::CheckedOps ops;
    meshkernel::fill(network, windingR, c1, c2, c3, mesh, ops);
}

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
[[gnu::noinline, gnu::cold]] InputQuantities replayChecked(const TunerNetwork& network, double c1,
                                                           double c2, double c3,
                                                           TMeshSystem& mesh) {
    fillMeshSystem(network, c1, c2, c3, network.windingR, mesh);
    factorizare(mesh);
    return inputQuantities(mesh);
}

}  // namespace

InputQuantities solveSetting(const TunerNetwork& network, double c1, double c2, double c3,
                             TMeshSystem& scratch) {
    meshkernel::UncheckedOps ops;
    meshkernel::fill(network, network.windingR, c1, c2, c3, scratch, ops);
    meshkernel::eliminate(scratch, ops);
    const InputQuantities q = meshkernel::input(scratch, ops);
    if (!ops.faulted()) [[likely]]
        return q;
    return replayChecked(network, c1, c2, c3, scratch);
}

InputQuantities solveSetting(TCircuitState& state) {
    meshkernel::UncheckedOps ops;
    meshkernel::fill(state, state.windingR, ops);
    meshkernel::eliminate(state.mesh, ops);
    const InputQuantities q = meshkernel::input(state.mesh, ops);
    if (!ops.faulted()) [[likely]]
        return q;
    return replayChecked(state, state.c1, state.c2, state.c3, state.mesh);
}

namespace {

using Complex = std::complex<double>;
constexpr int kOrder = TMeshSystem::kUsed;
using Matrix = Complex[kOrder][kOrder];

// The determinant of the leading n x n block of a (which it destroys), by
// Gaussian elimination with partial pivoting.
Complex leadingDeterminant(Matrix& a, int n) {
    Complex det = 1.0;
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (std::abs(a[i][k]) > std::abs(a[pivot][k])) pivot = i;
        if (a[pivot][k] == 0.0) return 0.0;
        if (pivot != k) {
            for (int c = k; c < n; ++c) std::swap(a[k][c], a[pivot][c]);
            det = -det;
        }
        det *= a[k][k];
        for (int i = k + 1; i < n; ++i) {
            const Complex f = a[i][k] / a[k][k];
            for (int c = k + 1; c < n; ++c) a[i][c] -= f * a[k][c];
        }
    }
    return det;
}

// N and D at the reactance y of C2 = C3: the mesh system of the element
// values with no capacitor (base), the reactance added where fill() puts it.
void polynomialValues(const TMeshSystem& base, double y, Complex& n, Complex& d) {
    Matrix a;
    for (int r = 0; r < kOrder; ++r)
        for (int c = 0; c < kOrder; ++c) a[r][c] = {base.coeffRe[r][c], base.coeffIm[r][c]};
    a[1][3] -= Complex(0.0, y);  // row 2, C3:  -j y
    a[4][3] += Complex(0.0, y);  // row 5, C3:  +j y
    a[4][0] -= Complex(0.0, y);  // row 5, C2:  -j y
    a[5][0] -= Complex(0.0, y);  // row 6, C2:  -j y
    a[5][5] = 0.0;               // row 6, C1: left out of N
    Matrix b;
    for (int r = 0; r < kOrder; ++r)
        for (int c = 0; c < kOrder; ++c) b[r][c] = a[r][c];
    n = leadingDeterminant(a, kOrder);
    d = leadingDeterminant(b, kOrder - 1);
}

}  // namespace

bool inputPolynomials(const TunerNetwork& network, double y0, double y1, InputPolynomials& out) {
    if (!(network.omega > 0.0 && network.omega <= std::numeric_limits<double>::max())) return false;
    if (!std::isfinite(y0) || !std::isfinite(y1)) return false;
    // Infinite capacitances: every capacitor's reactance is zero in the base.
    constexpr double kShort = std::numeric_limits<double>::infinity();
    meshkernel::UncheckedOps ops;
    TMeshSystem base;
    meshkernel::fill(network, network.windingR, kShort, kShort, kShort, base, ops);
    for (int r = 0; r < kOrder; ++r)
        for (int c = 0; c < kOrder; ++c)
            if (!std::isfinite(base.coeffRe[r][c]) || !std::isfinite(base.coeffIm[r][c]))
                return false;

    Complex n0, d0, nh, dh, n1, d1;
    polynomialValues(base, y0, n0, d0);
    polynomialValues(base, y0 + 0.5 * (y1 - y0), nh, dh);
    polynomialValues(base, y1, n1, d1);
    // p(t) = p0 + (-3 p0 + 4 ph - p1) t + (2 p0 - 4 ph + 2 p1) t^2
    auto coefficients = [](Complex p0, Complex ph, Complex p1, std::array<Complex, 3>& c) {
        c[0] = p0;
        c[1] = -3.0 * p0 + 4.0 * ph - p1;
        c[2] = 2.0 * p0 - 4.0 * ph + 2.0 * p1;
    };
    coefficients(n0, nh, n1, out.n);
    coefficients(d0, dh, d1, out.d);
    double largest = 0.0;
    for (int k = 0; k < 3; ++k)
        largest = std::max({largest, std::abs(out.n[k]), std::abs(out.d[k])});
    if (!(largest > 0.0 && largest <= std::numeric_limits<double>::max())) return false;
    for (int k = 0; k < 3; ++k) {
        out.n[k] /= largest;
        out.d[k] /= largest;
    }
    return true;
}

bool trySolveSetting(const TunerNetwork& network, double c1, double c2, InputQuantities& q) {
    meshkernel::UncheckedOps ops;
    TMeshSystem mesh;
    meshkernel::fill(network, network.windingR, c1, c2, c2, mesh, ops);
    meshkernel::eliminate(mesh, ops);
    q = meshkernel::input(mesh, ops);
    return !ops.faulted();
}

namespace meshkernel {

namespace {

static_assert(kLanes == kSettingsAtOnce);

// The unchecked run of every setting of the batch, one per lane. Compiled once
// for each instruction set below; none of them has a fused multiply-add.
[[gnu::always_inline]] inline int solveLanes(const TunerNetwork& network, const SettingBatch& batch,
                                             InputQuantities (&q)[kSettingsAtOnce]) {
    const Lanes c1 = {batch.c1[0], batch.c1[1], batch.c1[2], batch.c1[3]};
    const Lanes c2 = {batch.c2[0], batch.c2[1], batch.c2[2], batch.c2[3]};
    LaneOps ops;
    LaneSystem mesh;
    fill(network, network.windingR, c1, c2, c2, mesh, ops);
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
int solveLanesBaseline(const TunerNetwork& network, const SettingBatch& batch,
                       InputQuantities (&q)[kSettingsAtOnce]) {
    return solveLanes(network, batch, q);
}

#if defined(__x86_64__) || defined(__i386__)
// Four lanes per register; AVX2 without FMA.
[[gnu::target("avx2")]] int solveLanesAvx2(const TunerNetwork& network, const SettingBatch& batch,
                                           InputQuantities (&q)[kSettingsAtOnce]) {
    return solveLanes(network, batch, q);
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

int solveSettingsWith(LaneCode code, const TunerNetwork& network, const SettingBatch& batch,
                      InputQuantities (&q)[kSettingsAtOnce]) {
#if defined(__x86_64__) || defined(__i386__)
    if (code == LaneCode::Avx2) return solveLanesAvx2(network, batch, q);
#endif
    return solveLanesBaseline(network, batch, q);
}

}  // namespace meshkernel

int solveSettings(const TunerNetwork& network, const SettingBatch& batch,
                  InputQuantities (&q)[kSettingsAtOnce]) {
    using meshkernel::LaneCode;
    const LaneCode code = meshkernel::canRun(LaneCode::Avx2) ? LaneCode::Avx2 : LaneCode::Baseline;
    return meshkernel::solveSettingsWith(code, network, batch, q);
}

}  // namespace tuner
