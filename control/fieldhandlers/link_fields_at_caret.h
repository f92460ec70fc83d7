#pragma once
// The settings of the numbering, numbering reference, page reference and footnote mark at the
// caret, as the objects that describe the caret's item show them: each is the nearest field of
// its kind among the fields the caret stands for, read with the entry it names in the
// document's link tables. Reads only; they change nothing.

#include <cstdint>
#include <string>

namespace vlk {

class CEditPublic;

struct CNumberingInfo {
    int16_t number = -1;
    int16_t initialNumber = 0;  // the number a fixed numbering shows
    int16_t formatIndex = 0;    // the level of the numbering format, from 0
};

struct CFootnoteInfo {
    int16_t number = -1;
    int16_t size = 1;
    std::u16string markText;   // empty for an automatically numbered footnote
    std::u16string styleName;  // the character style of the mark; empty when it has none
};

// Each answers 1 with out filled, or 0 (out untouched) when no such field stands at the caret or
// its entry cannot be read.
[[nodiscard]] int32_t GetNumberingAtCaret(CEditPublic& edit, CNumberingInfo& out);
// The number of the numbering the reference at the caret points to.
[[nodiscard]] int32_t GetReferNumberingAtCaret(CEditPublic& edit, int16_t& number);
// The page the page reference at the caret shows.
[[nodiscard]] int32_t GetReferPageAtCaret(CEditPublic& edit, int16_t& number);
// The footnote mark (kind 14) at the caret; a note of the footnote text (kind 15) is not read.
[[nodiscard]] int32_t GetFootnoteAtCaret(CEditPublic& edit, CFootnoteInfo& out);

// Whether a numbering of the caret's fields, walking out from the innermost, is referred to:
// false as soon as one whose entry cannot be read is met, or when none is.
[[nodiscard]] bool IsNumberingAtCaretReferred(CEditPublic& edit);

}  // namespace vlk
