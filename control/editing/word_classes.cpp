// The word class of a code unit, by the script and kind of the character.
#include "control/editing/word_classes.h"

namespace vlk {

namespace {

// Sorts a single UTF-16 code unit into a word class by testing it against fixed ranges, with no
// state and no look at its neighbours. The tests run from special units to wide blocks and the
// first match decides, so their order is part of the rule. ContinuesWord then compares the classes
// of neighbouring elements to find where a word ends.
constexpr bool UnitInRange(char16_t unit, char16_t first, char16_t last) { return unit >= first && unit <= last; }

bool IsAsciiAlphanumeric(char16_t unit) {
    return UnitInRange(unit, u'0', u'9') || UnitInRange(unit, u'A', u'Z') || UnitInRange(unit, u'a', u'z');
}

// Latin-1 and Latin Extended letters (the multiplication and division signs are symbols).
bool IsLatinLetter(char16_t unit) {
    // 0xAA and 0xBA also lie in the 0xA0 to 0xBF punctuation range, so they must be caught here
    // first.
    return (UnitInRange(unit, 0xC0, 0x24F) && unit != 0xD7 && unit != 0xF7) || unit == 0xAA || unit == 0xBA;
}

bool IsFullWidthAlphanumeric(char16_t unit) {
    return UnitInRange(unit, 0xFF10, 0xFF19) || UnitInRange(unit, 0xFF21, 0xFF3A) || UnitInRange(unit, 0xFF41, 0xFF5A);
}

bool IsIdeograph(char16_t unit) {
    // Either half of a surrogate pair counts as an ideograph by itself, so both halves get the
    // same class.
    return UnitInRange(unit, 0x4E00, 0x9FFF) || UnitInRange(unit, 0x3400, 0x4DBF) ||
           UnitInRange(unit, 0xF900, 0xFAFF) || UnitInRange(unit, 0x3005, 0x3007) || unit == 0x303B ||
           UnitInRange(unit, 0xD800, 0xDFFF);
}

}  // namespace

int32_t WordClassOfUnit(char16_t unit) {
    if (unit < 0x20 || unit == 0x7F || unit == 0xFFFF) return word_class::kOther;
    if (unit == u' ' || unit == 0x3000) return word_class::kBlank;
    if (IsAsciiAlphanumeric(unit) || IsLatinLetter(unit)) return word_class::kLatin;
    if (unit < 0x80) return word_class::kPunctuation;
    if (UnitInRange(unit, 0x3041, 0x309F)) return word_class::kHiragana;
    if (unit == 0x30FB) return word_class::kPunctuation;  // the katakana middle dot
    // Runs after the middle dot test, because 0x30FB lies inside this range.
    if (UnitInRange(unit, 0x30A1, 0x30FF) || UnitInRange(unit, 0x31F0, 0x31FF)) return word_class::kKatakana;
    if (UnitInRange(unit, 0xFF66, 0xFF9F)) return word_class::kHalfWidthKatakana;
    if (IsIdeograph(unit)) return word_class::kIdeograph;
    if (IsFullWidthAlphanumeric(unit)) return word_class::kFullWidthLatin;
    // These blocks overlap earlier ones: 0xFF21 has already left as a full-width letter, while
    // 0xFF1A gets this far.
    if (UnitInRange(unit, 0xA0, 0xBF) || UnitInRange(unit, 0x2000, 0x2BFF) || UnitInRange(unit, 0x3000, 0x303F) ||
        UnitInRange(unit, 0xFF01, 0xFF65) || UnitInRange(unit, 0xFFE0, 0xFFEE)) {
        return word_class::kPunctuation;
    }
    // Greek 0x3B1, for example, ends here, and ContinuesWord does not join two kOther elements.
    return word_class::kOther;
}

}  // namespace vlk
