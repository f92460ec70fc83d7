// The caret's side of the frame controller (see edit_frame_caret_site.h).

#include "control/editing/edit_frame_caret_site.h"

#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_line_room.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/editing/point_position.h"
#include "control/editing/text_access.h"
#include "control/editing/text_pos.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "platform/util/saturate.h"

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

// The field kinds a line's elements can carry that decide whether it takes an anchor: an anchor
// may follow a calculation field; a frame-text field keeps anchors out of its line.
constexpr uint16_t kCalculationField = 7;
constexpr uint16_t kFrameTextField = 71;

// Whether a field of the kind stands in the item's line of the current paragraph (a field whose
// code the layout shows as no element counts for the line that shows what follows it).
bool LineHoldsField(CEditParaCursor& cursor, int32_t item, uint16_t kind) {
    CTextAccessor* accessor = cursor.GetTextAccessor();
    CTextFieldAccess* fields = accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
    const int32_t start = cursor.GetParaStart();
    if (fields == nullptr || start < 0) return false;
    const int32_t end = start + cursor.GetParaLength();
    for (int32_t pos = start; pos < end && fields->FindFieldOfKind(pos, end, kind) != 0; ++pos) {
        if (cursor.FindLine(pos, true, false) == item) return true;
    }
    return false;
}

}  // namespace

bool CanAnchorInLine(CEditParaCursor& cursor, int32_t item) {
    return !LineHoldsField(cursor, item, kFrameTextField);
}

uint32_t CheckAnchorPlacement(CEditParaCursor& cursor, int32_t type, int32_t item) {
    if (cursor.GetTable().TestParaBit3(cursor.GetCurrentPara()) != 0) {
        return CEditFrameCaretSite::kParagraphRefusesAnchors;
    }
    const int32_t kind = cursor.GetCurParaLayoutKey().Kind;
    if (type == kParagraphAnchor && !IsTextBoxKind(kind)) return CEditFrameCaretSite::kParagraphAnchorOutOfBox;
    if (type == kPageAnchor && kind != layout_kind::kBody) return CEditFrameCaretSite::kPageAnchorOutOfBody;
    if (type == kCharacterAnchor && !IsTextBoxKind(kind) && kind != layout_kind::kHeaderFooter) {
        return CEditFrameCaretSite::kCharacterAnchorOutOfBox;
    }
    if (!CanAnchorInLine(cursor, item)) return CEditFrameCaretSite::kLineRefusesAnchor;
    if (cursor.LineHasItems(item) == 0 || LineHoldsField(cursor, item, kCalculationField)) return 0;
    // Otherwise the line's first element must be a caret stop (not inside a field laid out as
    // one unit). Anchors already at the line's start do not refuse: frames share a line start.
    return cursor.IsCaretStop(item, 0) != 0 ? 0 : CEditFrameCaretSite::kLineRefusesAnchor;
}

namespace {

// Where a paragraph anchor goes: the first element of the line's first item, or the line's
// start when it has no items laid out.
int32_t ParagraphAnchorIndex(CEditParaCursor& cursor) {
    const int32_t first = cursor.LineHasItems(0) != 0 ? cursor.GetPosInLine(0, 0, false) : -1;
    return first >= 0 ? first : cursor.GetParaStart();
}

// The frame index an anchor names; bit 31 of its value is no part of it.
constexpr int32_t kFrameIndexMask = 0x7FFFFFFF;

// The caret keeps its place in its text when `delta` units go in (or out, negative) at `at`: an
// index past the place moves with the change (also one at the place when units go in).
void KeepCaretText(CEditParaCursor& cursor, CEditCaret& caret, int32_t at, int32_t delta) {
    if (!cursor.IsCaretText(caret)) return;
    const int32_t index = caret.GetPosition().CharIndex;
    if (index < 0 || index < at || (index == at && delta < 0)) return;
    cursor.NotifyCaretText(std::max(at, index + delta));
}

// The line under the page point in the box's text made the cursor's current line, then the
// checks for an anchor of the type there.
uint32_t CheckLineAtPoint(CEditParaCursor& cursor, int32_t type, int32_t page, const CALayoutPoint& point,
                          const CALayoutKey& box) {
    CALayoutPoint local;
    if (LineInBoxAtPagePoint(cursor, page, box, point, local) < 0) return CEditFrameCaretSite::kNoParagraph;
    // An anchor goes to the line's start: its first item decides.
    return CheckAnchorPlacement(cursor, type, 0);
}

}  // namespace

