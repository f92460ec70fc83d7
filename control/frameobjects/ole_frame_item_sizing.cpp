// An embedded object's frame following its item (see frame_controller.h): the frame sized from
// the size the object reports, resized to a rectangle the object asks for, deleted when the
// object closed blank, laid out again when the object changed; the presentation's undo record.

#include <cstdint>
#include <utility>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/com/ole_interfaces.h"
#include "platform/util/saturate.h"
#include "control/styles/frame_text_format.h"

namespace vlk {

namespace {

// A control that takes any size it is given: the frame's size is not handed back to it.
bool RecomposesOnResize(const CVadFrameInfo& item) {
    return item.IsControl() && (item.GetMiscStatus() & plat::OLEMISC_RECOMPOSEONRESIZE) != 0;
}

}  // namespace

void CFrameController::RefreshAfterItemChange() {
    static_cast<void>(RecomposeSelection(false));  // 0 when memory runs out: the marks stay as they were
    if (caretSite_ != nullptr) caretSite_->SyncViewState();
}

int CFrameController::SetFrameSizeFromItem(int32_t frame, plat::gfx::Size& size) {
    if (itemBusy_) return 0;
    const CVadFrameInfo* item = GetFrameOleItem(frame);
    CALayoutRect placement;
    if (item == nullptr || GetFramePageRect(frame, placement) == 0) return 0;
    const bool rotated = item->IsRotated();
    int32_t width = rotated ? size.height : size.width;
    int32_t height = rotated ? size.width : size.height;
    if (width <= 0 || height <= 0) return 0;
    if (frames_.GetFrameType(frame) == CFrameTracker::kCharacterAnchor) FitToAnchorLine(frame, placement);
    static_cast<void>(FitSizeToBlock(placement, width, height, kFitWidth | kFitHeight));  // 0: it fits as it is
    // A page frame measured from the page's right edge keeps that edge: its offset counts from
    // there, so the new width changes nothing else.
    frames_.SetSize(frame, width, height);
    if (!RecomposesOnResize(*item)) size = rotated ? plat::gfx::Size{height, width} : plat::gfx::Size{width, height};
    static_cast<void>(RelayoutFrame(frame));  // 0: not laid out any more, nothing to show
    RefreshAfterItemChange();
    if (CUndoJournal* journal = control_.GetUndoJournal()) journal->Clear();
    return 1;
}

void CFrameController::FitToAnchorLine(int32_t frame, CALayoutRect& rect) const {
    CAFrameAnchorPlace place;
    if (layout_.GetFrameAnchorPlace(frame, place) == 0 || place.Box.Kind != layout_kind::kHeaderFooter) return;
    const CALayoutLine* line = place.Area->GetLine(place.Line);
    if (line == nullptr) return;
    if (IsFrameAnchorVertical(frame)) {
        rect.Left = plat::SaturateInt32(int64_t{rect.Right} - line->Height);
    } else {
        rect.Bottom = plat::SaturateInt32(int64_t{rect.Top} + line->Height);
    }
}

bool CFrameController::ResizeFrameByType(int32_t frame, const CALayoutRect& from, const CALayoutRect& to) {
    if (frames_.GetFrameType(frame) != CFrameTracker::kCharacterAnchor) return SizeOleFrame(frame, from, to);
    // A frame in a line stands where its line puts it: only its size changes.
    GrowFrameSize(frame, from, to);
    return RelayoutFrame(frame) != 0;
}

int CFrameController::ResizeItemFrame(int32_t frame, CALayoutRect& rect) {
    CALayoutRect old;
    if (layout_.GetFrameRect(frame, old) == 0) return 0;
    CALayoutRect target = rect;
    if (target == old || target.Width() <= 0 || target.Height() <= 0 || CanResizeFrameTo(frame, target) == 0) {
        rect = old;
        return 0;
    }
    CUndoJournal* journal = control_.GetUndoJournal();
    if (journal != nullptr) static_cast<void>(journal->StoreUndoStep());
    const bool resized = ResizeFrameByType(frame, old, target);
    CALayoutRect placed;
    int result = 0;
    if (resized && layout_.GetFrameRect(frame, placed) != 0) {
        rect = placed;
        RefreshAfterItemChange();
        result = 1;
    } else {
        rect = old;
        if (journal != nullptr) static_cast<void>(journal->UndoInternal(true));  // 0: the journal is cleared anyway
    }
    if (journal != nullptr) journal->Clear();
    return result;
}

int CFrameController::DeleteItemFrame(int32_t frame, bool skip) {
    CUndoJournal* journal = control_.GetUndoJournal();
    if (journal != nullptr) journal->Clear();
    if (skip || frames_.GetFrame(frame) == nullptr) return 0;
    // Nothing of the deletion is journaled: the frame goes for good.
    if (journal != nullptr) journal->Suspend();
    static_cast<void>(TakeFrameOffLayout(frame));  // 0: it had no box
    const int32_t deleted = frames_.DeleteFrame(frame);
    if (journal != nullptr) journal->Resume();
    RefreshAfterItemChange();
    return deleted != 0 ? 1 : 0;
}

void CFrameController::OnItemChanged(int32_t frame) {
    if (frames_.GetFrameKind(frame) != CDocFrame::kEmbeddedObject) return;
    control_.SetModified();
    CVadFrameInfo* item = GetFrameOleItem(frame);
    if (item == nullptr || frames_.GetFrameType(frame) == CFrameTracker::kCharacterAnchor ||
        !item->GetPrivateControlInterface()) {
        return;
    }
    static_cast<void>(RelayoutFrame(frame));  // 0: not laid out, nothing to show
    RefreshAfterItemChange();
}

int CFrameController::SavePresentationUndo(int32_t frame, plat::gfx::Size presentation, plat::gfx::Point offset) {
    if (frame == -1) return 1;
    auto* object = dynamic_cast<CEmbedDocFrame*>(frames_.GetFrameOfKind(frame, CDocFrame::kEmbeddedObject));
    return object != nullptr && object->RecordExtentsUndo(presentation, offset) == 1 ? 1 : 0;
}

bool CFrameController::IsBoxFlagSet(int32_t frame) const {
    const CFrameTextFormat* format = frames_.GetFrameBoxRecord(frame);
    return format != nullptr && format->TextFlow == 1;
}

}  // namespace vlk
