#include "tests/network/nodal_reference.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace tuner::test {

namespace {

using cd = std::complex<double>;

// Nodes of the schematic. Ground is the transmitter's return and the lower end
// of L3. The antenna loop (L4, L5, antenna) touches the rest only through the
// magnetic field; one of its nodes is tied to ground, which carries no current.
enum Node { kGround = -1, kLive, kB, kTop, kN, kLinkQ, kLinkR, kNodes };

// Series branches with a current unknown each, oriented so that a positive
// current flows downward in L1, L2, L3 (from the top of L1 towards the
// grounded end of L3) and around the antenna loop through L4 from its grounded
// node to Q. In these orientations every mutual inductance adds +j w M i to
// the voltage drop of the other coil.
struct Branch {
    Node from, to;
    cd z;
};

constexpr int kBranches = 6;  // L1, L2, L3, L4, L5, antenna
constexpr int kSize = kNodes + kBranches + 1;

using Matrix = std::array<std::array<cd, kSize>, kSize>;
using Vector = std::array<cd, kSize>;

Vector solve(Matrix a, Vector b) {
    for (int k = 0; k < kSize; ++k) {
        int best = k;
        for (int r = k + 1; r < kSize; ++r)
            if (std::abs(a[r][k]) > std::abs(a[best][k])) best = r;
        if (std::abs(a[best][k]) == 0.0) throw std::runtime_error("singular nodal system");
        std::swap(a[k], a[best]);
        std::swap(b[k], b[best]);
        for (int r = k + 1; r < kSize; ++r) {
            const cd f = a[r][k] / a[k][k];
            for (int c = k; c < kSize; ++c) a[r][c] -= f * a[k][c];
            b[r] -= f * b[k];
        }
    }
    Vector x{};
    for (int k = kSize - 1; k >= 0; --k) {
        cd sum = b[k];
        for (int c = k + 1; c < kSize; ++c) sum -= a[k][c] * x[c];
        x[k] = sum / a[k][k];
    }
    return x;
}

}  // namespace

cd nodalInputCurrent(const TunerElements& e) {
    const double w = e.omega;
    const cd j(0.0, 1.0);
    const Branch branches[kBranches] = {
        {kTop, kB, e.R[0] + j * w * e.L[0]},           // L1, downward
        {kB, kN, e.R[1] + j * w * e.L[1]},             // L2
        {kN, kGround, e.R[2] + j * w * e.L[2]},        // L3
        {kGround, kLinkQ, e.R[3] + j * w * e.L[3]},    // L4, around the antenna loop
        {kLinkQ, kLinkR, e.R[4] + j * w * e.L[4]},     // L5
        {kLinkR, kGround, cd(e.antennaR, e.antennaX)}  // antenna
    };
    double mutual[kBranches][kBranches] = {};
    auto couple = [&](int p, int q, double m) { mutual[p][q] = mutual[q][p] = m; };
    couple(0, 1, e.M12);
    couple(0, 2, e.M13);
    couple(0, 3, e.M14);
    couple(1, 2, e.M23);
    couple(1, 3, e.M24);
    couple(2, 3, e.M34);

    Matrix a{};
    Vector b{};
    // Rows 0..5: currents leaving each node sum to zero.
    auto admittance = [&](Node p, Node q, cd y) {
        if (p != kGround) {
            a[p][p] += y;
            if (q != kGround) a[p][q] -= y;
        }
        if (q != kGround) {
            a[q][q] += y;
            if (p != kGround) a[q][p] -= y;
        }
    };
    const cd yC1 = j * w * e.C1;
    admittance(kLive, kB, yC1);
    admittance(kTop, kGround, j * w * e.C2);
    admittance(kN, kGround, j * w * e.C3);

    // Rows 6..11: v(from) - v(to) = z i + sum of j w M i(other).
    for (int k = 0; k < kBranches; ++k) {
        const int col = kNodes + k;
        const Branch& br = branches[k];
        if (br.from != kGround) a[br.from][col] += 1.0;
        if (br.to != kGround) a[br.to][col] -= 1.0;
        const int row = kNodes + k;
        if (br.from != kGround) a[row][br.from] += 1.0;
        if (br.to != kGround) a[row][br.to] -= 1.0;
        a[row][col] -= br.z;
        for (int m = 0; m < kBranches; ++m)
            if (mutual[k][m] != 0.0) a[row][kNodes + m] -= j * w * mutual[k][m];
    }

    // The source: its current leaves the live node into the source; row 12
    // fixes the live node at 70 V against ground.
    const int src = kNodes + kBranches;
    a[kLive][src] += 1.0;
    a[src][kLive] = 1.0;
    b[src] = 70.0;

    const Vector x = solve(a, b);
    return yC1 * (x[kLive] - x[kB]);
}

}  // namespace tuner::test
