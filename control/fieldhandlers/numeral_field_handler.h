#pragma once
// The handler of numeral fields (kind 50): a number kept as digits in the field's data and shown
// with number formatting. Its data (24 units): 0 bit 0 InsertSpecification; 1 InsertItem when
// InsertSpecification is on, else 0xFFFF; 3 the settings word (bits 0-3 Format, 4-6 NumeralType,
// 7 SymbolSize, 8-9 ZeroSuppress, 10 CommaInsertion, 11 CommaPeriodSize, 12 PositiveSign, 13-14
// NativeSign); 4 the digit counts (bits 0-3 IntegerDigit, 4-7 DecimalDigit); 5 the sign (not 0:
// negative); 6-18 the integer digits, most significant first; 19-23 the decimal digits.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/fieldhandlers/value_field_data.h"
#include "control/fieldhandlers/value_field_handler.h"

namespace vlk {

namespace numeral_field {
inline constexpr uint16_t kKind = 50;
inline constexpr size_t kDataUnits = 24;
inline constexpr size_t kIntegerUnits = 13;
inline constexpr size_t kDecimalUnits = 5;
inline constexpr uint32_t kEditableAttributes = 0x88060F;
inline constexpr uint32_t kComputedAttributes = 0x98040F;

// The data of a field of the settings holding the value of `digits` (a field's data, or empty
// for 0): its sign and its low-order integer digits and first decimals as the counts keep them.
std::vector<char16_t> Encode(const CNumeralFieldSettings& settings, std::span<const char16_t> digits);
// The value a field's data keeps as decimal text ("-" when negative, the integer digits without
// leading zeros, "." and the decimals when it keeps any); "0" for data too short to hold one.
std::u16string ValueText(std::span<const char16_t> data);
// The format and the merge switch a field's data keeps; false for data too short to hold them.
[[nodiscard]] bool DecodeSettings(std::span<const char16_t> data, CNumeralFieldSettings& settings);
// The data holding a number text ("-", digits, "." and decimals, as a calculation writes it) in
// every digit the data has room for, which Encode then cuts to a field's counts; false for a
// text that is no such number or has more integer digits than the data holds.
[[nodiscard]] bool DigitsOfNumber(std::u16string_view number, std::vector<char16_t>& digits);
}  // namespace numeral_field

class CNumeralFieldHandler final : public CValueFieldHandler {
public:
    CNumeralFieldHandler(CEditPublic& edit, const CTextPos& position)
        : CValueFieldHandler(edit, position, numeral_field::kKind, nullptr) {}

    // The typed field the position stands for becomes a numeral field with the settings: a
    // numeral field keeps its value (as the new digit counts keep it) unless it or the settings
    // take a merge item; any other becomes 0. 1 when a field changed.
    [[nodiscard]] int32_t Change(const CNumeralFieldSettings& settings);
    // The range forms over [position, end): a new field holds 0.
    [[nodiscard]] int32_t SetOverSpan(const CNumeralFieldSettings& settings, int32_t end);
    [[nodiscard]] int32_t ChangeInSpan(const CNumeralFieldSettings& settings, int32_t end);
    // The numeral field at the position takes the number (see numeral_field::DigitsOfNumber) as
    // its value, kept in its format and shown; a field whose value comes from a merge item
    // keeps it. 1 when it took it, else 0 with nothing changed.
    [[nodiscard]] int32_t SetValue(std::u16string_view number);

private:
    // The parts of a field of the settings over the data's value.
    static FieldParts PartsOf(const CNumeralFieldSettings& settings, std::span<const char16_t> digits);
    // The parts the field at start becomes.
    static FieldParts ChangedParts(CTextFieldAccess& fields, int32_t start, const CNumeralFieldSettings& settings);
};

}  // namespace vlk
