/*
 * Builds field text from digits. A derived formatter first sets digits_, directly or through
 * UseDateTimeNumerals, and then writes: WriteNumber splits a value into decimal places,
 * WriteDigits walks them from the highest and picks glyphs, fills, commas and units, and Append
 * adds each piece up to the length limit. The settings are read at the moment of writing, so
 * changing them affects later pieces and not the text already built.
 */
#include "control/fields/field_formatter.h"

#include <algorithm>

namespace vlk {
namespace {

// A row of the digit table: the digits 0 to 9, then the blank, zero and asterisk fills.
using DigitRow = std::array<std::u16string_view, 13>;

constexpr DigitRow kArabicHalf = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u" ", u"0", u"*"};
constexpr DigitRow kArabicFull = {u"０", u"１", u"２", u"３", u"４", u"５", u"６",
                                  u"７", u"８", u"９", u"　", u"０", u"＊"};
constexpr DigitRow kKanji = {u"〇", u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"　", u"〇", u"＊"};
constexpr DigitRow kDaiji = {u"〇", u"壱", u"弐", u"参", u"四", u"五", u"六", u"七", u"八", u"九", u"　", u"〇", u"＊"};
// The fill columns follow the order of DigitFill from kBlank on, so reordering that enum or a
// row's last three entries breaks FillGlyph.
constexpr size_t kFillColumn = 10;  // the blank fill; the zero and asterisk fills follow

// The full-width setting matters for Arabic digits alone; the kanji and formal rows have one form.
const DigitRow& RowOf(const DigitSettings& settings) {
    switch (settings.style) {
        case DigitStyle::kKanji: return kKanji;
        case DigitStyle::kDaiji: return kDaiji;
        case DigitStyle::kArabic: break;
    }
    return settings.fullWidth ? kArabicFull : kArabicHalf;
}

// The units within a group of four places (tens, hundreds, thousands) and the units of the
// groups (10^4, 10^8, ...), enough for every place of a number.
constexpr std::array<std::u16string_view, 3> kKanjiPlaceUnits = {u"十", u"百", u"千"};
constexpr std::array<std::u16string_view, 3> kDaijiPlaceUnits = {u"拾", u"百", u"千"};
constexpr std::array<std::u16string_view, 7> kKanjiGroupUnits = {u"万", u"億", u"兆", u"京", u"垓", u"秭", u"穣"};
constexpr std::array<std::u16string_view, 7> kDaijiGroupUnits = {u"萬", u"億", u"兆", u"京", u"垓", u"秭", u"穣"};
// With 30 digits the highest place gives 29 / 4 = 7, the number of group units. Raising
// kMaxNumberDigits above 32 needs more units in both tables.
static_assert((kMaxNumberDigits - 1) / 4 <= kKanjiGroupUnits.size(), "a group unit for every place");

bool IsAsciiDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

}  // namespace

int32_t CFieldFormatter::ReadNumber(std::u16string_view& cursor) {
    while (!cursor.empty() && (cursor.front() == u' ' || cursor.front() == u'\u3000')) cursor.remove_prefix(1);
    constexpr int32_t kTooManyDigits = 10;
    int32_t count = 0;
    int32_t value = 0;
    while (!cursor.empty() && IsAsciiDigit(cursor.front())) {
        // At most nine digits are added up, so the value stays within 999999999 and cannot
        // overflow. Further digits are still counted and consumed, leading zeros among them, so
        // "0000000001" gives 0.
        if (count < kTooManyDigits - 1) value = value * 10 + (cursor.front() - u'0');
        ++count;
        cursor.remove_prefix(1);
    }
    return count >= kTooManyDigits ? 0 : value;
}

void CFieldFormatter::SkipToDigit(std::u16string_view& cursor) {
    const auto digit = std::find_if(cursor.begin(), cursor.end(), IsAsciiDigit);
    cursor.remove_prefix(static_cast<size_t>(digit - cursor.begin()));
}

void CFieldFormatter::Append(std::u16string_view part) {
    // The inner minimum keeps the unsigned subtraction from wrapping. A part that does not fit
    // whole is cut, not refused.
    const size_t room = kMaxFormattedUnits - std::min(text_.size(), kMaxFormattedUnits);
    text_.append(part.substr(0, room));
}

// The separators are kept as views, so their characters must outlive the use of the layout.
void CFieldFormatter::SetElements(std::initializer_list<Element> elements) {
    elementCount_ = std::min(elements.size(), kMaxElements);
    std::copy_n(elements.begin(), elementCount_, elements_.begin());
}

void CFieldFormatter::UseDateTimeNumerals(uint16_t numeralType, uint16_t numeralSize) {
    // Starts from the defaults, so signs, commas and units set earlier do not carry over.
    digits_ = DigitSettings{};
    digits_.fullWidth = numeralSize != 0;
    switch (numeralType) {
        case 0: digits_.fill = DigitFill::kBlank; break;
        case 1: digits_.fill = DigitFill::kZero; break;
        case 2: break;
        case 3: digits_.style = DigitStyle::kKanji; break;
        case 4: digits_.style = DigitStyle::kKanji; digits_.units = true; break;
        default: AddError(format_error::kBadFormat); break;
    }
}

