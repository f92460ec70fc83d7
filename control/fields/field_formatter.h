#pragma once
// The base of the formatters that write numbers, dates and times as field text: the error word,
// the text being built, the element list and the digit writer with its glyph tables. The
// numeral, date and time formatters (numeral_formatter.h, date_formatter.h, time_formatter.h)
// derive from it; each is a small value object made on the stack for one text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace vlk {

// The bits of a formatter's error word. Errors never stop building: the text is built from the
// substitute values and the caller uses it as it is.
namespace format_error {
// A bad format, a missing decimal point, a year below 1 or an hour out of range.
inline constexpr uint16_t kBadFormat = 0x1;
// Too many digits, or a digit count out of range.
inline constexpr uint16_t kDigitCount = 0x2;
// A month out of range (or a year below 1 while writing the day), or a minute below 0.
inline constexpr uint16_t kMonthOrMinute = 0x10;
// A second below 0.
inline constexpr uint16_t kSecond = 0x100;
}  // namespace format_error

enum class DigitStyle : uint8_t {
    kArabic,  // 0 to 9, half- or full-width
    kKanji,   // 〇 一 二 三 ...
    kDaiji,   // 〇 壱 弐 参 ... (the formal numerals)
};

// What stands for a leading zero.
enum class DigitFill : uint8_t {
    kNone,      // left out
    kBlank,     // a blank
    kZero,      // a zero
    kAsterisk,  // an asterisk
};

enum class NegativeSign : uint8_t {
    kNone,      // negative numbers show no sign
    kTriangle,  // "△"
    kMinus,     // "-" or "－"
};

// How the digit writer writes a number.
struct DigitSettings {
    DigitStyle style = DigitStyle::kArabic;
    bool units = false;             // unit characters (十 百 千 万 ...) after the digits
    bool fullWidth = false;         // the full-width row of the Arabic digits
    bool comma = false;             // a comma before every third integer digit (not with units)
    bool fullWidthComma = false;    // "，" and "．" instead of "," and "."
    DigitFill fill = DigitFill::kNone;
    bool positiveSign = false;      // a plus sign before non-negative numbers
    bool fullWidthSymbols = false;  // full-width signs and symbols
    NegativeSign negativeSign = NegativeSign::kNone;
};

// The most integer (and the most decimal) digits a number keeps.
inline constexpr size_t kMaxNumberDigits = 30;
// The longest text a formatter builds; what would go beyond is left out.
inline constexpr size_t kMaxFormattedUnits = 255;

class CFieldFormatter {
public:
    // The most elements of a layout.
    static constexpr size_t kMaxElements = 4;

    // One element of a layout: what it writes (the code's meaning is the formatter's) and the
    // text written behind it.
    struct Element {
        uint16_t code = 0;
        std::u16string_view separator;
    };

    uint16_t GetError() const { return error_; }
    // The text as last built.
    const std::u16string& Text() const { return text_; }

    // Reads a number at the cursor: skips the blanks (U+0020, U+3000) in front of it, then
    // reads ASCII digits; 0 when ten or more digits were read. The cursor moves behind them.
    static int32_t ReadNumber(std::u16string_view& cursor);
    // Moves the cursor to the next ASCII digit, or to the end.
    static void SkipToDigit(std::u16string_view& cursor);

protected:
    CFieldFormatter() = default;
    ~CFieldFormatter() = default;
    CFieldFormatter(const CFieldFormatter&) = default;
    CFieldFormatter& operator=(const CFieldFormatter&) = default;

    void AddError(uint16_t bits) { error_ = static_cast<uint16_t>(error_ | bits); }
    void ClearError() { error_ = 0; }
    void ClearText() { text_.clear(); }
    // Appends to the text, up to kMaxFormattedUnits units.
    void Append(std::u16string_view part);

    // The layout: at most kMaxElements elements, in order (more are left out).
    void SetElements(std::initializer_list<Element> elements);
    std::span<const Element> Elements() const { return {elements_.data(), elementCount_}; }

    // Writes a number whose integer digits (values 0-9, most significant first; their count is
    // the number of places written) are given, with its sign, under the digit settings.
    void WriteDigits(std::span<const uint8_t> digits, bool negative);
    // Writes a non-negative value with exactly count places (its lowest count digits; at most
    // kMaxNumberDigits).
    void WriteNumber(uint64_t value, int32_t count);
    // The digit settings of dates and times by their numeral type: 0 Arabic with blank fill, 1
    // Arabic with zero fill, 2 Arabic without fill, 3 kanji digits, 4 kanji with units (another
    // type sets kBadFormat and counts as 2); numeralSize 1 is the full-width row of Arabic digits.
    void UseDateTimeNumerals(uint16_t numeralType, uint16_t numeralSize);
    // The glyph of a digit (0-9) in the digit settings.
    std::u16string_view DigitGlyph(uint8_t digit) const;
    // The comma or the decimal point in the comma size.
    std::u16string_view Comma() const;
    std::u16string_view DecimalPoint() const;

    DigitSettings digits_;

private:
    std::u16string_view FillGlyph() const;
    std::u16string_view UnitOfPosition(int32_t position) const;

    uint16_t error_ = 0;
    std::u16string text_;
    std::array<Element, kMaxElements> elements_{};
    size_t elementCount_ = 0;
};

}  // namespace vlk
