// IFrameSelections' members over the frame controller's selection and the caret's frame unit.

#include "control/automation/edit/frame_selections_object.h"

#include <vector>

#include "control/automation/edit/frame_selection_enumerator.h"
#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/frame_unit_object.h"
#include "control/automation/edit/mode_object.h"
#include "control/clipboard/transfer_copy.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

constexpr int32_t kReleaseMacro = 695;
// The answer of a copy or cut that could not be carried out.
constexpr int32_t kTransferFailed = 0x0101000A;
// Bounds the walk up the anchoring frames, which a damaged layout could close into a loop.
constexpr int32_t kMaxNesting = 64;

// Whether the frame stands inside another selected frame: anchored in its text, or in a frame
// that is.
bool IsInsideSelected(const CFrameController& controller, int32_t frame) {
    const CDocFrameTable& table = controller.GetFrameTable();
    const CFrameSelection& selection = controller.GetFrameSelection();
    const CDocFrame* current = table.GetFrame(frame);
    for (int32_t depth = 0; current != nullptr && depth < kMaxNesting; ++depth) {
        const int32_t parent = current->GetPlacement().anchor;
        if (parent < 0 || parent == frame) return false;
        if (selection.IsSelected(parent)) return true;
        current = table.GetFrame(parent);
    }
    return false;
}

// The selected frames that go onto the clipboard, in selection order: a frame inside another
// selected frame goes with that one.
std::vector<int32_t> OutermostFrames(const CFrameController& controller) {
    std::vector<int32_t> frames;
    for (const int32_t frame : controller.GetFrameSelection().Ids()) {
        if (!IsInsideSelected(controller, frame)) frames.push_back(frame);
    }
    return frames;
}

}  // namespace

CFrameSelectionsObject::CFrameSelectionsObject(CEditPublic& root) : root_(root), rootReference_(root.GetDispatch()) {}

bool CFrameSelectionsObject::IsControlLive() const { return root_.IsControlLive(); }

CFrameSelection* CFrameSelectionsObject::Selection() const {
    CFrameController* controller = FrameControllerOf(root_);
    return controller != nullptr ? &controller->GetFrameSelection() : nullptr;
}

void CFrameSelectionsObject::SetFrameItem(int32_t frame, CMacroValue& result) const {
    CFrameController* controller = FrameControllerOf(root_);
    if (controller == nullptr) return;
    const plat::ComPtr<kelto::CDispatchPart> item = controller->GetFrameItem(frame);
    if (item.Get() != nullptr) result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
}

void CFrameSelectionsObject::GetApplicationProp(CMacroArgs&, CMacroValue&) {}

void CFrameSelectionsObject::GetParentProp(CMacroArgs&, CMacroValue& result) {
    if (!root_.IsControlLive()) return;
    if (kelto::CDispatchPart* document = root_.GetControl().GetDocumentObject()) document->MakeSelfValue(result);
}

void CFrameSelectionsObject::GetCountProp(CMacroArgs&, CMacroValue& result) {
    const CFrameSelection* selection = Selection();
    result.SetLong(selection != nullptr ? selection->GetCount() : 0);
}

void CFrameSelectionsObject::GetFrameOperationProp(CMacroArgs&, CMacroValue& result) {
    const CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_);
    if (unit == nullptr || unit->GetSubMode() != CFrameUnit::kOperation) return;
    const plat::ComPtr<kelto::CDispatchPart> object = MakeFrameUnitDispatch(root_);
    result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

void CFrameSelectionsObject::CallItem(CMacroArgs& args, CMacroValue& result) {
    CMacroValue index;
    args.GetItemResolved(&index, 0, kelto::macro_tag::kResolveAll);
    const uint32_t type = index.GetType();
    if (type != kelto::macro_type::kShort && type != kelto::macro_type::kLong) return;
    const int32_t position = index.ToShort();
    const CFrameSelection* selection = Selection();
    if (selection == nullptr || position < 1) return;
    const int32_t frame = selection->GetFrameId(position - 1);
    if (frame != -1) SetFrameItem(frame, result);
}

void CFrameSelectionsObject::CallNewEnum(CMacroArgs&, CMacroValue& result) {
    if (root_.IsControlLive()) CEnumFrameSel::StoreNew(root_, result);
}

void CFrameSelectionsObject::CallRelease(CMacroArgs&, CMacroValue&) {
    const CFrameSelection* selection = Selection();
    if (selection == nullptr || selection->GetCount() == 0) return;
    if (CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_)) static_cast<void>(unit->FinishOperation());
    ReturnToNormalMode(root_);  // the frame unit goes, and its marks with it
    static_cast<void>(root_.GetControl().RecordMacroCall(kReleaseMacro));
}

void CFrameSelectionsObject::StartOperation(int32_t stage, CMacroValue& result) {
    if (!root_.IsControlLive() || StartFrameOperation(root_, stage) == nullptr) return;
    const plat::ComPtr<kelto::CDispatchPart> object = MakeFrameUnitDispatch(root_);
    result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

void CFrameSelectionsObject::CallCreateMoveFrame(CMacroArgs&, CMacroValue& result) {
    StartOperation(CFrameUnit::kMove, result);
}

void CFrameSelectionsObject::CallCreateResizeFrame(CMacroArgs&, CMacroValue& result) {
    StartOperation(CFrameUnit::kResize, result);
}

void CFrameSelectionsObject::CallCreateZoomFrame(CMacroArgs&, CMacroValue& result) {
    StartOperation(CFrameUnit::kZoom, result);
}

int32_t CFrameSelectionsObject::TransferSelection(int32_t request) {
    CFrameController* controller = FrameControllerOf(root_);
    if (controller == nullptr) return kTransferFailed;
    const CFrameSelection& selection = controller->GetFrameSelection();
    if (const int32_t refused = selection.CheckCopyRule(); refused != 0) return refused;
    const std::vector<int32_t> frames = OutermostFrames(*controller);
    return TransferFramesToClipboard(root_, frames, request) == transfer_code::kOk ? 0 : kTransferFailed;
}

void CFrameSelectionsObject::CallCopy(CMacroArgs&, CMacroValue& result) {
    result.SetLong(TransferSelection(CTransferOp::kRequestCopy));
}

void CFrameSelectionsObject::CallCut(CMacroArgs&, CMacroValue& result) {
    result.SetLong(TransferSelection(CTransferOp::kRequestCut));
}

void CFrameSelectionsObject::CallSelectId(CMacroArgs& args, CMacroValue& result) {
    const CFrameController* controller = FrameControllerOf(root_);
    const int32_t frame = args.GetItem(0)->ToLong();
    if (controller == nullptr || controller->GetFrameTable().GetFrame(frame) == nullptr) return;
    // A frame the caret cannot select still answers its item, as a selected one does.
    if (!controller->GetFrameSelection().IsSelected(frame)) static_cast<void>(FrameOpAtPage(root_, frame, true));
    SetFrameItem(frame, result);
}

plat::ComPtr<kelto::CDispatchPart> MakeFrameSelectionsDispatch(CEditPublic& root) {
    return kelto::AdoptDispatch(new CFrameSelectionsObject(root));
}

}  // namespace vlk
