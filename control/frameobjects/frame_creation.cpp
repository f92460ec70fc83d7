// The frame controller's work with the caret (see frame_controller.h): frames made at the caret
// (a creation record filled from the frame setup, the frame object made in the frame table and
// anchored at the caret through the caret site; a frame that cannot be anchored is deleted
// again, so that the table keeps no frame without an anchor) and frames selected on their page.

#include <memory>

#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/frame_decoration.h"
#include "control/frames/frame_descriptor.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// The text layout's writing direction byte of vertical text.
constexpr uint8_t kVerticalTextFlow = 1;
constexpr int16_t kCharacterAnchorType = 0;
constexpr int16_t kParagraphAnchorType = 1;

}  // namespace

uint32_t CFrameController::CheckAnchorAtCaret(int32_t type) const {
    return caretSite_ != nullptr ? caretSite_->CheckAnchorAtCaret(type) : kNoCaret;
}

int CFrameController::CanMakeFrameAtCaret() {
    const uint32_t refused = CheckAnchorAtCaret(setup_.GetAnchorType());
    if (refused == 0) return 1;
    control_.SetLastError(static_cast<int32_t>(refused));
    return 0;
}

int CFrameController::CreateFrameObject(CFrameDescriptor& spec, CVadFrameInfo* item) {
    if (frames_.IsNameFree(spec.Name, static_cast<uint16_t>(spec.Kind)) == 0) return 0;
    const bool embedded = spec.Kind == CDocFrame::kEmbeddedObject && item != nullptr;
    if (!embedded && spec.Kind != CDocFrame::kLayoutBox && spec.Kind != CDocFrame::kMergeField) return 0;
    if (frames_.CreateFromDescriptor(frames_.CreateFrame(spec.Kind), spec) == 0) return 0;
    const uint8_t flow = setup_.IsVerticalText() ? kVerticalTextFlow : 0;
    CDocFrame* made = frames_.GetFrame(spec.FrameIndex);
    if (made != nullptr) CopySetupDecoration(*made);
    if (auto* object = dynamic_cast<CEmbedDocFrame*>(made); object != nullptr && embedded) {
        object->SetOleItem(item);
        item->SetFrameId(spec.FrameIndex);
        return 1;
    }
    if (auto* box = dynamic_cast<CLayoutBoxDocFrame*>(made)) {
        box->SetTextLayoutByte5(flow);
        // The box's text has a store of its own from the start.
        if (box->CreateTextStore() != 0) return 1;
    } else if (auto* field = dynamic_cast<CMergeFieldDocFrame*>(made)) {
        field->SetTextLayoutByte5(flow);
        field->SetMergeItem(setup_.GetMergeFieldIndex());
        return 1;
    }
    static_cast<void>(frames_.DeleteFrame(spec.FrameIndex));  // registered a moment ago: it goes
    spec.FrameIndex = -1;
    return 0;
}

void CFrameController::CopySetupDecoration(CDocFrame& frame) {
    CFrameDecoration* decoration = frame.GetDecoration();
    if (decoration == nullptr) return;
    // Without a journal nothing is recorded and the copy goes on.
    static_cast<void>(frame.RecordUndo(undo_code::kFrameDecorationChanged));
    decoration->border = setup_.GetDecorationBorder();
    decoration->outline = setup_.GetDecorationOutline();
    frame.InvalidateDecorationRegions();
}

int CFrameController::CreateFrameFromSpec(CFrameDescriptor& spec, CVadFrameInfo* item, bool fileDrop) {
    setup_.FillFrameSpec(spec);
    if (fileDrop && caretSite_ != nullptr) {
        // A dropped file stands at its paragraph, on the left; a header or footer takes it at the
        // character.
        spec.Type = caretSite_->CaretBoxKind() == layout_kind::kHeaderFooter ? kCharacterAnchorType : kParagraphAnchorType;
        spec.HAlign = 0;
    }
    const int32_t type = spec.Type;
    int anchored = 0;
    if (caretSite_ != nullptr && CreateFrameObject(spec, item) != 0) {
        if (caretSite_->AnchorAtCaret(spec.FrameIndex, type)) {
            anchored = 1;
            static_cast<void>(layout_.RefreshFrame(spec.FrameIndex));  // 0: not on a laid-out page yet
            RedrawFrame(spec.FrameIndex);
        } else {
            static_cast<void>(frames_.DeleteFrame(spec.FrameIndex));
            spec.FrameIndex = -1;
        }
    }
    setup_.ResetMake();
    return anchored;
}

int CFrameController::SelectFrameOnPage(int32_t frame, bool extend) {
    if (selection_.IsSelected(frame)) return 1;
    if (caretSite_ == nullptr || frames_.GetFrame(frame) == nullptr) return 0;
    static_cast<void>(caretSite_->MarkFrameOnPage(frame, extend));
    return selection_.IsSelected(frame) ? 1 : 0;
}

void CFrameController::DeselectFrameOnPage(int32_t frame) {
    // A marked frame toggled leaves the marks.
    if (caretSite_ != nullptr && selection_.IsSelected(frame)) static_cast<void>(caretSite_->MarkFrameOnPage(frame, true));
}

}  // namespace vlk
