// Numeral fields: their data, their result, and the handler's range and position forms.

#include "control/fieldhandlers/numeral_field_handler.h"

#include <algorithm>
#include <new>

#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_text.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace numeral_field {

namespace {

// Keeps a numeral field's number as separate digit units in its data block, next to the packed
// format, and derives the shown text from that block. The block holds the format word in unit 3,
// the digit counts in unit 4, the sign in unit 5, then the integer digits and the decimals. Every
// path that builds a field goes through PartsOf, which encodes the block first and formats the
// result from it, so data and text agree. Changes of format pass the old block in as the digits;
// SetValue passes one parsed from text.
constexpr size_t kSignUnit = 5;
constexpr size_t kFirstIntegerUnit = 6;
constexpr size_t kFirstDecimalUnit = kFirstIntegerUnit + kIntegerUnits;

// Packs eight members into one word, each masked to its width so that an oversized value cannot
// spill into its neighbour. Format 2, NumeralType 1, ZeroSuppress 1 and CommaInsertion 1 give 2 +
// 16 + 256 + 1024 = 1298. DecodeSettings unpacks with the same shifts, so the two must change
// together.
char16_t SettingsWord(const NumeralFormat& format) {
    return static_cast<char16_t>((format.Format & 0xF) | (format.NumeralType & 0x7) << 4 |
                                 (format.SymbolSize & 0x1) << 7 | (format.ZeroSuppress & 0x3) << 8 |
                                 (format.CommaInsertion != 0 ? 1 : 0) << 10 | (format.CommaPeriodSize & 0x1) << 11 |
                                 (format.PositiveSign != 0 ? 1 : 0) << 12 | (format.NativeSign & 0x3) << 13);
}

// The stored count can reach 15, so it is capped at the room the block has; a damaged count then
// cannot lead a loop past the integer digits.
size_t IntegerCount(std::span<const char16_t> data) { return std::min<size_t>(data[4] & 0xF, kIntegerUnits); }
size_t DecimalCount(std::span<const char16_t> data) { return std::min<size_t>((data[4] >> 4) & 0xF, kDecimalUnits); }
// A digit unit as a digit: damaged data reads as 0.
char16_t Digit(char16_t unit) { return unit <= 9 ? unit : 0; }

}  // namespace

// The digits argument is a whole data block in this same layout, not a plain list of digits. A
// shorter one, such as the empty span, yields a block with the value zero.
std::vector<char16_t> Encode(const CNumeralFieldSettings& settings, std::span<const char16_t> digits) {
    std::vector<char16_t> data(kDataUnits, 0);
    value_field::EncodeMerge(data, settings);
    data[3] = SettingsWord(settings.Format);
    const size_t integers = std::min<size_t>(settings.Format.IntegerDigit, kIntegerUnits);
    const size_t decimals = std::min<size_t>(settings.Format.DecimalDigit, kDecimalUnits);
    // Integer count in the low four bits, decimal count in the next four: 6 and 2 give 6 + 32 =
    // 38.
    data[4] = static_cast<char16_t>(integers | decimals << 4);
    if (digits.size() < kDataUnits) return data;
    // The value keeps its low-order integer digits and its stored decimals.
    data[kSignUnit] = digits[kSignUnit] != 0 ? 1 : 0;
    const size_t oldIntegers = IntegerCount(digits);
    // Copies from the last digit backwards, so units stay aligned when the count changes. Going
    // from five places to three turns 12345 into 345, and going back gives 00345: the dropped high
    // digits are gone for good.
    for (size_t k = 0; k < integers && k < oldIntegers; ++k) {
        data[kFirstIntegerUnit + integers - 1 - k] = Digit(digits[kFirstIntegerUnit + oldIntegers - 1 - k]);
    }
    // All decimals are copied whatever the new count is. Unlike integer digits, they survive a
    // smaller count and show again when it grows.
    for (size_t k = 0; k < kDecimalUnits; ++k) data[kFirstDecimalUnit + k] = Digit(digits[kFirstDecimalUnit + k]);
    return data;
}

