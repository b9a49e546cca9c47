#pragma once
// Hand-made reduced-looking systems whose faults hide where nothing else would
// notice them: a quotient that overflows only in a normalised pivot row
// (which nothing reads again), or a squared magnitude that overflows to an
// infinity which then turns every quotient into a harmless 0; and a few
// that must not fault. Each changes the unit system of tests/support.

#include <functional>
#include <optional>

#include "common/fp.h"
#include "common/state.h"

namespace tuner::test {

struct GuardCase {
    const char* name;
    std::function<void(TMeshSystem&)> change;
    std::optional<FloatError::Kind> kind;  // what the checked run raises, if anything
};

inline const GuardCase kGuardCases[] = {
    {"no fault, all entries complex",
     [](TMeshSystem& a) {
         for (int r = 1; r <= 6; ++r)
             for (int c = 1; c <= 6; ++c) {
                 a.re(r, c) += 0.25 * r - 0.5 * c;
                 a.im(r, c) = (r == c ? 3.0 : 0.0) + 0.125 * r * c;
             }
         a.bIm(6) = -12.0;
     },
     std::nullopt},
    // m = 1e-320: the rows below scale back to about 1, but 1/m in the first
    // normalised row overflows.
    {"overflow only in a normalised pivot row",
     [](TMeshSystem& a) {
         a.re(1, 1) = 1e-160;
         a.re(1, 2) = 1.0;
     },
     FloatError::Kind::Overflow},
    {"overflow only in a normalised right-hand side",
     [](TMeshSystem& a) {
         a.re(1, 1) = 1e-160;
         a.bRe(1) = 1.0;
     },
     FloatError::Kind::Overflow},
    // I = 7e161 is finite, |I|^2 is not; 70 I / |I|^2 would be a finite 0.
    {"squared magnitude of I overflows", [](TMeshSystem& a) { a.re(6, 6) = 1e-160; },
     FloatError::Kind::Overflow},
    {"zero third pivot",
     [](TMeshSystem& a) {
         a.re(3, 3) = 0.0;
         a.re(3, 4) = 1.0;
         a.re(4, 3) = 1.0;
     },
     FloatError::Kind::DivisionByZero},
    // The elimination divides each numerator by the pivot's squared magnitude
    // before multiplying ((a/m)c + (b/m)d): with pivots of 1e154 that stays in
    // range, where forming a c first would overflow (1e308 x 1e154).
    {"large pivots, quotients formed by dividing first",
     [](TMeshSystem& a) {
         a.re(1, 1) = 1e154;
         a.re(2, 2) = 1e154;
     },
     std::nullopt},
    {"zero input impedance: 0/0", [](TMeshSystem& a) { a.re(6, 6) = 0.0; },
     FloatError::Kind::Invalid},
};

}  // namespace tuner::test
