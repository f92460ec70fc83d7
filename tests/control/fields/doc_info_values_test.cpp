/*
 * Checks how the values of document information fields are looked up by display name and turned
 * into text. A DocInfoSource offers either a live DocumentInformation object or a list of
 * properties read from a file, and the same name can give different text from the two. Some tests
 * ask a source through ValueOf; the others call the lookup and the helpers for decimals, last
 * print moments and centuries directly. The tests share no state, so each records its saves and
 * prints on its own objects first.
 */
#include "control/fields/doc_info_values.h"

#include <gtest/gtest.h>

#include <string>

namespace vlk {
namespace {

using plat::InformationItem;
using plat::PropertyType;

std::u16string ValueOf(std::u16string_view name, const DocInfoSource& source) {
    DocInfoValue value;
    if (!LookupDocInfoValue(name, source, value)) return u"<none>";
    return value.text;
}

TEST(DocInfoValuesTest, ValuesOfTheInformationObject) {
    plat::DocumentInformation information;
    information.SetPath(u"/home/user/report.kls");
    // The last argument counts seconds of editing: 5370 is 89 minutes and 30 seconds, which the
    // table expects rounded up to 90.
    information.RecordSave({1998, 12, 31, 13, 5, 9}, u"", 5370);
    ASSERT_EQ(information.SetText(InformationItem::kSubject, u"報告"), plat::S_OK);
    const DocInfoSource source{&information, nullptr};
    struct Case {
        std::u16string_view name;
        std::u16string_view text;
    };
    const Case cases[] = {
        {u"ﾌｧｲﾙ名", u"report.kls"},
        {u"ﾌｫﾙﾀﾞ名", u"/home/user"},
        // The creation moment's two halves.
        {u"作成日付", u"98/12/31"},
        {u"作成時刻", u"13:05:09"},
        {u"前回更新日付", u"98/12/31"},
        // Empty texts and moments the document does not have show as a blank.
        {u"作成者", u" "},
        {u"前回印刷日付", u" "},
        {u"前回印刷時刻", u" "},
        {u"見出し", u"報告"},
        {u"更新回数", u"1"},
        // 1:29:30 of editing is 90 minutes.
        {u"総編集時間", u"90"},
        // The page count of a document never laid out is 0.
        {u"総ﾍﾟｰｼﾞ数", u"0"},
        {u"ﾍﾟｰｼﾞ数", u"<none>"},
        {u"", u"<none>"},
    };
    for (const Case& c : cases) {
        // The name is UTF-16 and cannot go to the narrow message stream, so a failure prints one
        // question mark per code unit.
        EXPECT_EQ(ValueOf(c.name, source), c.text) << std::string(c.name.size(), '?') << " row";
    }
    information.SetPageCount(12);
    EXPECT_EQ(ValueOf(u"総ﾍﾟｰｼﾞ数", source), u"12");
    information.SetPageCount(-3);
    EXPECT_EQ(ValueOf(u"総ﾍﾟｰｼﾞ数", source), u"0");
    // A later save with 0 seconds must leave the 90 minutes standing; a total replaced at each
    // save would read 0.
    information.RecordSave({1999, 1, 1, 0, 0, 0}, u"佐藤", 0);
    EXPECT_EQ(ValueOf(u"総編集時間", source), u"90");
}

TEST(DocInfoValuesTest, EditingTimeRoundsToWholeMinutes) {
    struct Case {
        uint32_t seconds;
        std::u16string_view minutes;
    };
    // Half a minute rounds up: 5369 seconds are 89 minutes 29 and give 89, one second more gives
    // 90. 360000 seconds are 100 hours, so hours past two digits must count in full.
    const Case cases[] = {{0, u"0"}, {29, u"0"}, {30, u"1"}, {5369, u"89"}, {5370, u"90"}, {360000, u"6000"}};
    for (const Case& c : cases) {
        plat::DocumentInformation information;
        information.RecordSave({2000, 1, 1, 0, 0, 0}, u"a", c.seconds);
        EXPECT_EQ(ValueOf(u"総編集時間", {&information, nullptr}), c.minutes) << c.seconds;
    }
    EXPECT_EQ(EditingMinutes(u"1:29:30.00"), 90);
    // The fraction of a second plays no part: 29.99 seconds stay below the half minute.
    EXPECT_EQ(EditingMinutes(u"1:29:29.99"), 89);
    EXPECT_EQ(EditingMinutes(u""), 0);
    // Hours too large for 32 bits are held at 2147483647 before they become minutes. The int64_t
    // keeps the product, 128849018820, from overflowing an int here.
    EXPECT_EQ(EditingMinutes(u"99999999999:0:0"), int64_t{2147483647} * 60);
}

TEST(DocInfoValuesTest, ValuesReadFromTheFilesProperties) {
    // The properties carry the file's own names, which can differ from the display names asked for
    // below: Subject answers 見出し and ページ数 answers 総ﾍﾟｰｼﾞ数. One moment, 作成日時, serves both 作成日付 and
    // 作成時刻. The -5 is held as a uint32_t bit pattern, which kSigned turns back into a negative
    // number.
    const plat::DocumentProperties list = {
        {u"作成者", PropertyType::kText, u"", 0},
        {u"Subject", PropertyType::kOtherText, u"件名", 0},
        {u"更新回数", PropertyType::kSigned, u"", static_cast<uint32_t>(-5)},
        {u"ページ数", PropertyType::kHiddenNumber, u"", 12},
        {u"前回更新日時", PropertyType::kUnsigned, u"", 0xFFFFFFFF},
        {u"作成日時", PropertyType::kMoment, u"", plat::ValueOfMoment({1998, 12, 31, 13, 5, 9})},
        {u"前回印刷日時", PropertyType::kMoment, u"", 0},
        {u"総編集時間", PropertyType::kDuration, u"", 5370},
    };
    const DocInfoSource source{nullptr, &list};
    struct Case {
        std::u16string_view name;
        std::u16string_view text;
    };
    // The layouts differ from those of the information object: the year has four digits, the time
    // has no leading zeros, and the editing time is written 1:29:30 instead of in whole minutes.
    const Case cases[] = {
        {u"作成者", u" "},
        {u"見出し", u"件名"},
        {u"更新回数", u"-5"},
        // A number kept hidden shows as a blank.
        {u"総ﾍﾟｰｼﾞ数", u" "},
        {u"前回更新日付", u"4294967295"},
        {u"作成日付", u"1998/12/31"},
        {u"作成時刻", u"13:5:9"},
        {u"前回印刷日付", u" "},
        {u"総編集時間", u"1:29:30"},
        // Properties the file does not have.
        {u"ﾌｧｲﾙ名", u"<none>"},
        {u"現在編集者", u"<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueOf(c.name, source), c.text) << std::string(c.name.size(), '?') << " row";
    }
    // With neither pointer set, a known name is refused like an unknown one.
    EXPECT_EQ(ValueOf(u"作成者", DocInfoSource{}), u"<none>");
}

TEST(DocInfoValuesTest, EditableItemsAreMarked) {
    const plat::DocumentInformation information;
    // Walks the table itself, so an item added to kDocInfoItems is checked too and must be found
    // even in a document with nothing recorded.
    for (const DocInfoItem& item : kDocInfoItems) {
        DocInfoValue value;
        ASSERT_TRUE(LookupDocInfoValue(item.displayName, {&information, nullptr}, value));
        // The editable items are written out by hand, so a change to the flags in the table has to
        // be matched here.
        const bool editable = item.displayName == u"見出し" || item.displayName == u"ｷｰﾜｰﾄﾞ" ||
                              item.displayName == u"現在編集者";
        EXPECT_EQ(value.flags, editable ? kEditableValueFlag : 0u);
        EXPECT_EQ(value.type, plat::DocumentInformation::PropertyTypeOf(item.source));
        // Compares addresses: the search must return the table's own entry, so two items sharing a
        // display name would fail for one of them.
        EXPECT_EQ(FindDocInfoItem(item.displayName), &item);
    }
}

TEST(DocInfoValuesTest, FormatDecimal) {
    EXPECT_EQ(FormatDecimal(0, false, 10), u"0");
    EXPECT_EQ(FormatDecimal(7, true, 10), u"-7");
    // The last argument limits the digits, counted from the right: 123456 at 5 keeps 23456. What
    // the cut leaves is written as a number, so 100000 at 5 becomes 0 and not 00000.
    EXPECT_EQ(FormatDecimal(123456, false, 5), u"23456");
    EXPECT_EQ(FormatDecimal(100000, false, 5), u"0");
    EXPECT_EQ(FormatDecimal(12345678901, false, 10), u"2345678901");
    EXPECT_EQ(FormatDecimal(4294967295, false, 3), u"4294967295");
}

TEST(DocInfoValuesTest, LastPrintDateAndTimeWithTheirCentury) {
    struct Case {
        plat::PropertyMoment printed;
        int32_t year;
    };
    const Case cases[] = {{{1998, 1, 5, 13, 5, 9}, 1998}, {{2010, 1, 5, 13, 5, 9}, 2010}, {{2088, 1, 5, 0, 0, 0}, 2088}};
    for (const Case& c : cases) {
        plat::DocumentInformation information;
        information.RecordPrint(c.printed);
        // The -1 values show whether the call wrote its results; a success that left them alone
        // would fail below.
        int32_t year = -1;
        int32_t month = -1;
        int32_t day = -1;
        ASSERT_TRUE(GetLastPrintDate({&information, nullptr}, year, month, day));
        EXPECT_EQ(YearWithCentury(year), c.year);
        EXPECT_EQ(month, 1);
        EXPECT_EQ(day, 5);
    }
    plat::DocumentInformation information;
    int32_t hour = -1;
    int32_t minute = -1;
    int32_t second = -1;
    // A document never printed still answers with success, and its time is all zeros.
    ASSERT_TRUE(GetLastPrintTime({&information, nullptr}, hour, minute, second));
    EXPECT_EQ(hour + minute + second, 0);
    information.RecordPrint({2026, 12, 15, 13, 5, 9});
    ASSERT_TRUE(GetLastPrintTime({&information, nullptr}, hour, minute, second));
    EXPECT_EQ(hour, 13);
    EXPECT_EQ(minute, 5);
    EXPECT_EQ(second, 9);
    EXPECT_FALSE(GetLastPrintDate({}, hour, minute, second));

    // A date read from the file keeps its whole year.
    const plat::DocumentProperties list = {
        {u"前回印刷日時", PropertyType::kMoment, u"", plat::ValueOfMoment({1000, 1, 5, 0, 0, 0})}};
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    ASSERT_TRUE(GetLastPrintDate({nullptr, &list}, year, month, day));
    EXPECT_EQ(year, 0);  // before 1970: no moment kept
    const plat::DocumentProperties later = {
        {u"前回印刷日時", PropertyType::kMoment, u"", plat::ValueOfMoment({2030, 1, 5, 0, 0, 0})}};
    ASSERT_TRUE(GetLastPrintDate({nullptr, &later}, year, month, day));
    EXPECT_EQ(YearWithCentury(year), 2030);
}

TEST(DocInfoValuesTest, OnlyTwoDigitYearsGetACentury) {
    // The rows pin the edges of the rule: 88 is the last year put in the 2000s and 89 the first
    // put in the 1900s. From 100 up, and below zero, the year comes back unchanged.
    const std::pair<int32_t, int32_t> cases[] = {{0, 2000},   {10, 2010},   {88, 2088}, {89, 1989}, {98, 1998},
                                                 {99, 1999},  {100, 100},   {1000, 1000}, {1899, 1899},
                                                 {1998, 1998}, {-1, -1}};
    for (const auto& [year, whole] : cases) EXPECT_EQ(YearWithCentury(year), whole) << year;
}

}  // namespace
}  // namespace vlk
