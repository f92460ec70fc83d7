/*
 * Classifies single UTF-16 units by fixed code ranges and converts characters between half and
 * full width. IsKana builds on CharClassOf, and HasOtherWidthForm tries both directions of
 * ConvertWidth.
 */
#include "platform/text/char_classes.h"

#include <string>

#include "platform/text/char_map.h"

namespace plat {

namespace {

bool Within(char16_t unit, char16_t first, char16_t last) { return unit >= first && unit <= last; }

}  // namespace

// The ranges do not overlap, so a unit has at most one class and the order of the tests does not
// matter; 0 means none of them.
uint32_t CharClassOf(char16_t unit) {
    if (Within(unit, u'0', u'9')) return char_class::kHalfDigit;
    if (Within(unit, u'A', u'Z')) return char_class::kHalfUpper;
    if (Within(unit, u'a', u'z')) return char_class::kHalfLower;
    if (Within(unit, 0xFF10, 0xFF19)) return char_class::kFullDigit;
    if (Within(unit, 0xFF21, 0xFF3A)) return char_class::kFullUpper;
    if (Within(unit, 0xFF41, 0xFF5A)) return char_class::kFullLower;
    // The gap at 0x30FB is the middle dot, which IsSymbol claims instead.
    if (Within(unit, 0x30A1, 0x30FA) || Within(unit, 0x30FC, 0x30FE)) return char_class::kKatakana;
    if (Within(unit, 0xFF66, 0xFF9F)) return char_class::kHalfKatakana;
    return 0;
}

bool IsKana(char16_t unit) {
    return Within(unit, 0x3041, 0x3096) || Within(unit, 0x309D, 0x309E) ||
           (CharClassOf(unit) & char_class::kAnyKatakana) != 0;
}

// Spaces are no symbols: the ranges start just after 0x20 and 0x3000.
bool IsSymbol(char16_t unit) {
    return Within(unit, 0x21, 0x2F) || Within(unit, 0x3A, 0x40) || Within(unit, 0x5B, 0x60) ||
           Within(unit, 0x7B, 0x7E) || Within(unit, 0xA1, 0xBF) || unit == 0xD7 || unit == 0xF7 ||
           Within(unit, 0x2010, 0x2BFF) || Within(unit, 0x3001, 0x3004) || Within(unit, 0x3008, 0x3020) ||
           unit == 0x3030 || unit == 0x303D || Within(unit, 0x309B, 0x309C) || unit == 0x30FB ||
           Within(unit, 0xFF01, 0xFF0F) || Within(unit, 0xFF1A, 0xFF20) || Within(unit, 0xFF3B, 0xFF40) ||
           Within(unit, 0xFF5B, 0xFF65) || Within(unit, 0xFFE0, 0xFFEE);
}

// Returns the number of units written to out, without a terminator; 0 means empty or too long
// input, an unknown target, or a result that does not fit.
size_t ConvertWidth(std::u16string_view character, uint32_t target, char16_t (&out)[kMaxWidthUnits]) {
    if (character.empty() || character.size() > kMaxWidthUnits) return 0;
    if (target == width_target::kHalfWidth) {
        // Only a single unit is converted to half width; a longer character is copied unchanged.
        if (character.size() == 1) return HalfWidthOf(character.front(), out);
        character.copy(out, character.size());
        return character.size();
    }
    if (target != width_target::kFullWidth) return 0;
    const std::u16string full = MapChars(character, char_map::kFullWidth);
    if (full.size() > kMaxWidthUnits) return 0;
    full.copy(out, full.size());
    return full.size();
}

bool HasOtherWidthForm(char16_t unit) {
    char16_t form[kMaxWidthUnits] = {};
    const std::u16string_view character(&unit, 1);
    for (const uint32_t target : {width_target::kHalfWidth, width_target::kFullWidth}) {
        const size_t n = ConvertWidth(character, target, form);
        // A unit has another form as soon as one direction gives anything but that same single
        // unit, a failed conversion included.
        if (n != 1 || form[0] != unit) return true;
    }
    return false;
}

}  // namespace plat
