// Doubles cut to decimal digits as they read: the written digits count, not the binary fraction
// under them; values that cannot be had give none.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/util/decimal_cut.h"

namespace plat {
namespace {

TEST(DecimalCutTest, TheWrittenDigitsAreCutTowardZero) {
    struct Case {
        double value;
        int digits;
        int64_t cut;
    };
    for (const Case& c : {Case{12.34, 2, 1234}, Case{9.999, 2, 999}, Case{4.1, 2, 410}, Case{0.29, 2, 29},
                          Case{10.559, 2, 1055}, Case{-1.005, 2, -100}, Case{-0.29, 2, -29}, Case{7, 2, 700},
                          Case{12.345, 0, 12}, Case{1e-12, 2, 0}, Case{0.000000001, 9, 1},
                          Case{123456789.123456789, 3, 123456789123}}) {
        EXPECT_EQ(CutToDecimalDigits(c.value, c.digits), c.cut) << c.value << " at " << c.digits;
    }
}

TEST(DecimalCutTest, WhatCannotBeHadGivesNone) {
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 1e308, -1e19, 9.3e18}) {
        EXPECT_EQ(CutToDecimalDigits(value, 2), std::nullopt) << value;
    }
    EXPECT_EQ(CutToDecimalDigits(1e17, 2), std::nullopt) << "beyond 64 bits once scaled";
    EXPECT_EQ(CutToDecimalDigits(1.0, -1), std::nullopt);
    EXPECT_EQ(CutToDecimalDigits(1.0, 10), std::nullopt);
}

}  // namespace
}  // namespace plat