// Builds plain text from the block, before any formatting. Integer digits 0, 0, 4, 2 with two
// decimals 5 and 0 give 42.50.
std::u16string ValueText(std::span<const char16_t> data) {
    if (data.size() < kDataUnits) return u"0";
    std::u16string integer;
    for (size_t k = 0; k < IntegerCount(data); ++k) {
        const char16_t digit = Digit(data[kFirstIntegerUnit + k]);
        // Only zeros before the first other digit are skipped; once the text has a digit, zeros
        // are kept, so 0, 4, 0, 2 gives 402.
        if (integer.empty() && digit == 0) continue;
        integer.push_back(static_cast<char16_t>(u'0' + digit));
    }
    std::u16string text = data[kSignUnit] != 0 ? u"-" : u"";
    // When every integer digit is zero, one 0 still stands before the point, as in 0.50.
    text += integer.empty() ? u"0" : integer;
    if (const size_t decimals = DecimalCount(data); decimals > 0) {
        text.push_back(u'.');
        for (size_t k = 0; k < decimals; ++k) text.push_back(static_cast<char16_t>(u'0' + Digit(data[kFirstDecimalUnit + k])));
    }
    return text;
}

bool DecodeSettings(std::span<const char16_t> data, CNumeralFieldSettings& settings) {
    // The size check comes first because the units below are read by fixed index.
    if (data.size() < kDataUnits || !value_field::DecodeMerge(data, settings)) return false;
    const char16_t word = data[3];
    NumeralFormat& format = settings.Format;
    format.Format = word & 0xF;
    format.NumeralType = (word >> 4) & 0x7;
    format.SymbolSize = (word >> 7) & 0x1;
    format.ZeroSuppress = (word >> 8) & 0x3;
    format.CommaInsertion = (word >> 10) & 0x1;
    format.CommaPeriodSize = (word >> 11) & 0x1;
    format.PositiveSign = (word >> 12) & 0x1;
    format.NativeSign = (word >> 13) & 0x3;
    // The counts come out already capped, so encoding these settings again uses the same counts.
    format.IntegerDigit = static_cast<uint16_t>(IntegerCount(data));
    format.DecimalDigit = static_cast<uint16_t>(DecimalCount(data));
    return true;
}

// Parses plain decimal text into a block with the largest counts, from which Encode then takes
// what the field has room for. "-12.5" sets the sign, puts 1 and 2 in the last two integer units
// and 5 in the first decimal unit. At least one digit must stand before the point: "5." is
// accepted, while ".5", "+5" and "1,000" are refused.
bool DigitsOfNumber(std::u16string_view number, std::vector<char16_t>& digits) {
    digits.assign(kDataUnits, 0);
    // Encode reads these counts to find the last integer digit, so they must match the
    // right-aligned filling below.
    digits[4] = static_cast<char16_t>(kIntegerUnits | kDecimalUnits << 4);
    if (number.starts_with(u'-')) {
        digits[kSignUnit] = 1;
        number.remove_prefix(1);
    }
    // Without a point the search gives npos; taking the smaller of that and the length makes the
    // whole text the integer part.
    const size_t point = std::min(number.find(u'.'), number.size());
    const std::u16string_view integer = number.substr(0, point);
    const std::u16string_view decimals = point < number.size() ? number.substr(point + 1) : std::u16string_view{};
    auto isDigit = [](char16_t unit) { return unit >= u'0' && unit <= u'9'; };
    if (integer.empty() || integer.size() > kIntegerUnits || !std::all_of(integer.begin(), integer.end(), isDigit) ||
        !std::all_of(decimals.begin(), decimals.end(), isDigit))
        return false;
    // Right-aligned, with the units in front left at zero, so that the last digit always lies in
    // the last integer unit.
    for (size_t k = 0; k < integer.size(); ++k)
        digits[kFirstIntegerUnit + kIntegerUnits - integer.size() + k] = static_cast<char16_t>(integer[k] - u'0');
    // Decimals beyond the block's room are dropped without rounding, whereas too many integer
    // digits are refused above.
    for (size_t k = 0; k < decimals.size() && k < kDecimalUnits; ++k)
        digits[kFirstDecimalUnit + k] = static_cast<char16_t>(decimals[k] - u'0');
    return true;
}

}  // namespace numeral_field

