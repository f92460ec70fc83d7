/*
 * Turns a year, month and day into text under one of nine layouts. SetFormat translates the format
 * into a list of elements, each a code and a separator; Build walks that list and has the Write
 * methods append the digits or names each code asks for. SetDate keeps its values unchecked and
 * ParseDate replaces bad ones by 0, so the final range checks happen while writing. SetFormat
 * clears the error state and has to come before ParseDate, which picks its reading order by the
 * layout.
 */
#include "control/fields/date_formatter.h"

#include <array>

namespace vlk {
namespace {

// The separators by punctuation type x 2 + size; type 3 (年 月 日) writes words instead.
constexpr std::array<std::u16string_view, 15> kSeparators = {
    u"/", u"／", u".", u"．", u"-", u"－", u"年", u"月", u"日", u" ", u"　", u",", u"，", u", ", u"， "};
// In the table this type would fall on 年 or 月 (indices 6 and 7) for all parts alike, so SetFormat
// gives each part its own word instead.
constexpr uint16_t kWordSeparators = 3;

constexpr std::array<std::u16string_view, 12> kMonthNameTexts = {
    u"January", u"February", u"March",     u"April",   u"May",      u"June",
    u"July",    u"August",   u"September", u"October", u"November", u"December"};
constexpr std::array<std::u16string_view, 12> kMonthShortTexts = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                             u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr std::array<std::u16string_view, 12> kMonthShortPointTexts = {u"Jan.", u"Feb.", u"Mar.", u"Apr.", u"May.", u"Jun.",
                                                                  u"Jul.", u"Aug.", u"Sep.", u"Oct.", u"Nov.", u"Dec."};
constexpr std::array<std::u16string_view, 7> kWeekdayKanjiTexts = {u"（日）", u"（月）", u"（火）", u"（水）",
                                                              u"（木）", u"（金）", u"（土）"};
constexpr std::array<std::u16string_view, 7> kWeekdayShortTexts = {u"(Sun)", u"(Mon)", u"(Tue)", u"(Wed)",
                                                               u"(Thu)", u"(Fri)", u"(Sat)"};
constexpr std::array<std::u16string_view, 7> kWeekdayNameTexts = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                               u"Thursday", u"Friday", u"Saturday"};
// February stands with its common-year length; MonthLength adds the leap day.
constexpr std::array<int32_t, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The eras: the year before each one's first year.
constexpr int32_t kShowaBase = 1925;
constexpr int32_t kHeiseiBase = 1988;

// The layouts 4 to 8 write English month names and take no separators of the format.
constexpr uint16_t kFirstEnglishFormat = 4;
constexpr uint16_t kLastFormat = 8;
// Without fill a one-digit day leaves no gap: "January 5", not a padded 5.
constexpr uint16_t kEnglishNumeralType = 2;

// waRekiType matters only for the two era types; a yearType above 3 falls back to two places, as 0
// does.
uint16_t YearCode(uint16_t yearType, uint16_t waRekiType) {
    switch (yearType) {
        case 1: return CDateFormatter::kYearFourPlaces;
        case 2: return waRekiType != 0 ? CDateFormatter::kEraLetterHeisei : CDateFormatter::kEraLetterShowa;
        case 3: return waRekiType != 0 ? CDateFormatter::kEraNameHeisei : CDateFormatter::kEraNameShowa;
        default: return CDateFormatter::kYearTwoPlaces;
    }
}

uint16_t MonthCode(uint16_t monthType) {
    switch (monthType) {
        case 1: return CDateFormatter::kMonthShort;
        case 2: return CDateFormatter::kMonthShortPoint;
        default: return CDateFormatter::kMonthName;
    }
}

bool IsMonth(int32_t month) {
    return month >= 1 && month <= 12;
}

// The month must be 1 to 12, since it indexes the table unchecked; WriteDay replaces a bad one
// before calling.
int32_t MonthLength(int32_t year, int32_t month) {
    return month == 2 && CDateFormatter::IsLeapYear(year) ? 29 : kMonthLengths[static_cast<size_t>(month - 1)];
}

std::u16string_view OrdinalSuffix(int32_t day) {
    // The teens come first, or 11, 12 and 13 would get st, nd and rd; 21 passes on and gets st.
    // Day 0, written for a bad day, ends in th.
    if (day % 100 >= 10 && day % 100 <= 19) return u"th";
    switch (day % 10) {
        case 1: return u"st";
        case 2: return u"nd";
        case 3: return u"rd";
        default: return u"th";
    }
}

}  // namespace

// Sets up elements and numerals, so that GetText works before the caller has given a format.
CDateFormatter::CDateFormatter() {
    SetFormat(DateFormat{});
}

