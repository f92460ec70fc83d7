#pragma once
// The numeral formatter: a number, given as a value or as decimal text, written in Arabic
// digits (half- or full-width), kanji digits, kanji numerals with units or formal numerals with
// units, with its sign, digit grouping, leading fill, decimal places and a currency or percent
// symbol. Numeral fields, their samples, page numbers (page_number_field.h) and the numbers of
// dates and times share its digit writer (field_formatter.h).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "control/fields/field_formatter.h"

namespace vlk {

// The format of a numeral (the members of the current numeral field, 0-based).
struct NumeralFormat {
    // 0 number; 1 number "円"; 2 "金" number "円"; 3 "一金" number "円也"; 4 yen sign, number,
    // asterisk; 5 dollar sign, number; 6 number, percent sign. Another value is a bad format:
    // the number alone in half-width Arabic digits.
    uint16_t Format = 0;
    // 0 Arabic half-width; 1 Arabic full-width; 2 kanji digits; 3 kanji with units; 4 formal
    // numerals with units.
    uint16_t NumeralType = 0;
    uint16_t CommaInsertion = 0;   // group the integer digits by three (not with units)
    uint16_t CommaPeriodSize = 0;  // 1: full-width comma and decimal point
    uint16_t SymbolSize = 0;       // 1: full-width signs and symbols
    uint16_t PositiveSign = 0;     // 1: a plus sign before non-negative numbers
    uint16_t NativeSign = 0;       // 0 none, 1 "△", 2 minus sign before negative numbers
    // Leading zeros: 0 blank fill, 1 zero fill, 2 asterisk fill, another value left out.
    uint16_t ZeroSuppress = 0;
    uint16_t IntegerDigit = 1;  // places of the integer part (0 to 30)
    uint16_t DecimalDigit = 0;  // decimal places written (0 to 30)
};

class CNumeralFormatter : public CFieldFormatter {
public:
    CNumeralFormatter();

    // Starts over (Reset) and takes the format. A Format outside 0 to 6 sets
    // format_error::kBadFormat and leaves the formatter reset; an IntegerDigit above 30 sets
    // kDigitCount and counts as 30, a DecimalDigit above 30 sets kBadFormat and kDigitCount
    // and counts as 30.
    void SetFormat(const NumeralFormat& format);
    // Half-width Arabic digits, no sign, fill or grouping; the number alone, zero, with one
    // integer place and no decimals.
    void Reset();
    // The value's integer part, with as many places as it has digits (at most 30: larger values
    // keep their lowest 30 digits and set kDigitCount; a value that is not finite counts as 0
    // and sets kDigitCount). No decimals.
    void SetValue(double value);
    // Reads "+" or "-", digits (ASCII or full-width), then "." and decimal digits. The integer
    // digits fill the integer places from the right (digits beyond them on the left are
    // dropped); more than 29 set kDigitCount and end the reading. No "." after the digits sets
    // kBadFormat; 30 decimal digits set kBadFormat and kDigitCount.
    void ParseNumber(std::u16string_view text);
    // Builds the text from the format and the number.
    const std::u16string& GetText();
    // SetFormat, ParseNumber and GetText.
    const std::u16string& FormatText(const NumeralFormat& format, std::u16string_view text);

private:
    void Build();

    bool negative_ = false;
    int32_t integerCount_ = 1;
    int32_t decimalCount_ = 0;
    std::array<uint8_t, kMaxNumberDigits> integerDigits_{};
    std::array<uint8_t, kMaxNumberDigits> decimalDigits_{};
};

// The text of a number written as decimal text under a format.
std::u16string FormatNumeral(const NumeralFormat& format, std::u16string_view number);

}  // namespace vlk
