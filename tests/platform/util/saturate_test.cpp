/*
 * Checks that narrowing to 32 bits stops at the nearer limit, and that division has a defined
 * result for a zero divisor and for quotients too large for 32 bits.
 */
#include "platform/util/saturate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace plat {
namespace {

// Held in 64 bits so that kMax32 + 1 and kMin32 - 1 do not themselves overflow.
constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

TEST(SaturateTest, ValuesOutsideThirtyTwoBitsStopAtTheEnds) {
    EXPECT_EQ(SaturateInt32(kMax32 + 1), kMax32);
    EXPECT_EQ(SaturateInt32(kMin32 - 1), kMin32);
    EXPECT_EQ(SaturateInt32(kMin64), kMin32);
    EXPECT_EQ(SaturateInt32(-5), -5);
}

TEST(SaturateTest, DivisionByZeroAndTheOverflowingQuotientsAreDefined) {
    EXPECT_EQ(DivideOrZero(500, 0), 0);
    EXPECT_EQ(DivideOrZero(kMin32, -1), kMax32);
    // This quotient overflows even 64 bits, so dividing first and clamping afterwards would not be
    // enough.
    EXPECT_EQ(DivideOrZero(kMin64, -1), kMax32);
    EXPECT_EQ(DivideOrZero(kMax64, 1), kMax32);
    EXPECT_EQ(DivideOrZero(-7, 2), -3);  // truncates toward zero
}

}  // namespace
}  // namespace plat