bool CDateFormatter::IsLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t CDateFormatter::Weekday(int32_t year, int32_t month, int32_t day) {
    int64_t y = year < 1 ? 1 : year;
    int64_t m = IsMonth(month) ? month : 1;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. For 1 January 2024, y is 2023 and m is 13: 2023 + 5 + 35 +
    // 505 + 1 - 20 = 2549, and 2549 % 7 = 1, a Monday.
    if (m < 3) {
        --y;
        m += 12;
    }
    const int64_t w = (y + y / 400 + (13 * m + 8) / 5 + y / 4 + day - y / 100) % 7;
    // The day is not checked, and % keeps the sign of the sum, so a far negative day still has to
    // be brought into 0 to 6.
    return static_cast<int32_t>(w < 0 ? w + 7 : w);
}

void CDateFormatter::SetFormat(const DateFormat& format) {
    ClearError();
    // ParseDate chooses its reading order by this number.
    format_ = format.Format;
    DateFormat used = format;
    if (format.Format >= kFirstEnglishFormat && format.Format <= kLastFormat) {
        used.PunctualMarkType = 0;
        used.PunctualMarkSize = 0;
        used.NumeralSize = 0;
        used.NumeralType = kEnglishNumeralType;
    }
    UseDateTimeNumerals(used.NumeralType, used.NumeralSize);
    wideEraLetter_ = used.PunctualMarkSize != 0;
    const bool words = used.PunctualMarkType == kWordSeparators;
    // Type 1 with a size gives index 3, "．". An index beyond the table, such as 15 for type 7 with
    // a size, gives an empty separator.
    const size_t index = static_cast<size_t>(used.PunctualMarkType) * 2 + (used.PunctualMarkSize != 0 ? 1 : 0);
    const std::u16string_view s = index < kSeparators.size() ? kSeparators[index] : std::u16string_view{};
    const uint16_t y = YearCode(used.YearType, used.WaRekiType);
    const uint16_t m = MonthCode(used.MonthType);
    // The abbreviation with its point takes no comma behind it: the year follows it directly,
    // or after a space when the day stands before the month.
    const bool pointed = m == kMonthShortPoint;
    switch (format.Format) {
        // In layouts 0 to 3 the last part has no separator behind it, but under the word type its
        // word still closes the text.
        case 0: SetElements({{y, words ? u"年" : s}, {kMonthTwoPlaces, words ? u"月" : s}, {kDayTwoPlaces, words ? u"日" : u""}}); break;
        case 1: SetElements({{y, words ? u"年" : s}, {kMonthTwoPlaces, words ? u"月" : u""}}); break;
        case 2: SetElements({{kMonthTwoPlaces, words ? u"月" : s}, {kDayTwoPlaces, words ? u"日" : u""}}); break;
        case 3: SetElements({{kMonthTwoPlaces, words ? u"月" : s}, {kDayTwoPlaces, words ? u"日" : s}, {y, words ? u"年" : u""}}); break;
        // From here on the year has four places whatever YearType says. 5 January 2024 becomes
        // "January 5,2024" with the full month name.
        case 4: SetElements({{m, u" "}, {kDayTwoPlaces, u","}, {kYearFourPlaces, {}}}); break;
        case 5: SetElements({{m, pointed ? u"" : u","}, {kYearFourPlaces, {}}}); break;
        case 6: SetElements({{m, u" "}, {kDayTwoPlaces, {}}}); break;
        case 7: SetElements({{kDayOrdinal, u" "}, {m, pointed ? u" " : u","}, {kYearFourPlaces, {}}}); break;
        case kLastFormat: SetElements({{kDayOrdinal, u" "}, {m, {}}}); break;
        default:
            // The error is only recorded; the elements set next still let GetText write the date.
            AddError(format_error::kBadFormat);
            SetElements({{kYearFourPlaces, {}}, {kMonthTwoPlaces, {}}, {kDayTwoPlaces, {}}});
            break;
    }
}

void CDateFormatter::SetDate(int32_t year, int32_t month, int32_t day) {
    year_ = year;
    month_ = month;
    day_ = day;
}

void CDateFormatter::ParseDate(std::u16string_view text) {
    int32_t numbers[3] = {};
    for (int32_t& number : numbers) {
        // The number is read and the text then advanced to the next digit, so any separators will
        // do: "2024/5/31" and "2024年5月31日" both give 2024, 5 and 31.
        number = ReadNumber(text);
        SkipToDigit(text);
    }
    // Layouts 2, 6 and 8 write no year, so month and day are the first two numbers and a year is
    // looked for in the third place.
    const bool monthFirst = parseOrder_ == DateParseOrder::kByFormat && (format_ == 2 || format_ == 6 || format_ == 8);
    const int32_t year = monthFirst ? numbers[2] : numbers[0];
    const int32_t month = monthFirst ? numbers[0] : numbers[1];
    const int32_t day = monthFirst ? numbers[1] : numbers[2];
    year_ = year >= 0 && year <= 9999 ? year : 0;
    month_ = IsMonth(month) ? month : 0;
    // The month's own length is not considered here: 31 April is kept, and WriteDay later writes
    // its day as 0.
    day_ = day >= 1 && day <= 31 ? day : 0;
}

