// The caret's side of the frame controller (see edit_frame_caret_site.h).

#include "control/editing/edit_frame_caret_site.h"

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

namespace {

// The anchor types.
constexpr int32_t kCharacterAnchor = 0;
constexpr int32_t kParagraphAnchor = 1;
constexpr int32_t kPageAnchor = 2;

// The caret's line made the cursor's current line: false when it cannot be reached.
bool SeekCaretLine(CEditPublic& root) {
    CEditParaCursor& cursor = root.GetEditCursor();
    if (cursor.PrepareCaret(root.GetCaret()) == 0) return false;
    const int32_t line = root.GetCaret().GetPosition().Line;
    return line >= 0 && cursor.SeekPara(line) == line;
}

// The box kinds of the text boxes that hold paragraph anchors.
bool IsTextBoxKind(int32_t kind) {
    return kind == layout_kind::kBody || kind == layout_kind::kFootnote || kind == layout_kind::kLayoutBoxFrame;
}

// The checks of the cursor's current line for an anchor of the type at an item of it.
uint32_t CheckPlacement(CEditParaCursor& cursor, int32_t type, int32_t item) {
    if (cursor.GetTable().TestParaBit3(cursor.GetCurrentPara()) != 0) {
        return CEditFrameCaretSite::kParagraphRefusesAnchors;
    }
    const int32_t kind = cursor.GetCurParaLayoutKey().Kind;
    switch (type) {
        case kParagraphAnchor:
            return IsTextBoxKind(kind) ? 0 : CEditFrameCaretSite::kParagraphAnchorOutOfBox;
        case kPageAnchor:
            return kind == layout_kind::kBody ? 0 : CEditFrameCaretSite::kPageAnchorOutOfBody;
        case kCharacterAnchor:
            if (!IsTextBoxKind(kind) && kind != layout_kind::kHeaderFooter) {
                return CEditFrameCaretSite::kCharacterAnchorOutOfBox;
            }
            if (cursor.LineHasItems(item) == 0) return 0;
            return cursor.IsCaretStop(item, 0) != 0 ? 0 : CEditFrameCaretSite::kLineRefusesAnchor;
        default: return 0;
    }
}

// Where a paragraph anchor goes: the first element of the line's first item, or the line's
// start when it has no items laid out.
int32_t ParagraphAnchorIndex(CEditParaCursor& cursor) {
    const int32_t first = cursor.LineHasItems(0) != 0 ? cursor.GetPosInLine(0, 0, false) : -1;
    return first >= 0 ? first : cursor.GetParaStart();
}

}  // namespace

CEditPublic* CEditFrameCaretSite::Root() const {
    auto* root = dynamic_cast<CEditPublic*>(control_.GetEditRoot());
    return root != nullptr && root->IsControlLive() ? root : nullptr;
}

uint32_t CEditFrameCaretSite::CheckAnchorAtCaret(int32_t type) {
    CEditPublic* root = Root();
    if (root == nullptr) return kNoCaret;
    CEditBracket bracket(root);
    if (!SeekCaretLine(*root)) return kNoParagraph;
    return CheckPlacement(root->GetEditCursor(), type, root->GetCaret().GetPosition().Item);
}

bool CEditFrameCaretSite::PlaceCaretInBox(int32_t page, const CALayoutPoint& point, const CALayoutKey& box) {
    CEditPublic* root = Root();
    return root != nullptr && root->GetMouse().PlaceCaretInBox({page, point}, box) != 0;
}

bool CEditFrameCaretSite::AnchorAtCaret(int32_t frame, int32_t type) {
    CEditPublic* root = Root();
    if (root == nullptr || type < kCharacterAnchor || type > kPageAnchor) return false;
    CEditBracket bracket(root);
    CEditCaret& caret = root->GetCaret();
    CEditParaCursor& cursor = root->GetEditCursor();
    if (!SeekCaretLine(*root) || CheckPlacement(cursor, type, caret.GetPosition().Item) != 0) return false;
    const int32_t caretIndex = caret.GetPosition().CharIndex;
    const int32_t index = type == kParagraphAnchor || caretIndex < 0 ? ParagraphAnchorIndex(cursor) : caretIndex;
    const int32_t length = index >= 0 ? cursor.InsertFrameAnchor(index, frame, false, true) : 0;
    if (length <= 0) return false;
    // The caret keeps its place in the text: an anchor before it moves its index on.
    if (caretIndex >= 0 && index <= caretIndex) cursor.NotifyCaretText(caretIndex + length);
    cursor.ReplaceCaretAfterEdit(caret);
    return true;
}

bool CEditFrameCaretSite::MarkFrameOnPage(int32_t frame, bool toggle) {
    CEditPublic* root = Root();
    return root != nullptr && root->ControllerSite().MarkFrameOnPage(frame, toggle);
}

}  // namespace vlk
