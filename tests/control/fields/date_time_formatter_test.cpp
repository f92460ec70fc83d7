/*
 * Checks how dates and times are turned into text and read back, and how their format settings are
 * packed into 16-bit words. The tables run through FormatDate and FormatTime, which take a format
 * and the values in one call. Other tests drive the formatter objects step by step: a format, in
 * some cases a custom layout, then the values, then GetText, and GetError last. Bad input still
 * yields text, so the text and the error word are checked separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/fields/date_formatter.h"
#include "control/fields/field_format_words.h"
#include "control/fields/time_formatter.h"

namespace vlk {
namespace {

// Serves both as input and as an expected parse result, so zeros and impossible values are
// allowed.
struct Date {
    int32_t year;
    int32_t month;
    int32_t day;
};

// Sets four members and leaves the era, the month type and both sizes at their defaults; cases
// that need those set them afterwards.
DateFormat MakeDate(uint16_t layout, uint16_t yearType, uint16_t punctuation, uint16_t numeralType) {
    DateFormat format;
    format.Format = layout;
    format.YearType = yearType;
    format.PunctualMarkType = punctuation;
    format.NumeralType = numeralType;
    return format;
}

// The year type picks two places (0), four places (1), an era letter (2) or an era name (3). The
// numeral type picks space fill (0), zero fill (1), no fill (2), kanji digit by digit (3) or kanji
// with place values (4): 10 is 一〇 in type 3, and 31 is 三十一 in type 4.
TEST(DateFormatterTest, Layouts) {
    struct Case {
        DateFormat format;
        Date date;
        std::u16string_view text;
    };
    // The era comes from WaRekiType and not from the date. With 1 the year counts from 1988, so
    // 1998 is 10; with the default it counts from 1925, so 1960 is 35.
    DateFormat heisei = MakeDate(0, 3, 3, 2);
    heisei.WaRekiType = 1;
    DateFormat heiseiLetter = MakeDate(1, 2, 0, 1);
    heiseiLetter.WaRekiType = 1;
    DateFormat wideShowa = MakeDate(0, 2, 0, 1);
    // The mark size also widens the era letter, while the digits follow NumeralSize and stay
    // half-width: Ｓ35／04／01.
    wideShowa.PunctualMarkSize = 1;
    DateFormat wideDigits = MakeDate(0, 1, 1, 1);
    wideDigits.NumeralSize = 1;
    wideDigits.PunctualMarkSize = 1;
    // The year type, punctuation and numeral size passed here would give a two-place year, kanji
    // marks and wide digits in layout 0. The expected texts show none of these, so the English
    // layouts must ignore them.
    const auto english = [](uint16_t layout, uint16_t monthType) {
        DateFormat format = MakeDate(layout, 0, 3, 0);
        format.MonthType = monthType;
        format.NumeralSize = 1;  // layouts 4 to 8 keep to half-width digits without fill
        return format;
    };
    // A year of more than four digits keeps its last four, so 12345 gives 2345. The 29th of
    // February is kept for 2000 but becomes 00 for 1900, which the Gregorian rule for centuries
    // makes a common year.
    const Case cases[] = {
        {heisei, {1998, 12, 31}, u"平成10年12月31日"},
        {heiseiLetter, {1998, 12, 31}, u"H10/12"},
        {MakeDate(0, 3, 3, 2), {1960, 4, 1}, u"昭和35年4月1日"},
        {wideShowa, {1960, 4, 1}, u"Ｓ35／04／01"},
        // Years up to an era's base count from the century.
        {MakeDate(0, 3, 0, 1), {1900, 4, 1}, u"昭和00/04/01"},
        {english(7, 0), {1998, 12, 31}, u"31st December,1998"},
        {english(7, 1), {1998, 12, 31}, u"31st Dec,1998"},
        {english(7, 2), {1998, 12, 31}, u"31st Dec. 1998"},
        {english(4, 0), {1998, 12, 5}, u"December 5,1998"},
        {english(5, 0), {1998, 12, 5}, u"December,1998"},
        {english(5, 2), {1998, 12, 5}, u"Dec.1998"},
        {english(6, 1), {1998, 12, 5}, u"Dec 5"},
        {english(8, 0), {1998, 12, 22}, u"22nd December"},
        {MakeDate(0, 0, 0, 0), {2005, 1, 5}, u" 5/ 1/ 5"},
        {MakeDate(0, 1, 0, 1), {2005, 1, 5}, u"2005/01/05"},
        {MakeDate(0, 1, 2, 2), {2005, 1, 5}, u"2005-1-5"},
        {wideDigits, {2005, 1, 5}, u"２００５．０１．０５"},
        {MakeDate(1, 1, 3, 1), {2005, 1, 5}, u"2005年01月"},
        {MakeDate(2, 1, 0, 1), {2005, 1, 5}, u"01/05"},
        {MakeDate(2, 1, 3, 1), {2005, 1, 5}, u"01月05日"},
        {MakeDate(3, 1, 0, 1), {2005, 1, 5}, u"01/05/2005"},
        {MakeDate(3, 0, 3, 1), {2005, 1, 5}, u"01月05日05年"},
        {MakeDate(0, 1, 3, 3), {2000, 1, 10}, u"二〇〇〇年一月一〇日"},
        {MakeDate(0, 1, 3, 4), {1998, 12, 31}, u"一千九百九十八年十二月三十一日"},
        // Punctuation types above 3 index further into the separator table.
        {MakeDate(0, 1, 5, 1), {2005, 1, 5}, u"2005　01　05"},
        {MakeDate(0, 1, 7, 1), {2005, 1, 5}, u"2005， 01， 05"},
        // A bad layout: year, month and day without separators.
        {MakeDate(9, 1, 0, 1), {1998, 12, 31}, u"19981231"},
        // Values out of range are written as zeros.
        // The day of a bad month is checked against January.
        {MakeDate(0, 1, 0, 1), {1998, 13, 31}, u"1998/00/31"},
        {MakeDate(0, 1, 0, 1), {0, 12, 31}, u"0000/12/31"},
        {MakeDate(0, 1, 0, 1), {1998, 2, 29}, u"1998/02/00"},
        {MakeDate(0, 1, 0, 1), {2000, 2, 29}, u"2000/02/29"},
        {MakeDate(0, 1, 0, 1), {1900, 2, 29}, u"1900/02/00"},
        {MakeDate(0, 1, 0, 1), {1998, 4, 31}, u"1998/04/00"},
        {MakeDate(0, 1, 0, 1), {12345, 1, 1}, u"2345/01/01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.format.Format << ": " << c.date.year << "-" << c.date.month
                                        << "-" << c.date.day);
        EXPECT_EQ(FormatDate(c.format, c.date.year, c.date.month, c.date.day), c.text);
    }
}

TEST(DateFormatterTest, OrdinalSuffixes) {
    DateFormat format;
    format.Format = 8;
    // January has 31 days, so no day in the loop is replaced by 0.
    for (int32_t day = 1; day <= 31; ++day) {
        // The range from 10 to 19 must be tested first, or 11, 12 and 13 would get the endings of
        // 1, 2 and 3.
        const char* suffix = day >= 10 && day <= 19 ? "th"
                             : day % 10 == 1        ? "st"
                             : day % 10 == 2        ? "nd"
                             : day % 10 == 3        ? "rd"
                                                    : "th";
        const std::string expected = std::to_string(day) + suffix + " January";
        EXPECT_EQ(FormatDate(format, 1999, 1, day), std::u16string(expected.begin(), expected.end()));
    }
}

// The error word is a set of bits. Year 0 sets kMonthOrMinute even in layout 2, which does not
// write the year; layout 0 does write it and adds kBadFormat. An unknown layout or numeral type
// also sets kBadFormat.
TEST(DateFormatterTest, ErrorWord) {
    struct Case {
        DateFormat format;
        Date date;
        uint16_t error;
    };
    const Case cases[] = {
        {MakeDate(0, 1, 0, 1), {1998, 12, 31}, 0},
        {MakeDate(9, 1, 0, 1), {1998, 12, 31}, format_error::kBadFormat},
        {MakeDate(0, 1, 0, 7), {1998, 12, 31}, format_error::kBadFormat},
        {MakeDate(0, 1, 0, 1), {1998, 0, 31}, format_error::kMonthOrMinute},
        {MakeDate(0, 1, 0, 1), {0, 1, 31}, format_error::kBadFormat | format_error::kMonthOrMinute},
        {MakeDate(2, 1, 0, 1), {0, 1, 31}, format_error::kMonthOrMinute},
        // A day the month does not have is written as 0 without an error.
        {MakeDate(0, 1, 0, 1), {1998, 2, 30}, 0},
    };
    for (const Case& c : cases) {
        // A new formatter for each case keeps error bits from one case out of the next.
        CDateFormatter formatter;
        formatter.SetFormat(c.format);
        formatter.SetDate(c.date.year, c.date.month, c.date.day);
        // The text is dropped; the call is made so that GetError reports on a finished formatting
        // run.
        formatter.GetText();
        EXPECT_EQ(formatter.GetError(), c.error) << c.date.year << "-" << c.date.month << ", layout " << c.format.Format;
    }
}

// The week counts from Sunday as 0, so Saturday, 1 January 2000, is 6.
TEST(DateFormatterTest, Weekdays) {
    EXPECT_EQ(CDateFormatter::Weekday(2000, 1, 1), 6);
    EXPECT_EQ(CDateFormatter::Weekday(1998, 12, 31), 4);
    EXPECT_EQ(CDateFormatter::Weekday(2024, 2, 29), 4);
    EXPECT_EQ(CDateFormatter::Weekday(2026, 12, 15), 2);
    // Out-of-range values count as 1 and never index outside the week.
    for (const Date d : {Date{0, 0, 0}, Date{-5, 99, -40}, Date{1, 1, 1}, Date{2147483647, 12, 31}}) {
        // The largest int32_t year is in the list because overflow in the day count could give a
        // negative remainder.
        const int32_t weekday = CDateFormatter::Weekday(d.year, d.month, d.day);
        EXPECT_GE(weekday, 0);
        EXPECT_LE(weekday, 6);
    }
    CDateFormatter formatter;
    formatter.SetFormat(MakeDate(0, 1, 0, 1));
    // Replaces layout 0 of the format with custom parts, each a set of flags and the text that
    // follows it. Items within one part are joined directly: the last part gives Jan and Saturday
    // with nothing between them.
    formatter.SetLayout({{CDateFormatter::kYearFourPlaces | CDateFormatter::kWeekdayKanji, u" "},
                         {CDateFormatter::kWeekdayShort, u" "},
                         {CDateFormatter::kMonthShort | CDateFormatter::kWeekdayName, {}}});
    formatter.SetDate(2000, 1, 1);
    EXPECT_EQ(formatter.GetText(), u"2000（土） (Sat) JanSaturday");
}

// Numbers are handed out in the order of the layout. Layout 2 reads month, day, year, so
// 1998/12/31 gives month 1998, which is out of range and becomes 0, then day 12 and year 31.
// kYearMonthDay overrides that order. Missing or unusable numbers become 0 without disturbing the
// ones after them, as 1234567890/1/1 shows.
TEST(DateFormatterTest, ParsesInTheOrderOfTheLayout) {
    struct Case {
        uint16_t layout;
        DateParseOrder order;
        std::u16string_view text;
        Date date;
    };
    const Case cases[] = {
        {2, DateParseOrder::kByFormat, u"1998/12/31", {31, 0, 12}},
        {2, DateParseOrder::kYearMonthDay, u"1998/12/31", {1998, 12, 31}},
        {0, DateParseOrder::kByFormat, u"1998/12/31", {1998, 12, 31}},
        {6, DateParseOrder::kByFormat, u"12 31 1998", {1998, 12, 31}},
        {8, DateParseOrder::kByFormat, u"12 31 1998", {1998, 12, 31}},
        {0, DateParseOrder::kByFormat, u"　2001年 3月 4日", {2001, 3, 4}},
        {0, DateParseOrder::kByFormat, u"2001", {2001, 0, 0}},
        {0, DateParseOrder::kByFormat, u"", {0, 0, 0}},
        {0, DateParseOrder::kByFormat, u"12345/13/32", {0, 0, 0}},
        {0, DateParseOrder::kByFormat, u"1234567890/1/1", {0, 1, 1}},
    };
    for (const Case& c : cases) {
        CDateFormatter formatter;
        formatter.SetFormat(MakeDate(c.layout, 1, 0, 1));
        formatter.SetParseOrder(c.order);
        formatter.ParseDate(c.text);
        // The narrowing to std::string serves the failure message only; characters beyond ASCII do
        // not survive it.
        EXPECT_EQ(formatter.GetYear(), c.date.year) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(formatter.GetMonth(), c.date.month) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(formatter.GetDay(), c.date.day) << std::string(c.text.begin(), c.text.end());
    }
    CDateFormatter formatter;
    // FormatText parses and formats in one call, so the separators read need not match those
    // written.
    EXPECT_EQ(formatter.FormatText(MakeDate(0, 1, 0, 1), u"1998.7.6"), u"1998/07/06");
}

TimeFormat MakeTime(uint16_t layout, uint16_t punctuation, uint16_t numeralType, uint16_t maxDigit) {
    TimeFormat format;
    format.Format = layout;
    format.PunctualMarkType = punctuation;
    format.NumeralType = numeralType;
    format.MaxDigit = maxDigit;
    return format;
}

// MaxDigit applies to the leading part only, whichever part that is: minute 5 with three digits in
// layout 2 is 005, while the second stays at 09. Too few digits drop the high ones, so hour 125
// with two digits is 25. With 0 the hour is written as a single 0, whatever its value.
TEST(TimeFormatterTest, Layouts) {
    struct Case {
        TimeFormat format;
        int32_t hour;
        int32_t minute;
        int32_t second;
        std::u16string_view text;
    };
    TimeFormat wide = MakeTime(0, 1, 1, 2);
    wide.PunctualMarkSize = 1;
    wide.NumeralSize = 1;
    const Case cases[] = {
        {MakeTime(0, 0, 1, 2), 13, 5, 9, u"13:05:09"},
        {MakeTime(0, 0, 0, 2), 3, 5, 9, u" 3: 5: 9"},
        {MakeTime(0, 0, 2, 2), 3, 5, 9, u"3:5:9"},
        {wide, 13, 5, 9, u"１３．０５．０９"},
        {MakeTime(0, 2, 1, 2), 13, 5, 9, u"13-05-09"},
        {MakeTime(0, 3, 1, 2), 13, 5, 9, u"13時05分09秒"},
        {MakeTime(1, 4, 1, 3), 125, 0, 0, u"125時間00分"},
        {MakeTime(1, 0, 1, 2), 125, 0, 0, u"25:00"},
        {MakeTime(2, 0, 1, 3), 13, 5, 9, u"005:09"},
        {MakeTime(2, 3, 1, 2), 13, 5, 9, u"05分09秒"},
        {MakeTime(3, 0, 1, 2), 13, 5, 9, u"13"},
        {MakeTime(3, 3, 1, 2), 13, 5, 9, u"13時"},
        {MakeTime(3, 5, 1, 2), 13, 5, 9, u"13時間"},
        {MakeTime(4, 3, 1, 2), 13, 5, 9, u"05分"},
        {MakeTime(5, 3, 1, 2), 13, 5, 9, u"09秒"},
        {MakeTime(0, 3, 4, 2), 13, 5, 30, u"十三時五分三十秒"},
        {MakeTime(0, 3, 3, 2), 13, 5, 30, u"一三時五分三〇秒"},
        // A bad layout: hour, minute and second, two places each.
        {MakeTime(6, 0, 1, 5), 13, 5, 9, u"130509"},
        // Parts below 0 are written as 0.
        {MakeTime(0, 0, 1, 2), -1, -1, -1, u"00:00:00"},
        {MakeTime(0, 0, 1, 0), 13, 5, 9, u"0:05:09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.format.Format << ": " << c.hour << ":" << c.minute << ":"
                                        << c.second);
        EXPECT_EQ(FormatTime(c.format, c.hour, c.minute, c.second), c.text);
    }
}

// Hour 13 becomes 01 PM. Hour 24 wraps to 12 AM but also sets kBadFormat, although the plain
// layouts below accept 125 hours without an error. The custom layout stays in force from one
// SetTime to the next.
TEST(TimeFormatterTest, TwelveHourClockAndErrors) {
    CTimeFormatter formatter;
    formatter.SetFormat(MakeTime(0, 0, 1, 2));
    formatter.SetLayout({{CTimeFormatter::kHourOf12 | CTimeFormatter::kAmPm, u" "},
                         {CTimeFormatter::kAmPmLower, u" "},
                         {CTimeFormatter::kAmPmKanji, {}}});
    formatter.SetTime(13, 5, 9);
    EXPECT_EQ(formatter.GetText(), u"01PM pm 午後");
    EXPECT_EQ(formatter.GetError(), 0);
    formatter.SetTime(11, 0, 0);
    EXPECT_EQ(formatter.GetText(), u"11AM am 午前");
    formatter.SetTime(24, 0, 0);
    EXPECT_EQ(formatter.GetText(), u"12AM am 午前");
    EXPECT_EQ(formatter.GetError(), format_error::kBadFormat);

    struct Case {
        TimeFormat format;
        int32_t hour;
        int32_t minute;
        int32_t second;
        uint16_t error;
    };
    // A negative part is written as 0, yet each one sets its own bit: kBadFormat for the hour,
    // kMonthOrMinute for the minute and kSecond for the second.
    const Case cases[] = {
        {MakeTime(0, 0, 1, 2), 125, 0, 0, 0},
        {MakeTime(0, 0, 1, 2), -1, 0, 0, format_error::kBadFormat},
        {MakeTime(0, 0, 1, 2), 0, -1, 0, format_error::kMonthOrMinute},
        {MakeTime(0, 0, 1, 2), 0, 0, -1, format_error::kSecond},
        {MakeTime(6, 0, 1, 2), 0, 0, 0, format_error::kBadFormat},
    };
    for (const Case& c : cases) {
        CTimeFormatter one;
        one.SetFormat(c.format);
        one.SetTime(c.hour, c.minute, c.second);
        one.GetText();
        EXPECT_EQ(one.GetError(), c.error) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

// A number is kept up to 999999, and anything longer becomes 0 while the parts after it are still
// read. There is no clock range check here, so 999999 stands as an hour count. Missing parts are
// 0.
TEST(TimeFormatterTest, Parses) {
    struct Case {
        std::u16string_view text;
        int32_t hour;
        int32_t minute;
        int32_t second;
    };
    const Case cases[] = {
        {u"12:34:56", 12, 34, 56},
        {u"12:34", 12, 34, 0},
        {u"0 5 7", 0, 5, 7},
        {u" 9時 5分", 9, 5, 0},
        {u"", 0, 0, 0},
        {u"1000000:1:2", 0, 1, 2},
        {u"999999:1:2", 999999, 1, 2},
        {u"12345678901:1", 0, 1, 0},
    };
    for (const Case& c : cases) {
        CTimeFormatter formatter;
        formatter.ParseTime(c.text);
        EXPECT_EQ(formatter.GetHour(), c.hour) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(formatter.GetMinute(), c.minute) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(formatter.GetSecond(), c.second) << std::string(c.text.begin(), c.text.end());
    }
    CTimeFormatter formatter;
    EXPECT_EQ(formatter.FormatText(MakeTime(0, 3, 1, 2), u"7.8.9"), u"07時08分09秒");
}

TEST(FieldFormatWordsTest, PackAndUnpack) {
    DateFormat heisei = MakeDate(0, 3, 3, 2);
    heisei.WaRekiType = 1;
    // The low word is 2 << 13 | 3 << 9 | 1 << 6 | 3 << 4, made of the numeral, punctuation, era
    // and year types. The second word stays 0 because it takes the numeral size.
    EXPECT_EQ(DateFormatToWords(heisei), (DateFormatWords{0x4670, 0}));
    const DateFormat every{8, 3, 1, 2, 7, 1, 7, 1};
    const DateFormat back = DateFormatFromWords(DateFormatToWords(every));
    // Packing the unpacked format again compares every member at once. The direct checks that
    // follow catch members swapped in both directions, which a round trip would hide.
    EXPECT_EQ(DateFormatToWords(back), (DateFormatWords{0xFF78, 1}));
    EXPECT_EQ(back.Format, 8);
    EXPECT_EQ(back.NumeralType, 7);
    EXPECT_EQ(back.NumeralSize, 1);
    // A member too wide for its field keeps its low bits.
    EXPECT_EQ(DateFormatToWords(DateFormat{0x13, 0, 0, 0, 0, 0, 0, 0}).format, 0x3);

    const TimeFormat time{5, 4, 1, 1, 1, 3};
    const uint16_t word = TimeFormatToWord(time);
    EXPECT_EQ(word, 5 | 4 << 3 | 1 << 6 | 1 << 7 | 1 << 10 | 3 << 12);
    const TimeFormat again = TimeFormatFromWord(word);
    EXPECT_EQ(again.Format, 5);
    EXPECT_EQ(again.PunctualMarkType, 4);
    EXPECT_EQ(again.PunctualMarkSize, 1);
    EXPECT_EQ(again.NumeralType, 1);
    EXPECT_EQ(again.NumeralSize, 1);
    EXPECT_EQ(again.MaxDigit, 3);
    // The three bits from 12 up hold MaxDigit, so bit 15 must be masked off; otherwise the result
    // would be 15.
    EXPECT_EQ(TimeFormatFromWord(0xFFFF).MaxDigit, 7);
}

}  // namespace
}  // namespace vlk
