/*
 * Tests whether a linked field may stand at a position, and carries the caret's character across
 * insertions. The insertion test asks the area test first and consults the edit cursor only when
 * that allows the text. A caret keeper records the caret when built, so it must exist before the
 * units go in.
 */
#include "control/editing/linked_field_area.h"

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/layout/pages/layout_keys.h"
#include "control/textstore/text_accessor.h"

namespace vlk {

CTextFieldAccess* SelectedTextFields(CParaCursor& cursor) {
    CTextAccessor* text = cursor.GetTextAccessor();
    return text != nullptr ? text->GetFieldAccess() : nullptr;
}

CCaretKeeper::CCaretKeeper(CEditPublic& edit)
    : edit_(edit), textId_(edit.GetCaret().GetPosition().TextId), charIndex_(edit.GetCaret().GetCharIndex()) {}

void CCaretKeeper::Shift(uint16_t textId, int32_t at, int32_t units) {
    // With the caret at 10, 3 units put in at 10 move it to 13; put in at 11 they leave it.
    if (textId == textId_ && charIndex_ >= at && units > 0) charIndex_ += units;
}

void CCaretKeeper::Restore() {
    static_cast<void>(edit_.GetCaret().Reposition());
    if (charIndex_ >= 0) static_cast<void>(edit_.GetCaret().MoveToCharIndexQuiet(charIndex_));
}

int32_t LinkedFieldAreaRefusal(const CTextPos& position, CEditLayoutState& state, const LinkedFieldAreaCodes& codes) {
    switch (position.GetLayoutKey(state).Kind) {
        case 0: return kNoLaidOutText;
        case layout_kind::kBody: return 0;
        case layout_kind::kFootnote:
        case layout_kind::kFootnoteArea: return codes.footnoteText;
        case layout_kind::kHeaderFooter: return codes.headerFooter;
        // Kinds not named above count as layout boxes; a set whose code is 0 here, such as
        // kNumbering, allows them.
        default: return codes.layoutBox;
    }
}

int32_t LinkedFieldInsertRefusal(CEditPublic& edit, const CTextPos& position, const LinkedFieldAreaCodes& codes) {
    if (const int32_t code = LinkedFieldAreaRefusal(position, edit.GetLayoutState(), codes); code != 0) return code;
    CEditParaCursor& checker = edit.GetEditCursor();
    // CheckInsert answers 0 for a refusal, and the reason is then read from the cursor's edit
    // result.
    return checker.CheckInsert(position.Item, position.Line, position.Element) == 0 ? checker.GetEditResult() : 0;
}

}  // namespace vlk
