/*
 * Writes hours, minutes and seconds as text. The format becomes a row of elements, each a part
 * code with the separator that follows it, and Build walks that row to write the stored time.
 * Setting a format leaves the stored time alone, so the two can come in either order. SetTime
 * checks nothing: a negative part is flagged only while the text is built, so the error flags are
 * complete after GetText, not before.
 */
#include "control/fields/time_formatter.h"

#include <array>

namespace vlk {
namespace {

// The separators of the punctuation types 0 to 2, half- and full-width.
constexpr std::array<std::u16string_view, 6> kTimeSeparators = {u":", u"：", u".", u"．", u"-", u"－"};
constexpr uint16_t kTimeWordSeparators = 3;

constexpr int32_t kMaxParsedValue = 999999;
constexpr int32_t kHoursPerDay = 24;
constexpr int32_t kNoon = 12;

}  // namespace

CTimeFormatter::CTimeFormatter() {
    SetFormat(TimeFormat{});
}

void CTimeFormatter::SetFormat(const TimeFormat& format) {
    ClearError();
    UseDateTimeNumerals(format.NumeralType, format.NumeralSize);
    maxDigit_ = format.MaxDigit;
    const bool words = format.PunctualMarkType >= kTimeWordSeparators;
    const std::u16string_view hourWord = format.PunctualMarkType > kTimeWordSeparators ? u"時間" : u"時";
    // Half- and full-width forms sit in pairs: type 1 in full width gives 1 * 2 + 1 = 3, "．". Word
    // types come out at 6 or more, past the table, and take no entry.
    const size_t index = static_cast<size_t>(format.PunctualMarkType) * 2 + (format.PunctualMarkSize != 0 ? 1 : 0);
    const std::u16string_view s = words || index >= kTimeSeparators.size() ? std::u16string_view{} : kTimeSeparators[index];
    const std::u16string_view h = words ? hourWord : s;
    const std::u16string_view m = words ? u"分" : s;
    // Punctuation goes between parts but words follow each one, so the last part has a separator
    // only with words: "12:34" but "12時34分".
    const std::u16string_view lastM = words ? u"分" : u"";
    const std::u16string_view lastS = words ? u"秒" : u"";
    switch (format.Format) {
        case 0: SetElements({{kHour, h}, {kMinute, m}, {kSecond, lastS}}); leading_ = Part::kHour; break;
        case 1: SetElements({{kHour, h}, {kMinute, lastM}}); leading_ = Part::kHour; break;
        case 2: SetElements({{kMinute, m}, {kSecond, lastS}}); leading_ = Part::kMinute; break;
        case 3: SetElements({{kHour, words ? hourWord : u""}}); leading_ = Part::kHour; break;
        case 4: SetElements({{kMinute, lastM}}); leading_ = Part::kMinute; break;
        case 5: SetElements({{kSecond, lastS}}); leading_ = Part::kSecond; break;
        default:
            // The text can still be built, with all three parts run together; as no part is
            // leading, maxDigit_ is not used.
            AddError(format_error::kBadFormat);
            SetElements({{kHour, {}}, {kMinute, {}}, {kSecond, {}}});
            leading_ = Part::kNone;
            break;
    }
}

void CTimeFormatter::SetTime(int32_t hour, int32_t minute, int32_t second) {
    hour_ = hour;
    minute_ = minute;
    second_ = second;
}

void CTimeFormatter::ParseTime(std::u16string_view text) {
    int32_t values[3] = {};
    for (int32_t& value : values) {
        if (text.empty()) break;
        value = ReadNumber(text);
        SkipToDigit(text);
        // Too large a value is dropped to 0, not capped: 1000000 counts as 0.
        if (value > kMaxParsedValue) value = 0;
    }
    SetTime(values[0], values[1], values[2]);
}

void CTimeFormatter::WritePart(Part part, int32_t value) {
    // A negative part is caught here, before the unsigned cast below would turn it into a huge
    // number.
    if (value < 0) {
        AddError(part == Part::kHour     ? format_error::kBadFormat
                 : part == Part::kMinute ? format_error::kMonthOrMinute
                                         : format_error::kSecond);
        WriteNumber(0, 2);
        return;
    }
    WriteNumber(static_cast<uint64_t>(value), part == leading_ ? maxDigit_ : 2);
}

void CTimeFormatter::WriteAmPm(uint16_t code) {
    // An hour outside 0 to 23 sets kBadFormat and is written as morning; 12 counts as afternoon, 0
    // as morning.
    const bool valid = hour_ >= 0 && hour_ < kHoursPerDay;
    if (!valid) AddError(format_error::kBadFormat);
    const bool afternoon = valid && hour_ >= kNoon;
    if (code == kAmPm) Append(afternoon ? u"PM" : u"AM");
    if (code == kAmPmLower) Append(afternoon ? u"pm" : u"am");
    if (code == kAmPmKanji) Append(afternoon ? u"午後" : u"午前");
}

void CTimeFormatter::Build() {
    ClearText();
    for (const Element& element : Elements()) {
        // Each part has its own four bits of the code. Within one element the order is hour,
        // minute, second, AM/PM, then the separator.
        const uint16_t hour = element.code & 0xF;
        if (hour == kHour) WritePart(Part::kHour, hour_);
        // Noon becomes 0, not 12, and 13 becomes 1.
        if (hour == kHourOf12) WritePart(Part::kHour, hour_ >= kNoon ? hour_ - kNoon : hour_);
        if ((element.code & 0xF0) == kMinute) WritePart(Part::kMinute, minute_);
        if ((element.code & 0xF00) == kSecond) WritePart(Part::kSecond, second_);
        if (const uint16_t amPm = element.code & 0xF000; amPm != 0) WriteAmPm(amPm);
        Append(element.separator);
    }
}

const std::u16string& CTimeFormatter::GetText() {
    Build();
    return Text();
}

const std::u16string& CTimeFormatter::FormatText(const TimeFormat& format, std::u16string_view text) {
    SetFormat(format);
    ParseTime(text);
    return GetText();
}

std::u16string FormatTime(const TimeFormat& format, int32_t hour, int32_t minute, int32_t second) {
    CTimeFormatter formatter;
    formatter.SetFormat(format);
    formatter.SetTime(hour, minute, second);
    return formatter.GetText();
}

}  // namespace vlk
