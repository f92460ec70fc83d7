/*
 * Checks the two text parsers of the document information, one for a date with time and one for a
 * duration in minutes; both give no value for text they refuse.
 */
#include "library/file/document_information_text.h"

#include <gtest/gtest.h>

namespace klib::test {
namespace {

TEST(DocumentInformationTextTest, MomentTexts) {
    const auto moment = ParseMomentText(u"2026/12/21 07:08:39");
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->year, 2026);
    EXPECT_EQ(moment->month, 12);
    EXPECT_EQ(moment->day, 21);
    EXPECT_EQ(moment->hour, 7);
    EXPECT_EQ(moment->minute, 8);
    EXPECT_EQ(moment->second, 39);
    // The refused texts include a missing time, month 13, hour 24, empty seconds, dashes and a
    // trailing space.
    for (const char16_t* bad : {u"", u"2026/12/21", u"2026/13/01 00:00:00", u"2026/12/21 24:00:00", u"2026/12/21 7:8:",
                                u"2026-12-21 07:08:39", u"2026/12/21 07:08:39 ", u"1234567/1/1 0:0:0"}) {
        EXPECT_FALSE(ParseMomentText(bad)) << std::u16string(bad).size();
    }
}

TEST(DocumentInformationTextTest, DurationMinutes) {
    struct Case {
        const char16_t* text;
        int32_t minutes;
    };
    // Seconds round to the nearest minute, with half going up: 1:29:30 is 89.5 minutes and gives
    // 90, while 25:05:10 is 25 * 60 + 5 = 1505 with its 10 seconds dropped. Hours may pass 24.
    for (const Case& c : {Case{u"0:00:00.00", 0}, Case{u"0:00:29.99", 0}, Case{u"0:00:30.00", 1}, Case{u"1:29:30.00", 90},
                          Case{u"25:05:10", 1505}}) {
        EXPECT_EQ(MinutesOfDurationText(c.text).value_or(-1), c.minutes);
    }
    EXPECT_FALSE(MinutesOfDurationText(u"12"));
    EXPECT_FALSE(MinutesOfDurationText(u"1:60:00.00"));
}

}  // namespace
}  // namespace klib::test
