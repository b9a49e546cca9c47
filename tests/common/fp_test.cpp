// The texts of the floating-point errors, as the window's error box shows
// them. They are written out here only: every other test compares the kind.

#include "common/fp.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "tests/support/matchers.h"

namespace tuner::test {
namespace {

TEST(FloatError, EachKindCarriesItsFixedText) {
    const std::pair<FloatError::Kind, std::string_view> cases[] = {
        {FloatError::Kind::DivisionByZero, "Floating point division by zero"},
        {FloatError::Kind::Overflow, "Floating point overflow"},
        {FloatError::Kind::Invalid, "Invalid floating point operation"},
    };
    for (const auto& [kind, text] : cases) {
        SCOPED_TRACE(::testing::PrintToString(kind));
        const FloatError error(kind);
        EXPECT_EQ(error.kind(), kind);
        EXPECT_EQ(std::string_view(error.what()), text);
    }
}

}  // namespace
}  // namespace tuner::test