CValueFieldHandler::FieldParts CNumeralFieldHandler::PartsOf(const CNumeralFieldSettings& settings,
                                                             std::span<const char16_t> digits) {
    FieldParts parts;
    parts.data = numeral_field::Encode(settings, digits);
    parts.attributes =
        settings.InsertSpecification ? numeral_field::kComputedAttributes : numeral_field::kEditableAttributes;
    parts.align = AlignParamValue(settings.Assignment, settings.Position);
    // The text is made from the encoded block, not from the digits passed in, so it shows the
    // number after cutting to the new counts.
    parts.result = FormatNumeral(settings.Format, numeral_field::ValueText(parts.data));
    if (settings.InsertSpecification) parts.result = WrapInPercent(parts.result);
    parts.code = settings.KeyWord;
    return parts;
}

// Decides whether the old number survives a change of settings. It does only for a field that is
// already a numeral, gets an editable result, and has a full block whose unit 0 has its lowest bit
// clear; otherwise the number starts from zero.
CValueFieldHandler::FieldParts CNumeralFieldHandler::ChangedParts(CTextFieldAccess& fields, int32_t start,
                                                                  const CNumeralFieldSettings& settings) {
    std::vector<char16_t> data;
    // The order of the tests matters: the data must be read and long enough before its first unit
    // is looked at.
    const bool keepsValue = fields.GetFieldKind(start) == numeral_field::kKind && !settings.InsertSpecification &&
                            ReadData(fields, start, data) && data.size() >= numeral_field::kDataUnits &&
                            (data[0] & 1) == 0;
    if (!keepsValue) data.clear();
    return PartsOf(settings, data);
}

