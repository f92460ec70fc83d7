#pragma once
// The date formatter: a date (set, or read from text) written in one of the date layouts of
// date fields, the date items of document-information fields and the date samples, with the
// digit writer of the numeral formatter (field_formatter.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "control/fields/field_formatter.h"

namespace vlk {

// The format of a date (the members of the current date field, 0-based).
struct DateFormat {
    // The layout (Y the year, M the month name, s the separator):
    // 0 Y s month s day; 1 Y s month; 2 month s day; 3 month s day s Y;
    // 4 M " " day "," year; 5 M "," year; 6 M " " day; 7 day-with-ordinal " " M "," year;
    // 8 day-with-ordinal " " M. Another value is a bad format: year, month and day, 4 and 2
    // and 2 places, without separators.
    uint16_t Format = 0;
    // 0 two places; 1 four places; 2 era letter and era year; 3 era name and era year.
    uint16_t YearType = 0;
    // 0 the era from 1926 ("S", "昭和"), another value the era from 1989 ("H", "平成").
    uint16_t WaRekiType = 0;
    // 0 January, 1 Jan, 2 Jan.
    uint16_t MonthType = 0;
    // 0 "/", 1 ".", 2 "-", 3 the words 年 月 日; higher types take the separators further on
    // in the same table.
    uint16_t PunctualMarkType = 0;
    uint16_t PunctualMarkSize = 0;  // 1: full-width separators and era letters
    // 0 Arabic, blank fill; 1 Arabic, zero fill; 2 Arabic, no fill; 3 kanji digits; 4 kanji
    // with units.
    uint16_t NumeralType = 0;
    uint16_t NumeralSize = 0;  // 1: full-width Arabic digits
};

// The order in which ParseDate reads the three numbers.
enum class DateParseOrder : uint16_t {
    kByFormat = 1,      // month, day, year for the month-first layouts 2, 6 and 8
    kYearMonthDay = 2,  // always year, month, day
};

class CDateFormatter : public CFieldFormatter {
public:
    CDateFormatter();

    // Takes the format (a bad Format sets format_error::kBadFormat and the default layout).
    // Layouts 4 to 8 take no separators of the format: punctuation type and size and the
    // numeral size count as 0 and the numeral type as 2.
    void SetFormat(const DateFormat& format);
    void SetParseOrder(DateParseOrder order) { parseOrder_ = order; }
    void SetDate(int32_t year, int32_t month, int32_t day);
    // Reads three numbers, each after the blanks before it and up to the next digit, in the
    // parse order; a year outside 0 to 9999, a month outside 1 to 12 or a day outside 1 to 31
    // becomes 0.
    void ParseDate(std::u16string_view text);
    // Builds the text. A year below 1 sets kBadFormat and is written as 0; a month outside 1 to
    // 12 sets kMonthOrMinute and is written as 0 (a month name as nothing); a day that the
    // month does not have is written as 0.
    const std::u16string& GetText();
    // SetFormat, ParseDate and GetText.
    const std::u16string& FormatText(const DateFormat& format, std::u16string_view text);

    int32_t GetYear() const { return year_; }
    int32_t GetMonth() const { return month_; }
    int32_t GetDay() const { return day_; }

    static bool IsLeapYear(int32_t year);
    // 0 (Sunday) to 6 (Saturday); a year below 1 or a month outside 1 to 12 counts as 1.
    static int32_t Weekday(int32_t year, int32_t month, int32_t day);

    // Element codes of a custom layout (SetLayout): the builder writes the parts of a code in
    // this order, then the element's separator.
    static constexpr uint16_t kYearTwoPlaces = 0x1;
    static constexpr uint16_t kYearFourPlaces = 0x2;
    static constexpr uint16_t kEraLetterShowa = 0x3;  // "S" and the era year
    static constexpr uint16_t kEraLetterHeisei = 0x4;  // "H" and the era year
    static constexpr uint16_t kEraNameShowa = 0x5;    // "昭和" and the era year
    static constexpr uint16_t kEraNameHeisei = 0x6;   // "平成" and the era year
    static constexpr uint16_t kMonthTwoPlaces = 0x10;
    static constexpr uint16_t kMonthName = 0x20;      // January
    static constexpr uint16_t kMonthShort = 0x30;     // Jan
    static constexpr uint16_t kMonthShortPoint = 0x40;  // Jan.
    static constexpr uint16_t kDayTwoPlaces = 0x100;
    static constexpr uint16_t kDayOrdinal = 0x200;    // 1st, 22nd, 11th
    static constexpr uint16_t kWeekdayKanji = 0x1000;   // （土）
    static constexpr uint16_t kWeekdayShort = 0x2000;   // (Sat)
    static constexpr uint16_t kWeekdayName = 0x3000;    // Saturday
    // A layout of up to four elements in place of the format's.
    void SetLayout(std::initializer_list<Element> elements) { SetElements(elements); }

private:
    void Build();
    void WriteYear(uint16_t code);
    void WriteMonth(uint16_t code);
    void WriteDay(uint16_t code);
    void WriteWeekday(uint16_t code);

    int32_t year_ = 1;
    int32_t month_ = 1;
    int32_t day_ = 1;
    uint16_t format_ = 0;
    bool wideEraLetter_ = false;
    DateParseOrder parseOrder_ = DateParseOrder::kByFormat;
};

// The text of a date under a format.
std::u16string FormatDate(const DateFormat& format, int32_t year, int32_t month, int32_t day);

}  // namespace vlk
