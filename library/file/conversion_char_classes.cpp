/*
 * Sorts UTF-16 units into width and script classes and converts text to full width, half width or
 * katakana. ConversionClassOf compares against fixed code ranges, while the two half-width kana
 * tests also ask the platform's width mapping whether another form exists. Hiragana reaches that
 * mapping as katakana through KatakanaOf, which the katakana conversion uses too. No state is kept
 * between calls.
 */
#include "library/file/conversion_char_classes.h"

#include "platform/text/char_classes.h"
#include "platform/text/char_map.h"

namespace klib {
namespace {

using plat::UnitWithin;

constexpr char16_t kMiddleDot = 0x30FB;
// The distance between the two kana blocks: U+3042 plus 0x60 gives U+30A2, the same syllable in
// katakana.
constexpr char16_t kHiraganaToKatakana = 0x60;

bool IsAsciiSign(char16_t unit) {
    return UnitWithin(unit, 0x21, 0x2F) || UnitWithin(unit, 0x3A, 0x40) || UnitWithin(unit, 0x5B, 0x60) ||
           UnitWithin(unit, 0x7B, 0x7E);
}

bool IsFullKanaSign(char16_t unit) {
    return unit == 0x3001 || unit == 0x3002 || unit == 0x300C || unit == 0x300D || unit == kMiddleDot ||
           unit == 0x309B || unit == 0x309C;
}

// A result of one unit equal to the input means that nothing changed. A different unit, or two
// units as for a voiced katakana such as U+30AC, means that a half-width form exists.
bool HasHalfWidthForm(char16_t unit) {
    char16_t half[2] = {};
    return plat::HalfWidthOf(unit, half) != 1 || half[0] != unit;
}

char16_t KatakanaOf(char16_t unit) {
    if (UnitWithin(unit, 0x3041, 0x3096) || UnitWithin(unit, 0x309D, 0x309E)) {
        return static_cast<char16_t>(unit + kHiraganaToKatakana);
    }
    return unit;
}

}  // namespace

uint32_t ConversionClassOf(char16_t unit) {
    namespace c = conversion_class;
    if (unit == u' ') return c::kHalfSpace;
    if (UnitWithin(unit, u'0', u'9')) return c::kHalfDigit;
    if (UnitWithin(unit, u'A', u'Z')) return c::kHalfUpper;
    if (UnitWithin(unit, u'a', u'z')) return c::kHalfLower;
    if (IsAsciiSign(unit)) return c::kHalfSign;
    if (unit == 0x3000) return c::kFullSpace;
    if (UnitWithin(unit, 0xFF10, 0xFF19)) return c::kFullDigit;
    if (UnitWithin(unit, 0xFF21, 0xFF3A)) return c::kFullUpper;
    if (UnitWithin(unit, 0xFF41, 0xFF5A)) return c::kFullLower;
    // Has to stay below the digit and letter tests, because this range contains theirs: U+FF21
    // would otherwise come out as a sign instead of an upper-case letter.
    if (UnitWithin(unit, 0xFF01, 0xFF5E)) return c::kFullSign;
    if (IsFullKanaSign(unit)) return c::kFullKanaSign;
    if (UnitWithin(unit, 0xFF61, 0xFF65)) return c::kHalfKanaSign;
    if (UnitWithin(unit, 0xFF66, 0xFF9D)) return c::kHalfKatakana;
    if (UnitWithin(unit, 0xFF9E, 0xFF9F)) return c::kHalfSoundMark;
    return 0;
}

bool IsHalfWidthableHiragana(char16_t unit) {
    return UnitWithin(unit, 0x3041, 0x3096) && HasHalfWidthForm(KatakanaOf(unit));
}

bool IsHalfWidthableKatakana(char16_t unit) {
    return (UnitWithin(unit, 0x30A1, 0x30FA) || unit == 0x30FC) && HasHalfWidthForm(unit);
}

bool IsHalfWidthDigit(char16_t unit) { return UnitWithin(unit, u'0', u'9'); }

std::u16string ConvertByKind(std::u16string_view text, uint32_t kind) {
    switch (kind) {
        case conversion_kind::kFullWidth: return plat::MapChars(text, plat::char_map::kFullWidth);
        case conversion_kind::kHalfWidth: {
            std::u16string out;
            out.reserve(text.size());
            // Hiragana is handed over as it stands here, without KatakanaOf, so a caller that
            // wants it as half-width katakana converts to katakana first.
            for (const char16_t unit : text) {
                char16_t half[2] = {};
                out.append(half, plat::HalfWidthOf(unit, half));
            }
            return out;
        }
        case conversion_kind::kKatakana: {
            std::u16string out(text);
            for (char16_t& unit : out) unit = KatakanaOf(unit);
            return out;
        }
        default: return std::u16string(text);
    }
}

}  // namespace klib
