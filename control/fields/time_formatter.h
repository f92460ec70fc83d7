#pragma once
// The time formatter: a time or a duration (set, or read from text) written in one of the time
// layouts of time fields, the time items of document-information fields and the time samples,
// with the digit writer of the numeral formatter (field_formatter.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "control/fields/field_formatter.h"

namespace vlk {

// The format of a time (the members of the current time field, 0-based).
struct TimeFormat {
    // The layout (s the separator): 0 hour s minute s second; 1 hour s minute; 2 minute s
    // second; 3 hour; 4 minute; 5 second (the last three with a word separator only). Another
    // value is a bad format: hour, minute and second, two places each, without separators.
    uint16_t Format = 0;
    // 0 ":", 1 ".", 2 "-", 3 the words 時 分 秒, higher types 時間 分 秒.
    uint16_t PunctualMarkType = 0;
    uint16_t PunctualMarkSize = 0;  // 1: full-width separators
    // 0 Arabic, blank fill; 1 Arabic, zero fill; 2 Arabic, no fill; 3 kanji digits; 4 kanji
    // with units.
    uint16_t NumeralType = 0;
    uint16_t NumeralSize = 0;  // 1: full-width Arabic digits
    uint16_t MaxDigit = 2;     // places of the first part of the layout; the others have two
};

class CTimeFormatter : public CFieldFormatter {
public:
    CTimeFormatter();

    void SetFormat(const TimeFormat& format);
    // Hours may exceed 23 (a duration).
    void SetTime(int32_t hour, int32_t minute, int32_t second);
    // Reads the hour, then (when text remains) the minute, then the second, each after the
    // blanks before it and up to the next digit; a value outside 0 to 999999 becomes 0.
    void ParseTime(std::u16string_view text);
    // Builds the text. A part below 0 is written as 0 in two places and sets kBadFormat (hour),
    // kMonthOrMinute (minute) or kSecond (second).
    const std::u16string& GetText();
    // SetFormat, ParseTime and GetText.
    const std::u16string& FormatText(const TimeFormat& format, std::u16string_view text);

    int32_t GetHour() const { return hour_; }
    int32_t GetMinute() const { return minute_; }
    int32_t GetSecond() const { return second_; }

    // Element codes of a custom layout (SetLayout): the builder writes the parts of a code in
    // this order, then the element's separator.
    static constexpr uint16_t kHour = 0x1;
    static constexpr uint16_t kHourOf12 = 0x2;    // hours above 11 less 12
    static constexpr uint16_t kMinute = 0x10;
    static constexpr uint16_t kSecond = 0x100;
    static constexpr uint16_t kAmPm = 0x1000;       // "AM" / "PM"
    static constexpr uint16_t kAmPmLower = 0x2000;  // "am" / "pm"
    static constexpr uint16_t kAmPmKanji = 0x3000;  // "午前" / "午後"
    // A layout of up to four elements in place of the format's; the format's first part keeps
    // its places.
    void SetLayout(std::initializer_list<Element> elements) { SetElements(elements); }

private:
    enum class Part : uint8_t { kNone, kHour, kMinute, kSecond };

    void Build();
    void WritePart(Part part, int32_t value);
    void WriteAmPm(uint16_t code);

    int32_t hour_ = 0;
    int32_t minute_ = 0;
    int32_t second_ = 0;
    Part leading_ = Part::kHour;
    int32_t maxDigit_ = 2;
};

// The text of a time under a format.
std::u16string FormatTime(const TimeFormat& format, int32_t hour, int32_t minute, int32_t second);

}  // namespace vlk
