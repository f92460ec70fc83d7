#pragma once
// Where a field tied to a link table (a numbering, a numbering reference, a page reference) or a
// reference point may stand: each test refuses the footnote text, the layout boxes and the
// header and footer texts with codes of its own (0 where it allows the text).

#include <cstdint>

#include "control/editing/text_pos.h"

namespace vlk {

class CEditLayoutState;
class CEditPublic;
class CParaCursor;
class CTextFieldAccess;

struct LinkedFieldAreaCodes {
    int32_t footnoteText = 0;
    int32_t layoutBox = 0;
    int32_t headerFooter = 0;
};

namespace linked_field_area {
// A numbering: not in the footnote text, nor in a header or footer.
inline constexpr LinkedFieldAreaCodes kNumbering{0x01011BBD, 0, 0x01011B92};
// A numbering reference or a page reference: not in a layout box, nor in a header or footer.
inline constexpr LinkedFieldAreaCodes kReference{0, 0x01011B91, 0x01011B92};
// A footnote mark: the body text only.
inline constexpr LinkedFieldAreaCodes kFootnote{0x01011BBD, 0x01011B91, 0x01011B92};
// The place a reference refers to: the body text only.
inline constexpr LinkedFieldAreaCodes kReferPoint{0x01011B8E, 0x01011B8F, 0x01011B90};
}  // namespace linked_field_area

// What the fields tied to a link table share: their width word, and the attribute value of a
// reference (a computed result shown from its first parameter).
namespace linked_field {
inline constexpr uint16_t kWidthWord = 0xFFFF;
inline constexpr uint32_t kReferenceFlags = 0x100187;
}  // namespace linked_field

// The fields of the text the cursor has made current; null when it has none.
CTextFieldAccess* SelectedTextFields(CParaCursor& cursor);

// The caret's character, kept through insertions into the texts: Shift moves it on by the units
// that went in at a place of its text at or before it (so a caret at the place ends up behind
// them); Restore puts the caret there once the texts are laid out.
class CCaretKeeper {
public:
    explicit CCaretKeeper(CEditPublic& edit);
    void Shift(uint16_t textId, int32_t at, int32_t units);
    void Restore();

private:
    CEditPublic& edit_;
    uint16_t textId_;
    int32_t charIndex_;
};

// A position whose line has no box (its text is gone or not laid out).
inline constexpr int32_t kNoLaidOutText = 0x01010001;

// 0 when the position's text is allowed by the codes, else the code of its kind of text. A
// place in a frame that holds no text counts as a layout box.
int32_t LinkedFieldAreaRefusal(const CTextPos& position, CEditLayoutState& state, const LinkedFieldAreaCodes& codes);
// Whether a field tied to a link table may go in at the position: the area test, then the edit
// cursor's test of an insertion there. 0, else the refusal.
int32_t LinkedFieldInsertRefusal(CEditPublic& edit, const CTextPos& position, const LinkedFieldAreaCodes& codes);

}  // namespace vlk
