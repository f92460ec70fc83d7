// The runtime's packed date and time words and the conversion status a value outside the
// calendar or the clock leaves.

#include "common/runtime/date_time_words.h"

#include <gtest/gtest.h>

namespace kelto::runtime {
namespace {

TEST(DateTimeWordsTest, ValuesInsideTheirFieldsPackAndLeaveTheStatusAlone) {
    ResetConversionStatus();
    EXPECT_EQ(PackDate(2026, 12, 14), 2026u << 16 | 12u << 8 | 14u);
    // Second, minute and hour count from 1: stored 23:59:59 packs hour field 24.
    EXPECT_EQ(PackTime(23, 59, 59, 99), 24u << 24 | 60u << 16 | 60u << 8 | 99u);
    EXPECT_EQ(PackTime(0, 0, 0, 0), 1u << 24 | 1u << 16 | 1u << 8);
    EXPECT_EQ(ConversionStatus(), kConversionOk);
}

TEST(DateTimeWordsTest, AValueOutsideItsFieldPacksAsZeroWithTheStatusOfItsKind) {
    struct Case {
        const char* name;
        bool date;
        int32_t a, b, c, d;
    };
    const Case cases[] = {
        {"month 13", true, 2026, 13, 1, 0},  {"day 32", true, 2026, 1, 32, 0},
        {"year 10000", true, 10000, 1, 1, 0}, {"hour 24", false, 24, 0, 0, 0},
        {"minute 60", false, 1, 60, 0, 0},   {"second 60", false, 1, 0, 60, 0},
        {"hundredths 100", false, 1, 0, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetConversionStatus();
        EXPECT_EQ(c.date ? PackDate(c.a, c.b, c.c) : PackTime(c.a, c.b, c.c, c.d), 0u);
        EXPECT_EQ(ConversionStatus(), c.date ? kBadDateStatus : kBadTimeStatus);
    }
    ResetConversionStatus();
}

}  // namespace
}  // namespace kelto::runtime