CEditPublic* CEditFrameCaretSite::Root() const {
    auto* root = dynamic_cast<CEditPublic*>(control_.GetEditRoot());
    return root != nullptr && root->IsControlLive() ? root : nullptr;
}

int32_t CEditFrameCaretSite::CaretBoxKind() {
    CEditPublic* root = Root();
    if (root == nullptr) return 0;
    CEditBracket bracket(root);
    return SeekCaretLine(*root) ? root->GetEditCursor().GetCurParaLayoutKey().Kind : 0;
}

uint32_t CEditFrameCaretSite::CheckAnchorAtCaret(int32_t type) {
    CEditPublic* root = Root();
    if (root == nullptr) return kNoCaret;
    CEditBracket bracket(root);
    if (!SeekCaretLine(*root)) return kNoParagraph;
    return CheckAnchorPlacement(root->GetEditCursor(), type, root->GetCaret().GetPosition().Item);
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
    if (!SeekCaretLine(*root) || CheckAnchorPlacement(cursor, type, caret.GetPosition().Item) != 0) return false;
    const int32_t caretIndex = caret.GetPosition().CharIndex;
    const int32_t index = type == kParagraphAnchor || caretIndex < 0 ? ParagraphAnchorIndex(cursor) : caretIndex;
    const int32_t length = index >= 0 ? cursor.InsertFrameAnchor(index, frame, false, true) : 0;
    if (length <= 0) return false;
    // The caret keeps its place in the text: an anchor before it moves its index on.
    if (caretIndex >= 0 && index <= caretIndex) cursor.NotifyCaretText(caretIndex + length);
    cursor.ReplaceCaretAfterEdit(caret);
    return true;
}

int32_t CEditFrameCaretSite::SeekFrameAnchor(CEditPublic& root, int32_t frame) {
    CALayoutManager& layout = root.GetLayoutManager();
    CEditParaCursor& cursor = root.GetEditCursor();
    int32_t line = -1;
    CALayoutKey box;
    const int32_t page = layout.GetFramePage(frame);
    const CALayoutObject* placed = layout.FindFrameObject(frame);
    if (placed == nullptr || page < 0 || layout.GetFrameAnchorBox(frame, line, box) == 0 ||
        cursor.SeekLayoutKey(box, page) == 0 || cursor.SeekPara(line) != line) {
        return -1;
    }
    // The layout keeps where the anchor stood when it placed the frame; an anchor that names its
    // frame by data is found by its index anywhere else in the text.
    const int32_t kept = placed->GetAnchorValue();
    if (kept >= 0 && (cursor.AnchoredFrameAt(kept) & kFrameIndexMask) == frame) return kept;
    const int32_t found = cursor.FindFrameAnchor(cursor.GetParaStart(), -1, frame);
    return found >= 0 ? found : cursor.FindFrameAnchor(0, -1, frame);
}

uint32_t CEditFrameCaretSite::CheckAnchorAtPoint(int32_t type, int32_t page, const CALayoutPoint& point,
                                                 const CALayoutKey& box) {
    CEditPublic* root = Root();
    if (root == nullptr) return kNoCaret;
    CEditBracket bracket(root);
    return CheckLineAtPoint(root->GetEditCursor(), type, page, point, box);
}

