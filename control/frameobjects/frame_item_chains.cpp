// The frame item objects' members on text chains, stacking order and a box's text (see
// frame_items.h).

#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_items.h"
#include "control/frameobjects/frame_link_edit.h"
#include "control/frameobjects/frame_order_edit.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

namespace {

// Activate's answers: the box is cut off at its page's edge; the frame is gone.
constexpr int32_t kNotShownWhole = 0x010114B4;
constexpr int32_t kFrameGone = 0x0101000A;

}  // namespace

// Hands out the linked frame's item. A frame of -1 means there is no neighbour, and the result is
// then left exactly as the caller passed it in, as it also is when the collection can make no
// item.
void CFrameItemMembers::SetLinkedItem(int32_t frame, kelto::CMacroValue& result) const {
    if (frame == -1) return;
    const plat::ComPtr<kelto::CDispatchPart> item = collection_.MakeItem(frame);
    // The result takes a reference of its own, because the local pointer gives up its one when the
    // method returns.
    if (item.Get() != nullptr) result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
}

void CFrameItemMembers::GetPrevLinkProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    if (controller != nullptr) SetLinkedItem(controller->GetFrameTable().GetPrevLink(slot_), result);
}

void CFrameItemMembers::GetNextLinkProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    if (controller != nullptr) SetLinkedItem(controller->GetFrameTable().GetNextLink(slot_), result);
}

void CFrameItemMembers::GetHeadLinkProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The walk starts from the item's own slot, so without a live controller the slot itself is
    // handed to SetLinkedItem, where the previous and next link members leave the result
    // untouched.
    int32_t head = slot_;
    if (const CFrameController* controller = LiveController()) controller->GetFrameTable().GoToChainHead(head);
    SetLinkedItem(head, result);
}

void CFrameItemMembers::GetTailLinkProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    int32_t tail = slot_;
    if (const CFrameController* controller = LiveController()) controller->GetFrameTable().GoToChainTail(tail);
    SetLinkedItem(tail, result);
}

void CFrameItemMembers::CallSplitLink(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CFrameController* controller = LiveController();
    bool done = false;
    if (controller != nullptr) {
        CFrameLinkEdit edit(*controller);
        // The kind of the collection picks the edit: layout boxes have their own split, and an
        // item of any other kind is handled as a merge field. Without a live controller no edit is
        // tried and the result is false.
        done = collection_.GetKind() == CDocFrame::kLayoutBox ? edit.SplitBoxAfter(slot_) : edit.SplitMergeFieldAfter(slot_);
    }
    result.SetBool(done ? 1 : 0);
}

void CFrameItemMembers::CallReleaseLink(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CFrameController* controller = LiveController();
    bool done = false;
    if (controller != nullptr) {
        CFrameLinkEdit edit(*controller);
        // Releasing chooses between box and merge field in the same way as splitting, and reports
        // the edit's own answer as the Boolean result.
        done = collection_.GetKind() == CDocFrame::kLayoutBox ? edit.ReleaseBox(slot_) : edit.ReleaseMergeField(slot_);
    }
    result.SetBool(done ? 1 : 0);
}

// The six stacking members differ only in the CFrameOrderEdit method they pass here, so the check
// for a live controller stands in one place. They return nothing to the macro: on a frame that is
// gone the call simply has no effect.
void CFrameItemMembers::ChangeOrder(void (CFrameOrderEdit::*change)(int32_t)) {
    CFrameController* controller = LiveController();
    if (controller == nullptr) return;
    CFrameOrderEdit edit(*controller);
    (edit.*change)(slot_);
}

void CFrameItemMembers::CallBringToFront(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChangeOrder(&CFrameOrderEdit::BringFrameToFront);
}

void CFrameItemMembers::CallSendToBack(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChangeOrder(&CFrameOrderEdit::SendFrameToBack);
}

void CFrameItemMembers::CallBringForward(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChangeOrder(&CFrameOrderEdit::BringFrameForward);
}

void CFrameItemMembers::CallSendBackward(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChangeOrder(&CFrameOrderEdit::SendFrameBackward);
}

void CFrameItemMembers::CallBringInFrontOfText(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChangeOrder(&CFrameOrderEdit::BringFrameInFrontOfText);
}

void CFrameItemMembers::CallSendBehindText(kelto::CMacroArgs&, kelto::CMacroValue&) {
    ChangeOrder(&CFrameOrderEdit::SendFrameBehindText);
}

void CFrameItemMembers::CallActivate(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CFrameController* controller = LiveController();
    // A frame that is gone is reported through the returned number, not through the control's last
    // error.
    if (controller == nullptr) {
        result.SetLong(kFrameGone);
        return;
    }
    // This test comes before the caret is moved, so a box that is cut off is answered with its
    // code and the caret stays where it was.
    if (!controller->IsFrameShownWhole(slot_)) {
        result.SetLong(kNotShownWhole);
        return;
    }
    // A box shown whole that the caret cannot enter still answers 0, as the caret's own refusal
    // is shown to the host.
    static_cast<void>(controller->EnterFrameText(slot_));
    result.SetLong(0);
}

}  // namespace vlk
