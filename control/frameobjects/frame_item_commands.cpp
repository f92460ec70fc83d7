// The frame item objects' delete, cut and copy, their content as a data object, the command
// rules and the anchor type check, leaving a box's text, and a merge field's data field and its conversion into a layout
// box (see frame_items.h).

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_items.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

CMergeFieldDocFrame* MergeFieldAt(const CDocFrameTable& table, int32_t frame) {
    return static_cast<CMergeFieldDocFrame*>(table.GetFrameOfKind(frame, CDocFrame::kMergeField));
}

// The command number of IsSelectable and IsExecutable (0 when it is missing).
int32_t CommandArgument(const kelto::CMacroArgs& args) {
    kelto::CMacroValue command;
    if (args.GetCount() > 0) args.GetItemResolved(&command, 0, kelto::macro_tag::kResolveAll);
    return command.ToLong();
}

// GetLeafContent's failure.
constexpr int32_t kLeafContentFailed = 0x0101000A;

}  // namespace

void CFrameItemMembers::RunItemEdit(bool (IFrameItemEditSite::*edit)(int32_t), kelto::CMacroValue& result) {
    CFrameController* controller = LiveController();
    IFrameItemEditSite* site = controller != nullptr ? controller->GetItemEditSite() : nullptr;
    result.SetBool(site != nullptr && (site->*edit)(slot_) ? 1 : 0);
}

void CFrameItemMembers::CallDelete(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RunItemEdit(&IFrameItemEditSite::DeleteFrame, result);
}

void CFrameItemMembers::CallCut(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RunItemEdit(&IFrameItemEditSite::CutFrame, result);
}

void CFrameItemMembers::CallCopy(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RunItemEdit(&IFrameItemEditSite::CopyFrame, result);
}

void CFrameItemMembers::CallGetLeafContent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CFrameController* controller = collection_.GetController();
    if (controller == nullptr) return;
    IFrameItemEditSite* site = LiveController() != nullptr ? controller->GetItemEditSite() : nullptr;
    const plat::ComPtr<plat::IDataObject> content = site != nullptr ? site->GetLeafContent(slot_) : nullptr;
    if (content.Get() == nullptr) {
        controller->GetControl().SetLastError(kLeafContentFailed);
        return;
    }
    result.SetUnknown(content.Get(), kelto::macro_ref::kAddRef);
}

void CFrameItemMembers::CallIsSelectable(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t command = CommandArgument(args);
    CFrameController* controller = LiveController();
    result.SetLong(controller != nullptr ? controller->GetFrameSelection().IsExecutableFor(command, slot_)
                                         : CFrameSelection::kNotApplicable);
}

void CFrameItemMembers::CallIsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t type = CommandArgument(args);
    CFrameController* controller = LiveController();
    if (controller != nullptr) {
        result.SetLong(controller->CanChangeAnchorType(type, slot_));
    } else {
        result.SetLong(type >= 1 && type <= 3 ? 1 : 0);
    }
}

void CFrameItemMembers::CallDeactivate(kelto::CMacroArgs&, kelto::CMacroValue&) {
    CFrameController* controller = LiveController();
    if (controller != nullptr) static_cast<void>(controller->SelectFrameOnPage(slot_, true));  // 0: no caret, or not laid out
}

void CFrameItemMembers::GetFieldIndexProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CFrameController* controller = LiveController();
    if (controller == nullptr) return;
    if (const CMergeFieldDocFrame* field = MergeFieldAt(controller->GetFrameTable(), slot_)) result.SetLong(field->GetMergeItem());
}

void CFrameItemMembers::PutFieldIndexProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t index = args.GetPutValue()->ToLong();
    CFrameController* controller = LiveController();
    if (controller == nullptr) return;
    CDocFrameTable& table = controller->GetFrameTable();
    int32_t head = slot_;
    table.GoToChainHead(head);
    if (MergeFieldAt(table, head) == nullptr) return;
    if (CUndoJournal* journal = controller->GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    // Every field of the chain shows the same data field; a chain read from a file may run in a
    // circle, and none is longer than the table.
    int32_t at = head;
    for (int32_t steps = 0; steps < table.GetSlotCount(); ++steps) {
        if (CMergeFieldDocFrame* field = MergeFieldAt(table, at)) field->SetMergeItem(index);
        if (table.StepToNextLink(at) == 0 || at == head) break;
    }
    static_cast<void>(controller->GetLayoutManager().AddFrame(head));  // 0: a box could not be made, the text waits unplaced
    controller->InvalidateChain(head);
}

void CFrameItemMembers::CallConvertToLayoutBox(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CFrameController* controller = LiveController();
    if (controller == nullptr || controller->ConvertMergeFieldToBox(slot_) == 0) return;
    CFrameCollection* boxes = controller->GetLayoutBoxes();
    const plat::ComPtr<kelto::CDispatchPart> item = boxes != nullptr ? boxes->MakeItem(slot_) : nullptr;
    if (item.Get() != nullptr) result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
