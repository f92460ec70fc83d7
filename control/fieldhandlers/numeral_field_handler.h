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

// The format members SetInfo writes, by mask bit (the shared ones are typed_info's).
inline constexpr uint32_t kFormatBit = 0x20;
inline constexpr uint32_t kNumeralTypeBit = 0x40;
inline constexpr uint32_t kCommaInsertionBit = 0x80;
inline constexpr uint32_t kCommaPeriodSizeBit = 0x100;
inline constexpr uint32_t kSymbolSizeBit = 0x200;
inline constexpr uint32_t kPositiveSignBit = 0x400;
inline constexpr uint32_t kNativeSignBit = 0x800;
inline constexpr uint32_t kZeroSuppressBit = 0x1000;
inline constexpr uint32_t kIntegerDigitBit = 0x2000;
inline constexpr uint32_t kDecimalDigitBit = 0x4000;
inline constexpr uint32_t kAllMembers = 0x7FFF;

// The data of a field of the settings holding the value of `digits` (a field's data, or empty
// for 0): its sign and its low-order integer digits and first decimals as the counts keep them.
std::vector<char16_t> Encode(const CNumeralFieldSettings& settings, std::span<const char16_t> digits);
// The value a field's data keeps as decimal text ("-" when negative, the integer digits without
// leading zeros, "." and the decimals when it keeps any); "0" for data too short to hold one.
std::u16string ValueText(std::span<const char16_t> data);
// The format, the merge switch and the merge item a field's data keeps; false for data too short
// to hold them.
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
    // The settings of the numeral field the position stands for, the format members as stored:
    // 1, else 0.
    [[nodiscard]] int32_t GetInfo(CNumeralFieldSettings& out);
    // Writes the members the mask selects (typed_info, the numeral_field bits) into the numeral
    // field the position stands for and shows its value in the format that results: a new
    // IntegerDigit keeps the value's low-order digits, a new DecimalDigit only the count;
    // InsertSpecification makes the result computed, or editable when it goes off. 1 when the
    // field changed, else 0.
    [[nodiscard]] int32_t SetInfo(const CNumeralFieldSettings& settings, uint32_t mask);
    // GetInfo and SetInfo with Format, NumeralType, CommaPeriodSize, SymbolSize and ZeroSuppress
    // counted from 1, as the objects at the caret show them: what GetInfoAtCaret gives,
    // SetInfoAtCaret with every mask bit stores back unchanged.
    [[nodiscard]] int32_t GetInfoAtCaret(CNumeralFieldSettings& out);
    [[nodiscard]] int32_t SetInfoAtCaret(const CNumeralFieldSettings& shown, uint32_t mask);

private:
    // The parts of a field of the settings over the data's value.
    static FieldParts PartsOf(const CNumeralFieldSettings& settings, std::span<const char16_t> digits);
    // The parts the field at start becomes.
    static FieldParts ChangedParts(CTextFieldAccess& fields, int32_t start, const CNumeralFieldSettings& settings);
};

}  // namespace vlk
