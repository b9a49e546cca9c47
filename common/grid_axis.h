#pragma once
// One axis of the sweep's grids: the value at step k (from 1) of a range
// swept from `from` in steps of `step`. The one place that forms it, so that
// the sweep, the plot, the copied table and the tests put every step at the
// same double.

#include "common/fp.h"

namespace tuner {

// The arithmetic a value is formed with: checked (FloatError where it
// overflows or turns invalid) or bare (for loops that check their results
// afterwards). Both do the same IEEE operations in the same order.
struct CheckedArithmetic {
    static double add(double a, double b) { return fp::add(a, b); }
    static double mul(double a, double b) { return fp::mul(a, b); }
};
struct BareArithmetic {
    static double add(double a, double b) { return a + b; }
    static double mul(double a, double b) { return a * b; }
};

struct GridAxis {
    double from = 0.0;
    double step = 0.0;

    // from + (k - 1) x step: the index is turned into a number and multiplied
    // by the step afresh every time, so no rounding accumulates.
    template <class Arithmetic = CheckedArithmetic>
    double valueAt(int k) const {
        return Arithmetic::add(from, Arithmetic::mul(static_cast<double>(k - 1), step));
    }
};

}  // namespace tuner
