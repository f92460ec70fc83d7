#pragma once
// The word classes of the caret's word moves: each element of a text falls into a class, and a
// word is a run of elements whose classes hold together.

#include <cstdint>

namespace vlk {

namespace word_class {
inline constexpr int32_t kNoElement = 0;         // past the text's end
inline constexpr int32_t kLatin = 2;             // ASCII and Latin letters and digits
inline constexpr int32_t kHiragana = 3;
inline constexpr int32_t kKatakana = 4;          // the prolonged sound mark included
inline constexpr int32_t kIdeograph = 5;         // kanji, the iteration marks, surrogate pairs
inline constexpr int32_t kFullWidthLatin = 6;    // full-width letters and digits
inline constexpr int32_t kBlank = 7;             // the space and the ideographic space
inline constexpr int32_t kPunctuation = 8;       // punctuation and symbols
inline constexpr int32_t kOther = 9;             // in-text items, tabs, breaks, anything else
inline constexpr int32_t kHalfWidthKatakana = 11;
}  // namespace word_class

// The class of one code unit of text (the item and control units are kOther).
int32_t WordClassOfUnit(char16_t unit);

// Whether an element of class next, following one of class previous, belongs to the same word:
// the same class other than kOther, or a blank after any element.
constexpr bool ContinuesWord(int32_t previous, int32_t next) {
    return (next == previous && next != word_class::kOther) || (next == word_class::kBlank && previous > 0);
}

}  // namespace vlk
