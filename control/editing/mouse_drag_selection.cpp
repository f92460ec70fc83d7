// The selection dragged with button 1: the press on it that may become a drag, the drag loop
// with the selection's data, what a move or copy leaves behind, and the cursor of a selection
// drag.
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/button_drop_source.h"
#include "control/editing/drag_data_site.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_command_site.h"
#include "control/editing/range_unit.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_range_table.h"
#include "platform/com/drop_source.h"
#include "platform/win/cursors.h"
#include "platform/win/drag_drop.h"
#include "platform/win/messages.h"

namespace vlk {

namespace {

constexpr uint32_t kReadOnlyStateBit = 0x2;
// xvlRangeStatusChanged of ranges the control builds: cancelled, and the moved source deleted.
constexpr int32_t kDragControlRanges = 1;
constexpr int32_t kDragStatusCancelled = 0;
constexpr int32_t kDragStatusDeleted = 2;
// The command states of the ranges there are.
constexpr int32_t kStatesOfRanges = 1;

// The selection's cursors: vertical writing, and the page-layout areas of kind 9.
constexpr uint32_t kVerticalSelectionCursor = 109;
constexpr uint32_t kAreaSelectionCursor = 120;
constexpr uint32_t kSideAreaSelectionCursor = 121;
constexpr int32_t kPageLayoutAreaKind = 9;

// The document's range table of the edit root object; null without one (or when none is held
// and create is false).
CTextRangeTable* DocumentRangeTable(CEditPublic& root, bool create) {
    if (!root.HasControl()) return nullptr;
    ITextDocument* document = root.GetLayoutState().GetTextStores().GetTextDocument();
    return document != nullptr ? document->GetRangeTable(create ? 1 : 0) : nullptr;
}

}  // namespace

bool CEditMouse::IsPressOnSelection(const CPagePoint& at, uint32_t keyFlags) {
    dragPending_ = false;
    CVireonControl& control = caret_.GetControl();
    if (control.GetKeyAssign() != 1 || caret_.GetRangeMode() != 0) return false;
    if (GetButtonRecord(1).state != button_state::kPressed) return false;
    if ((control.GetDocumentStateFlags() & kReadOnlyStateBit) != 0) return false;
    const uint32_t modifiers = keyFlags & (mouse_keys::kShift | mouse_keys::kControl | mouse_keys::kAlt);
    if (modifiers != 0 && modifiers != mouse_keys::kControl) return false;
    if (!at.IsOnLayout() || root_.GetRanges().HitTestPoint(at.page, at.point) != 1) return false;
    const int32_t listed = root_.GetRanges().GetCount();
    const bool oneRange = caret_.HasOpenRange() ? listed == 0 : listed == 1;
    dragPending_ = oneRange;
    return dragPending_;
}

void CEditMouse::ReleasePendingDrag(const CPagePoint& at) {
    if (!dragPending_) return;
    dragPending_ = false;
    CancelRangeOnClick();
    static_cast<void>(PlaceCaretAtPoint(at));
}

int32_t CEditMouse::DragSelection() {
    dragPending_ = false;
    static_cast<void>(caret_.EndRange(0));
    CEditRange& ranges = root_.GetRanges();
    const CRangeUnit* first = ranges.GetItem(0);
    const int32_t draggedType = first != nullptr ? first->GetRangeType() : CRangeUnit::kTypeCharacters;
    IDragDataSite* site = root_.DragData();
    plat::ComPtr<plat::IDataObject> data;
    if (first != nullptr && site != nullptr) data = site->MakeRangeData(root_, *first);
    if (!data) {
        caret_.UpdateCommandStates(kStatesOfRanges);
        return 0;
    }
    dragRunning_ = true;
    dropFailed_ = false;
    CButtonDropSource source;
    uint32_t effect = plat::DROPEFFECT_NONE;
    // The undo step a drop here opened ends with the drag, whichever way it ends.
    // So does the mark of the text it pasted.
    struct CDropStepEnd {
        CEditMouse& mouse;
        ~CDropStepEnd() {
            mouse.dropStep_.reset();
            TextRange span;
            static_cast<void>(mouse.TakeDropMark(span));
        }
    } dropStepEnd{*this};
    static_cast<void>(
        plat::win::DoDragDrop(data.Get(), &source, plat::DROPEFFECT_COPY | plat::DROPEFFECT_MOVE, &effect));
    // Still set: the drop landed outside this control.
    const bool droppedElsewhere = dragRunning_;
    dragRunning_ = false;
    CVireonControl& control = caret_.GetControl();
    int32_t result = 0;
    // A drop here changed the text the listed ranges lie in: they follow it first. Elsewhere
    // nothing of this control changed.
    if (droppedElsewhere || ranges.UpdateAfterEdit(nullptr) != 0) {
        const CRangeUnit* moved = ranges.GetItem(0);
        if ((effect & plat::DROPEFFECT_MOVE) != 0 && moved != nullptr) {
            // Dropped elsewhere, the source's deletion is an undo step of its own; dropped here,
            // it joins the paste's step. A moved box leaves blanks of its widths, as its cut does
            // (moved here, the drop cleared it itself and answers a copy).
            const int32_t removal =
                draggedType == CRangeUnit::kTypeRectangle ? range_command::kClearAll : range_command::kDelete;
            CRangeCommandRecord record;
            if (root_.RangeCommands().RunRangeCommand(root_, *moved, removal, &record) == 0) {
                control.Beep();
                caret_.UpdateCommandStates(kStatesOfRanges);
                return 0;
            }
            static_cast<void>(caret_.CancelRange(CEditCaret::kCancelListed, CEditCaret::kCancelNoEvent));
            control.FireRangeStatusChanged(kDragControlRanges, kDragStatusDeleted);
            result = 1;
        } else if ((effect & plat::DROPEFFECT_COPY) != 0) {
            static_cast<void>(caret_.CancelRange(CEditCaret::kCancelListed, CEditCaret::kCancelNoEvent));
            control.FireRangeStatusChanged(kDragControlRanges, kDragStatusCancelled);
            result = 1;
        } else {
            result = dropFailed_ ? -1 : 0;
        }
        if (result == 1 && !droppedElsewhere) SelectDroppedText(draggedType);
    }
    caret_.UpdateCommandStates(kStatesOfRanges);
    return result;
}

void CEditMouse::NoteDroppedText(const CTextPos& before) {
    TextRange stale;
    static_cast<void>(TakeDropMark(stale));
    const CTextPos& after = caret_.GetPosition();
    if (after.TextId != before.TextId || before.CharIndex < 0 || after.CharIndex <= before.CharIndex) return;
    CTextRangeTable* table = DocumentRangeTable(root_, true);
    uint16_t id = kNoDropMark;
    if (table != nullptr && table->AddRange(before.TextId, before.CharIndex, after.CharIndex, id)) dropMarkId_ = id;
}

bool CEditMouse::TakeDropMark(TextRange& span) {
    if (dropMarkId_ == kNoDropMark) return false;
    CTextRangeTable* table = DocumentRangeTable(root_, false);
    const bool held = table != nullptr && table->CopyEntry(dropMarkId_, span);
    if (held) static_cast<void>(table->RemoveAndDelete(dropMarkId_));
    dropMarkId_ = kNoDropMark;
    return held;
}

void CEditMouse::SelectDroppedText(int32_t type) {
    TextRange span;
    if (!TakeDropMark(span) || span.storeId != caret_.GetPosition().TextId) return;
    static_cast<void>(caret_.SelectChars(span.start, span.end, type));
}

void CEditMouse::BeginDropHere() {
    if (!dropStep_) dropStep_.emplace(caret_.GetControl().GetUndoJournal());
}

void CEditMouse::SetSelectionCursor() {
    static const bool registered = [] {
        for (const uint32_t id : {kVerticalSelectionCursor, kAreaSelectionCursor, kSideAreaSelectionCursor}) {
            plat::win::AddCursorResource(id);
        }
        return true;
    }();
    static_cast<void>(registered);
    uint32_t id = plat::win::IDC_IBEAM;
    if (caret_.IsVerticalWriting()) id = kVerticalSelectionCursor;
    const CALayoutKey key = caret_.StoredLayoutKey();
    if (key.Kind == kPageLayoutAreaKind) {
        if (key.Number == 1 || key.Number == 2) id = kAreaSelectionCursor;
        if (key.Number == 5 || key.Number == 6) id = kSideAreaSelectionCursor;
    }
    if (const plat::win::CursorHandle cursor = plat::win::LoadCursor(id)) static_cast<void>(plat::win::SetCursor(cursor));
}

}  // namespace vlk
