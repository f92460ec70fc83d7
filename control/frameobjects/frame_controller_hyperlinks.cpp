// The hyperlinks of frames: the frame controller's cancel of the selected frames' hyperlinks, the
// frame whose hyperlink applies and its link hit test (see frame_controller.h), and whether an
// embedded object's item has one (see frame_items.h).

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_items.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/frame_wrap.h"
#include "control/frames/link_records.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

int32_t CFrameController::CancelSelectedHyperlinks() {
    int32_t cancelled = 0;
    bool stepOpened = false;
    for (int32_t i = 0; i < selection_.GetCount(); ++i) {
        const int32_t id = selection_.GetFrameId(i);
        CDocFrame* frame = frames_.GetFrame(id);
        CHyperlinkRecord* link = frames_.GetHyperlinkRecord(id);
        if (frame == nullptr || link == nullptr || !link->IsPresent()) continue;
        if (!stepOpened) {
            if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
            stepOpened = true;
        }
        // A link whose old texts cannot be journaled stays, so that Undo never loses one.
        if (frame->RecordUndo(undo_code::kFrameHyperlinkChanged) == 0) continue;
        link->Address.Clear();
        link->SubAddress.Clear();
        link->Caption.Clear();
        ++cancelled;
    }
    return cancelled;
}

int32_t CFrameController::HitTestFrameLink(int32_t page, const CALayoutPoint& point, const char16_t*& address,
                                           const char16_t*& subAddress) {
    const CALayoutObject* box = layout_.FindFrameAtPoint(page, point.X, point.Y);
    if (box == nullptr) return -1;
    const int32_t frame = box->GetKey().Number;
    // A selected frame takes the click as the selection's: its links do not act.
    if (selection_.IsSelected(frame)) return -1;
    const CALayoutRect rect = box->GetAbsoluteRect();
    const FramePoint local{HeldSum(point.X, -int64_t{rect.Left}), HeldSum(point.Y, -int64_t{rect.Top})};
    return frames_.HitTestLink(frame, local, address, subAddress) != 0 ? frame : -1;
}

int32_t CFrameController::FindInPlaceActiveFrame() const {
    for (int32_t frame = 0; frame < frames_.GetSlotCount(); ++frame) {
        const auto* object =
            dynamic_cast<const CEmbedDocFrame*>(frames_.GetFrameOfKind(frame, CDocFrame::kEmbeddedObject));
        const CVadFrameInfo* item = object != nullptr ? object->GetOleItem(false) : nullptr;
        if (item != nullptr && item->IsInPlaceActive()) return frame;
    }
    return -1;
}

int CFrameController::GetHyperlinkFrame(int32_t& frame, const CHyperlinkRecord*& link) const {
    frame = FindInPlaceActiveFrame();
    if (frame < 0) frame = selection_.GetCount() == 1 ? selection_.GetFrameId(0) : GetFrameAtCaret();
    link = frame >= 0 ? frames_.GetHyperlinkRecord(frame) : nullptr;
    if (link != nullptr && link->IsPresent()) return 1;
    frame = -1;
    link = nullptr;
    return 0;
}

void COleFrame::GetEnableHyperlinkProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    const CHyperlinkRecord* link =
        controller != nullptr ? controller->GetFrameTable().GetHyperlinkRecord(GetSlot()) : nullptr;
    result.SetBool(link != nullptr && link->IsPresent());
}

}  // namespace vlk
