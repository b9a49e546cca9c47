#pragma once
// Matchers shared by the tests: an action that raises a FloatError of a given
// kind, and a view equal to another field by field.
//
//   EXPECT_THAT([&] { runSweep(*state); }, ThrowsFloatError(FloatError::Kind::DivisionByZero));
//   EXPECT_THAT(calc.viewState(), ViewIs(initialView('1')));
//
// The texts the three kinds carry are checked once, in tests/common; other
// tests compare the kind.

#include <gmock/gmock.h>

#include <ios>
#include <ostream>

#include "common/fp.h"
#include "plot/view_state.h"

namespace tuner {

// How GoogleTest shows these values in its messages.
inline void PrintTo(FloatError::Kind kind, std::ostream* os) {
    switch (kind) {
        case FloatError::Kind::DivisionByZero:
            *os << "DivisionByZero";
            return;
        case FloatError::Kind::Overflow:
            *os << "Overflow";
            return;
        case FloatError::Kind::Invalid:
            *os << "Invalid";
            return;
    }
    *os << "FloatError::Kind(" << static_cast<int>(kind) << ")";
}

inline void PrintTo(const TViewState& v, std::ostream* os) {
    const std::streamsize precision = os->precision(17);
    *os << "{tilt " << v.tiltAngle << ", turn " << v.turnAngle << ", shift (" << v.shiftX << ", "
        << v.shiftY << "), zoom " << v.zoom << ", quantity " << static_cast<int>(v.quantity) << "}";
    os->precision(precision);
}

namespace test {

// Matches a callable without arguments that raises FloatError of `kind`.
inline auto ThrowsFloatError(FloatError::Kind kind) {
    return ::testing::Throws<FloatError>(::testing::Property("kind", &FloatError::kind, kind));
}

// Matches a view whose every field equals that of `expected`.
inline auto ViewIs(const TViewState& expected) {
    using ::testing::Field;
    return ::testing::AllOf(Field("tiltAngle", &TViewState::tiltAngle, expected.tiltAngle),
                            Field("turnAngle", &TViewState::turnAngle, expected.turnAngle),
                            Field("shiftX", &TViewState::shiftX, expected.shiftX),
                            Field("shiftY", &TViewState::shiftY, expected.shiftY),
                            Field("zoom", &TViewState::zoom, expected.zoom),
                            Field("quantity", &TViewState::quantity, expected.quantity));
}

}  // namespace test
}  // namespace tuner
