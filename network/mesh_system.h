#pragma once
// The complex network system of one capacitor setting: six equations in six
// branch currents, held as separate real and imaginary parts. The arrays have
// room for ten unknowns; only rows and columns 1 to 6 are used. Rows and
// columns are numbered from 1, as in the equations; the accessors map them.

namespace tuner {

struct TMeshSystem {
    static constexpr int kRoom = 10;
    static constexpr int kUsed = 6;

    double coeffRe[kRoom][kRoom];
    double coeffIm[kRoom][kRoom];
    double rhsRe[kRoom];
    double rhsIm[kRoom];

    double& re(int row, int col) { return coeffRe[row - 1][col - 1]; }
    double& im(int row, int col) { return coeffIm[row - 1][col - 1]; }
    double re(int row, int col) const { return coeffRe[row - 1][col - 1]; }
    double im(int row, int col) const { return coeffIm[row - 1][col - 1]; }
    double& bRe(int row) { return rhsRe[row - 1]; }
    double& bIm(int row) { return rhsIm[row - 1]; }
    double bRe(int row) const { return rhsRe[row - 1]; }
    double bIm(int row) const { return rhsIm[row - 1]; }
};

// The transmitter: 70 V, the voltage for 100 W into 50 ohm.
constexpr double sourceVoltage = 70.0;

}  // namespace tuner
