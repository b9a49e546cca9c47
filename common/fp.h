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

class FloatError : public std::exception {
  public:
    enum class Kind { DivisionByZero, Overflow, Invalid };

    explicit FloatError(Kind kind) noexcept : kind_(kind) {}
    Kind kind() const noexcept { return kind_; }
    const char* what() const noexcept override {
        switch (kind_) {
            case Kind::DivisionByZero:
                return "Floating point division by zero";
            case Kind::Overflow:
                return "Floating point overflow";
            case Kind::Invalid:
                break;
        }
        return "Invalid floating point operation";
    }

  private:
    Kind kind_;
};

[[noreturn]] void raiseFpError(FloatError::Kind kind);

namespace fp {

// A non-finite result of finite operands: NaN is an invalid operation,
// an infinity an overflow.
inline double checkedResult(double r) {
    if (std::isfinite(r)) [[likely]]
        return r;
    raiseFpError(std::isnan(r) ? FloatError::Kind::Invalid : FloatError::Kind::Overflow);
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
        raiseFpError(a == 0.0 || std::isnan(a) ? FloatError::Kind::Invalid
                                               : FloatError::Kind::DivisionByZero);
    return checkedResult(a / b);
}

inline double sqrt(double a) {
    if (!(a >= 0.0)) [[unlikely]]
        raiseFpError(FloatError::Kind::Invalid);
    return checkedResult(std::sqrt(a));
}

}  // namespace fp
}  // namespace tuner
