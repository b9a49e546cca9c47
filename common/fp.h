#pragma once
// Floating-point error convention.
//
// The calculation never lets an infinity or a not-a-number value through:
// the operation where one would appear raises FloatError instead, carrying one
// of three fixed texts that the window shows in its error box. The checks are
// explicit comparisons on the operands and results, so they fire at the same
// operation in every build, whatever the optimiser does with the code around
// them (floating-point flags or traps would not give that guarantee).

#include <cmath>
#include <exception>

namespace tuner {

enum class FpErrorKind { DivisionByZero, Overflow, Invalid };

class FloatError : public std::exception {
  public:
    explicit FloatError(FpErrorKind kind) noexcept : kind_(kind) {}
    FpErrorKind kind() const noexcept { return kind_; }
    const char* what() const noexcept override {
        switch (kind_) {
            case FpErrorKind::DivisionByZero:
                return "Floating point division by zero";
            case FpErrorKind::Overflow:
                return "Floating point overflow";
            case FpErrorKind::Invalid:
                break;
        }
        return "Invalid floating point operation";
    }

  private:
    FpErrorKind kind_;
};

[[noreturn]] void raiseFpError(FpErrorKind kind);

namespace fp {

// A non-finite result of finite operands: NaN is an invalid operation,
// an infinity an overflow.
inline double checkedResult(double r) {
    if (std::isfinite(r)) [[likely]]
        return r;
    raiseFpError(std::isnan(r) ? FpErrorKind::Invalid : FpErrorKind::Overflow);
}

inline double add(double a, double b) {
    return checkedResult(a + b);
}
inline double sub(double a, double b) {
    return checkedResult(a - b);
}
inline double mul(double a, double b) {
    return checkedResult(a * b);
}

// 0/0 is an invalid operation, x/0 a division by zero.
inline double div(double a, double b) {
    if (b == 0.0) [[unlikely]]
        raiseFpError(a == 0.0 || std::isnan(a) ? FpErrorKind::Invalid
                                               : FpErrorKind::DivisionByZero);
    return checkedResult(a / b);
}

inline double sqrt(double a) {
    if (!(a >= 0.0)) [[unlikely]]
        raiseFpError(FpErrorKind::Invalid);
    return checkedResult(std::sqrt(a));
}

}  // namespace fp
}  // namespace tuner
