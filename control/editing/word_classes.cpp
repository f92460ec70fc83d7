// The word class of a code unit, by the script and kind of the character.
#include "control/editing/word_classes.h"

namespace vlk {

namespace {

constexpr bool InRange(char16_t unit, char16_t first, char16_t last) { return unit >= first && unit <= last; }

bool IsAsciiAlphanumeric(char16_t unit) {
    return InRange(unit, u'0', u'9') || InRange(unit, u'A', u'Z') || InRange(unit, u'a', u'z');
}

// Latin-1 and Latin Extended letters (the multiplication and division signs are symbols).
bool IsLatinLetter(char16_t unit) {
    return (InRange(unit, 0xC0, 0x24F) && unit != 0xD7 && unit != 0xF7) || unit == 0xAA || unit == 0xBA;
}

bool IsFullWidthAlphanumeric(char16_t unit) {
    return InRange(unit, 0xFF10, 0xFF19) || InRange(unit, 0xFF21, 0xFF3A) || InRange(unit, 0xFF41, 0xFF5A);
}

bool IsIdeograph(char16_t unit) {
    return InRange(unit, 0x4E00, 0x9FFF) || InRange(unit, 0x3400, 0x4DBF) || InRange(unit, 0xF900, 0xFAFF) ||
           InRange(unit, 0x3005, 0x3007) || unit == 0x303B || InRange(unit, 0xD800, 0xDFFF);
}

}  // namespace

int32_t WordClassOfUnit(char16_t unit) {
    if (unit < 0x20 || unit == 0x7F || unit == 0xFFFF) return word_class::kOther;
    if (unit == u' ' || unit == 0x3000) return word_class::kBlank;
    if (IsAsciiAlphanumeric(unit) || IsLatinLetter(unit)) return word_class::kLatin;
    if (unit < 0x80) return word_class::kPunctuation;
    if (InRange(unit, 0x3041, 0x309F)) return word_class::kHiragana;
    if (unit == 0x30FB) return word_class::kPunctuation;  // the katakana middle dot
    if (InRange(unit, 0x30A1, 0x30FF) || InRange(unit, 0x31F0, 0x31FF)) return word_class::kKatakana;
    if (InRange(unit, 0xFF66, 0xFF9F)) return word_class::kHalfWidthKatakana;
    if (IsIdeograph(unit)) return word_class::kIdeograph;
    if (IsFullWidthAlphanumeric(unit)) return word_class::kFullWidthLatin;
    if (InRange(unit, 0xA0, 0xBF) || InRange(unit, 0x2000, 0x2BFF) || InRange(unit, 0x3000, 0x303F) ||
        InRange(unit, 0xFF01, 0xFF65) || InRange(unit, 0xFFE0, 0xFFEE)) {
        return word_class::kPunctuation;
    }
    return word_class::kOther;
}

}  // namespace vlk