void CDateFormatter::WriteYear(uint16_t code) {
    int32_t year = year_;
    if (year < 1) {
        AddError(format_error::kBadFormat);
        year = 0;
    }
    // 1989 on the base 1988 gives era year 1. A year not after the base has no era year and shows
    // its last two digits: 1988 gives 88.
    const auto eraYear = [year](int32_t base) { return static_cast<uint64_t>(year > base ? year - base : year % 100); };
    switch (code) {
        case kYearTwoPlaces: WriteNumber(static_cast<uint64_t>(year % 100), 2); break;
        case kYearFourPlaces: WriteNumber(static_cast<uint64_t>(year), 4); break;
        case kEraLetterShowa:
            Append(wideEraLetter_ ? u"Ｓ" : u"S");
            WriteNumber(eraYear(kShowaBase), 2);
            break;
        case kEraLetterHeisei:
            Append(wideEraLetter_ ? u"Ｈ" : u"H");
            WriteNumber(eraYear(kHeiseiBase), 2);
            break;
        case kEraNameShowa:
            Append(u"昭和");
            WriteNumber(eraYear(kShowaBase), 2);
            break;
        case kEraNameHeisei:
            Append(u"平成");
            WriteNumber(eraYear(kHeiseiBase), 2);
            break;
        default: break;
    }
}

void CDateFormatter::WriteMonth(uint16_t code) {
    const bool valid = IsMonth(month_);
    if (code == kMonthTwoPlaces) {
        if (!valid) AddError(format_error::kMonthOrMinute);
        WriteNumber(valid ? static_cast<uint64_t>(month_) : 0, 2);
        return;
    }
    // A name has no form for a bad month, and the index below would leave the table.
    if (!valid) return;
    const size_t index = static_cast<size_t>(month_ - 1);
    if (code == kMonthName) Append(kMonthNameTexts[index]);
    if (code == kMonthShort) Append(kMonthShortTexts[index]);
    if (code == kMonthShortPoint) Append(kMonthShortPointTexts[index]);
}

void CDateFormatter::WriteDay(uint16_t code) {
    int32_t year = year_;
    int32_t month = month_;
    if (year < 1) {
        AddError(format_error::kMonthOrMinute);
        year = 1;
    }
    if (!IsMonth(month)) {
        AddError(format_error::kMonthOrMinute);
        month = 1;
    }
    const int32_t day = day_ >= 1 && day_ <= MonthLength(year, month) ? day_ : 0;
    if (code != kDayTwoPlaces && code != kDayOrdinal) return;
    WriteNumber(static_cast<uint64_t>(day), 2);
    if (code == kDayOrdinal) Append(OrdinalSuffix(day));
}

void CDateFormatter::WriteWeekday(uint16_t code) {
    // The result is 0 to 6, so it fits the name tables even for a bad date. A day beyond the month
    // runs on into the next: 31 April gets the weekday of 1 May.
    const size_t weekday = static_cast<size_t>(Weekday(year_, month_, day_));
    if (code == kWeekdayKanji) Append(kWeekdayKanjiTexts[weekday]);
    if (code == kWeekdayShort) Append(kWeekdayShortTexts[weekday]);
    if (code == kWeekdayName) Append(kWeekdayNameTexts[weekday]);
}

void CDateFormatter::Build() {
    ClearText();
    for (const Element& element : Elements()) {
        // Each part has its own four bits, and the mask leaves them in place so that they compare
        // directly with the code constants. One element can hold several parts: 0x111 writes year,
        // month and day with nothing between them, then the separator.
        if (const uint16_t year = element.code & 0xF; year != 0) WriteYear(year);
        if (const uint16_t month = element.code & 0xF0; month != 0) WriteMonth(month);
        if (const uint16_t day = element.code & 0xF00; day != 0) WriteDay(day);
        if (const uint16_t weekday = element.code & 0xF000; weekday != 0) WriteWeekday(weekday);
        Append(element.separator);
    }
}

const std::u16string& CDateFormatter::GetText() {
    // Built anew on each call, so a changed date or format shows up; text from an earlier call's
    // reference changes with it.
    Build();
    return Text();
}

const std::u16string& CDateFormatter::FormatText(const DateFormat& format, std::u16string_view text) {
    SetFormat(format);
    ParseDate(text);
    return GetText();
}

std::u16string FormatDate(const DateFormat& format, int32_t year, int32_t month, int32_t day) {
    CDateFormatter formatter;
    formatter.SetFormat(format);
    formatter.SetDate(year, month, day);
    // Returned as a copy, since the formatter and its text end with this function.
    return formatter.GetText();
}

}  // namespace vlk