int32_t CNumeralFieldHandler::Change(const CNumeralFieldSettings& settings) {
    try {
        const int32_t start = TypedFieldAtTarget();
        if (start < 0) return 0;
        // The new parts are worked out from the field as it stands, before the rewrite replaces
        // the data they are taken from.
        return RewriteField(start, ChangedParts(*FieldsOf(*GetCursor()), start, settings));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CNumeralFieldHandler::SetOverSpan(const CNumeralFieldSettings& settings, int32_t end) {
    try {
        // No digits are passed, so the field that replaces the span starts with the value zero,
        // not with a number found in the span.
        return ReplaceSpanByParts(PartsOf(settings, {}), end);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CNumeralFieldHandler::ChangeInSpan(const CNumeralFieldSettings& settings, int32_t end) {
    try {
        // The parts are worked out for each field handed in, so numerals in the span can take the
        // same settings and keep their different numbers.
        return RewriteFieldsInSpan(end, [&](CTextFieldAccess& fields, int32_t start, FieldParts& parts) {
            parts = ChangedParts(fields, start, settings);
            return true;
        });
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CNumeralFieldHandler::SetValue(std::u16string_view number) {
    try {
        const int32_t start = FieldOfKindAtTarget();
        std::vector<char16_t> digits;
        // The number is parsed before the field is touched, so malformed text changes nothing.
        if (start < 0 || !numeral_field::DigitsOfNumber(number, digits)) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        std::vector<char16_t> data;
        CNumeralFieldSettings settings;
        // The stored settings are decoded so the new number appears in the field's own format.
        // Fields with InsertSpecification set are refused, as their result is not an editable
        // number.
        if (!ReadData(fields, start, data) || !numeral_field::DecodeSettings(data, settings) || settings.InsertSpecification)
            return 0;
        const FieldParts parts = PartsOf(settings, digits);
        // The data goes in before the shown text; the old block stays in a local copy so that it
        // can be put back if the text cannot follow.
        if (fields.SetFieldData(start, static_cast<int32_t>(parts.data.size()), parts.data.data()) == 0) return 0;
        bool shown = false;
        // This inner try keeps a memory failure from jumping to the outer handler, which would
        // return without putting the old data back.
        try {
            shown = ReplaceResult(fields, start, parts.result);
        } catch (const std::bad_alloc&) {
        }
        if (shown) return 1;
        // The field cannot show the value: it keeps the data it had.
        static_cast<void>(fields.SetFieldData(start, static_cast<int32_t>(data.size()), data.data()));
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

namespace {

// The members counted from 1 where they are shown, moved by step.
void ShowNumeralFormat(NumeralFormat& format, int32_t step) {
    // These five are the members whose shown value differs from the kept one; the signs, comma
    // insertion and digit counts are the same in both. The step is 1 for showing and -1 for
    // keeping, so both directions must use this one list.
    for (uint16_t* member : {&format.Format, &format.NumeralType, &format.CommaPeriodSize, &format.SymbolSize,
                             &format.ZeroSuppress}) {
        *member = typed_info::StepShown(*member, step);
    }
}

}  // namespace

int32_t CNumeralFieldHandler::GetInfo(CNumeralFieldSettings& out) {
    try {
        CNumeralFieldSettings settings;
        StoredField field;
        // Settings are filled in two stages, the stored field first and then the numeral members
        // from its data block, and reach the caller only if both succeed.
        if (!ReadStoredField(settings, field) || !numeral_field::DecodeSettings(field.data, settings)) return 0;
        out = std::move(settings);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Reads the current settings, lays the masked members over a copy, and writes the field only if
// something differs. The old copy is kept for that comparison.
int32_t CNumeralFieldHandler::SetInfo(const CNumeralFieldSettings& settings, uint32_t mask) {
    try {
        CNumeralFieldSettings before;
        StoredField field;
        if (!ReadStoredField(before, field) || !numeral_field::DecodeSettings(field.data, before)) return 0;
        const std::vector<char16_t>& data = field.data;
        const uint32_t flags = field.attributes;
        CNumeralFieldSettings after = before;
        // The members shared with other field types are taken here; the numeral ones follow bit by
        // bit, and whatever the mask leaves out keeps its stored value.
        typed_info::TakeShared(settings, after, mask);
        const NumeralFormat& from = settings.Format;
        NumeralFormat& to = after.Format;
        typed_info::TakeIf(mask, numeral_field::kFormatBit, from.Format, to.Format);
        typed_info::TakeIf(mask, numeral_field::kNumeralTypeBit, from.NumeralType, to.NumeralType);
        typed_info::TakeIf(mask, numeral_field::kCommaInsertionBit, from.CommaInsertion, to.CommaInsertion);
        typed_info::TakeIf(mask, numeral_field::kCommaPeriodSizeBit, from.CommaPeriodSize, to.CommaPeriodSize);
        typed_info::TakeIf(mask, numeral_field::kSymbolSizeBit, from.SymbolSize, to.SymbolSize);
        typed_info::TakeIf(mask, numeral_field::kPositiveSignBit, from.PositiveSign, to.PositiveSign);
        typed_info::TakeIf(mask, numeral_field::kNativeSignBit, from.NativeSign, to.NativeSign);
        typed_info::TakeIf(mask, numeral_field::kZeroSuppressBit, from.ZeroSuppress, to.ZeroSuppress);
        typed_info::TakeIf(mask, numeral_field::kIntegerDigitBit, from.IntegerDigit, to.IntegerDigit);
        typed_info::TakeIf(mask, numeral_field::kDecimalDigitBit, from.DecimalDigit, to.DecimalDigit);

        // The digits stay where the new counts keep them; the result shows them in the new format.
        FieldParts parts = PartsOf(after, data);
        // Starts from the stored attributes, not from the fixed set PartsOf chose, so other
        // attribute bits of the field survive. They change only if the mask names
        // InsertSpecification.
        uint32_t written = flags;
        if ((mask & typed_info::kInsertSpecification) != 0) {
            written = after.InsertSpecification ? field_rule::WithComputedResult(written)
                                                : field_rule::WithEditableResult(written);
        }
        const uint16_t placed = PlacedAlign(field.align, after.Assignment, after.Position);
        // All four things that could be written are compared, so 0 also means that the settings
        // were already in place, not just that the write failed.
        if (parts.data == data && written == flags && placed == field.align && after.KeyWord == before.KeyWord) {
            return 0;
        }
        return WriteSettings(field.start, written, parts.data, after.KeyWord, placed, &parts.result);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CNumeralFieldHandler::GetInfoAtCaret(CNumeralFieldSettings& out) {
    if (GetInfo(out) == 0) return 0;
    // Stepping happens only after a successful read, so a failed call does not shift the numbers
    // the caller had.
    ShowNumeralFormat(out.Format, 1);
    return 1;
}

int32_t CNumeralFieldHandler::SetInfoAtCaret(const CNumeralFieldSettings& shown, uint32_t mask) {
    try {
        // The caller's settings are const, so a copy is stepped back. All five listed members are
        // stepped, even those outside the mask, but SetInfo takes only the masked ones from it.
        CNumeralFieldSettings kept = shown;
        ShowNumeralFormat(kept.Format, -1);
        return SetInfo(kept, mask);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