bool CEditFrameCaretSite::LineBandAtPoint(int32_t page, const CALayoutPoint& point, const CALayoutKey& box,
                                          bool paragraphEnd, CFrameLineBand& out) {
    CEditPublic* root = Root();
    if (root == nullptr) return false;
    CEditBracket bracket(root);
    CEditParaCursor& cursor = root->GetEditCursor();
    CALayoutPoint local;
    int32_t line = LineInBoxAtPagePoint(cursor, page, box, point, local);
    if (line < 0) return false;
    if (paragraphEnd) {
        // A paragraph that runs on into another box or page ends where this box does.
        const int32_t last = cursor.GetGroupLastPara();
        if (last > line && cursor.GetParaLayoutKey(last) == box && cursor.GetParaPage(last) == page) line = last;
    }
    CParaTable& table = cursor.GetTable();
    const CALayoutLine* record = table.GetParaLine(line);
    if (record == nullptr) return false;
    out.BaselineMode = record->BaselineMode;
    CALayoutRect& band = out.Band;
    const int32_t top = table.GetSpanOffset(line, false);
    const int32_t bottom = plat::SaturateInt32(int64_t{top} + table.GetParaExtent(line, false));
    // The line's two edges across it, on the page: in vertical writing the box's local frame
    // turns, so the corners are taken as they come.
    CTextAccess& access = cursor.GetTextAccess();
    const CALayoutPoint a = access.LocalToPage(page, box, local.X, top, false);
    const CALayoutPoint b = access.LocalToPage(page, box, local.X, bottom, false);
    const CALayoutObject* object = root->GetLayoutManager().FindObjectOnPage(page, box);
    if (object == nullptr) return false;
    const CALayoutRect inner = object->GetInnerRect();
    if (object->IsVerticalWriting() != 0) {
        band = {std::min(a.X, b.X), inner.Top, std::max(a.X, b.X), inner.Bottom};
    } else {
        band = {inner.Left, std::min(a.Y, b.Y), inner.Right, std::max(a.Y, b.Y)};
    }
    return true;
}

bool CEditFrameCaretSite::MoveAnchorToPoint(int32_t frame, int32_t type, int32_t page, const CALayoutPoint& point,
                                            const CALayoutKey& box) {
    CEditPublic* root = Root();
    if (root == nullptr || type < kCharacterAnchor || type > kPageAnchor) return false;
    CEditBracket bracket(root);
    CEditCaret& caret = root->GetCaret();
    CEditParaCursor& cursor = root->GetEditCursor();
    // The line is checked before anything changes, and again once the anchor left its place.
    if (CheckLineAtPoint(cursor, type, page, point, box) != 0) return false;
    const int32_t old = SeekFrameAnchor(*root, frame);
    if (old < 0) return false;
    const CALayoutKey oldBox = cursor.GetCurParaLayoutKey();
    const int32_t oldPage = cursor.GetCurParaPage();
    static_cast<void>(root->GetLayoutManager().RemoveFrame(frame));  // 0: no box left to take off
    const int32_t removed = cursor.RemoveFrameAnchor(old, true);
    if (removed <= 0) return false;
    KeepCaretText(cursor, caret, old, -removed);
    // The lines are found anew: the removal laid the old anchor's text out again.
    int32_t length = 0;
    int32_t index = -1;
    if (CheckLineAtPoint(cursor, type, page, point, box) == 0) {
        index = ParagraphAnchorIndex(cursor);
        length = index >= 0 ? cursor.InsertFrameAnchor(index, frame, false, true) : 0;
    }
    if (length <= 0) {
        // Refused there after all: the anchor goes back where it was, so the frame keeps one.
        index = old;
        length = cursor.SeekLayoutKey(oldBox, oldPage) != 0 ? cursor.InsertFrameAnchor(old, frame, false, true) : 0;
        if (length > 0) KeepCaretText(cursor, caret, index, length);
        cursor.ReplaceCaretAfterEdit(caret);
        return false;
    }
    KeepCaretText(cursor, caret, index, length);
    cursor.ReplaceCaretAfterEdit(caret);
    return true;
}

void CEditFrameCaretSite::SyncViewState() {
    if (CEditPublic* root = Root()) root->SyncViewState();
}

bool CEditFrameCaretSite::RelayoutAnchor(int32_t frame, bool rebuild) {
    CEditPublic* root = Root();
    if (root == nullptr) return false;
    CEditBracket bracket(root);
    if (SeekFrameAnchor(*root, frame) < 0) return false;
    CEditParaCursor& cursor = root->GetEditCursor();
    if (rebuild) static_cast<void>(root->GetLayoutManager().RemoveFrame(frame));  // 0: no box left to take off
    // The frame may push any later line.
    return cursor.RelayoutParas(cursor.GetCurrentPara(), -2) != 0;
}

bool CEditFrameCaretSite::MarkFrameOnPage(int32_t frame, bool toggle) {
    CEditPublic* root = Root();
    return root != nullptr && root->ControllerSite().MarkFrameOnPage(frame, toggle);
}

bool CEditFrameCaretSite::CaretLineHasRoom() {
    CEditPublic* root = Root();
    return root != nullptr && vlk::CaretLineHasRoom(*root);
}

}  // namespace vlk