std::u16string_view CFieldFormatter::DigitGlyph(uint8_t digit) const {
    return RowOf(digits_)[std::min<size_t>(digit, 9)];
}

std::u16string_view CFieldFormatter::FillGlyph() const {
    // The -1 maps kBlank (1) to column 10 and kAsterisk (3) to column 12. With kNone it would land
    // on the glyph of 9, so the caller tests for that first.
    return RowOf(digits_)[kFillColumn + static_cast<size_t>(digits_.fill) - 1];
}

std::u16string_view CFieldFormatter::Comma() const {
    return digits_.fullWidthComma ? u"，" : u",";
}

std::u16string_view CFieldFormatter::DecimalPoint() const {
    return digits_.fullWidthComma ? u"．" : u".";
}

// Positions count from 1 at the ones place, which has no unit, so the position must be above 1.
// Position 2 gives 十, position 5 gives 万 and position 9 gives 億.
std::u16string_view CFieldFormatter::UnitOfPosition(int32_t position) const {
    const bool daiji = digits_.style == DigitStyle::kDaiji;
    const int32_t inGroup = (position - 1) % 4;
    if (inGroup != 0) return (daiji ? kDaijiPlaceUnits : kKanjiPlaceUnits)[static_cast<size_t>(inGroup - 1)];
    const auto& groups = daiji ? kDaijiGroupUnits : kKanjiGroupUnits;
    return groups[std::min(static_cast<size_t>((position - 1) / 4 - 1), groups.size() - 1)];
}

// Example with kanji units: 100000 has its one at position 6, where only 十 is written. The zero at
// position 5 then adds 万, giving 十万. In 100000000 the one at position 9 lies outside the group of
// position 5, so 一億 gets no 万.
void CFieldFormatter::WriteDigits(std::span<const uint8_t> digits, bool negative) {
    const bool full = digits_.fullWidthSymbols;
    if (negative) {
        if (digits_.negativeSign == NegativeSign::kTriangle) Append(u"△");
        if (digits_.negativeSign == NegativeSign::kMinus) Append(full ? u"－" : u"-");
    } else if (digits_.positiveSign) {
        Append(full ? u"＋" : u"+");
    }
    const int32_t count = static_cast<int32_t>(std::min(digits.size(), kMaxNumberDigits));
    if (count == 0) {
        Append(DigitGlyph(0));
        return;
    }
    // A single place counts as significant from the start, so a lone zero with units writes
    // nothing.
    bool significant = count == 1;
    // The place of the last non-zero digit written with units (0: none yet).
    int32_t lastUnitDigit = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t position = count - i;
        const uint8_t digit = std::min<uint8_t>(digits[static_cast<size_t>(i)], 9);
        if (digit == 0 && !significant) {
            // The ones place is written even when all places are zero, so a zero in several places
            // never vanishes. Places before it take the fill: 5 in two places gives "05" with zero
            // fill and "5" without one.
            if (position == 1) {
                Append(DigitGlyph(0));
            } else if (digits_.fill != DigitFill::kNone) {
                Append(FillGlyph());
            }
            continue;
        }
        // Needs a significant digit before it, so fills are not separated: 1234 gives "1,234", and
        // 0123 with zero fill gives "0123".
        if (digits_.comma && !digits_.units && significant && position % 3 == 0) Append(Comma());
        if (!digits_.units || digit != 0) {
            // With units, a one is not written before the tens and hundreds of a group (十, 百),
            // only before the thousands (一千) and the groups (一万).
            const bool silentOne = digits_.units && digit == 1 && ((position + 1) % 4 == 0 || (position + 2) % 4 == 0);
            if (!silentOne) Append(DigitGlyph(digit));
            if (digits_.units && position > 1) Append(UnitOfPosition(position));
            if (digits_.units) lastUnitDigit = position;
            significant = true;
        } else if (position > 4 && (position - 1) % 4 == 0 && lastUnitDigit > position && lastUnitDigit <= position + 3) {
            // The group unit of a group whose own place is zero, when the group has a digit.
            Append(UnitOfPosition(position));
        }
    }
}

// Places above the value become leading zeros, which WriteDigits fills or leaves out, and digits
// above count are lost: 1998 in two places gives 98. A count of 0 or less still writes a single
// zero.
void CFieldFormatter::WriteNumber(uint64_t value, int32_t count) {
    std::array<uint8_t, kMaxNumberDigits> places{};
    const size_t n = static_cast<size_t>(std::clamp<int32_t>(count, 0, static_cast<int32_t>(kMaxNumberDigits)));
    for (size_t i = n; i > 0; --i) {
        places[i - 1] = static_cast<uint8_t>(value % 10);
        value /= 10;
    }
    WriteDigits(std::span<const uint8_t>(places.data(), n), false);
}

}  // namespace vlk
