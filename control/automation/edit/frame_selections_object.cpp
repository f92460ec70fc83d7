// IFrameSelections' members over the frame controller's selection and the caret's frame unit.

#include "control/automation/edit/frame_selections_object.h"

#include <optional>

#include "common/runtime/macro_error.h"
#include "control/automation/edit/frame_selection_edit.h"
#include "control/automation/edit/frame_selection_enumerator.h"
#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/frame_unit_object.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

constexpr int32_t kReleaseMacro = 695;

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
    StoreDuplicateSettings(1, true);
    StartOperation(CFrameUnit::kMove, result);
}

void CFrameSelectionsObject::CallCreateDuplicateFrame(CMacroArgs& args, CMacroValue& result) {
    CMacroValue count;
    CMacroValue withBoxText;
    if (args.GetCount() > 0) args.GetItemResolved(&count, 0, kelto::macro_tag::kResolveAll);
    if (args.GetCount() > 1) args.GetItemResolved(&withBoxText, 1, kelto::macro_tag::kResolveAll);
    const int32_t copies = args.GetCount() > 0 ? count.ToLong() : 1;
    StoreDuplicateSettings(copies, args.GetCount() > 1 ? withBoxText.ToBool() != 0 : true);
    StartOperation(copies < 2 ? CFrameUnit::kDuplicateOne : CFrameUnit::kDuplicateSeveral, result);
}

void CFrameSelectionsObject::StoreDuplicateSettings(int32_t count, bool withBoxText) {
    CFrameController* controller = FrameControllerOf(root_);
    if (controller == nullptr) return;
    controller->GetFrameSetup().SetDuplicateCount(count);
    controller->GetFrameSetup().SetLayoutBoxDocumentFlag(withBoxText);
}

void CFrameSelectionsObject::CallCreateResizeFrame(CMacroArgs&, CMacroValue& result) {
    StartOperation(CFrameUnit::kResize, result);
}

void CFrameSelectionsObject::CallCreateZoomFrame(CMacroArgs&, CMacroValue& result) {
    StartOperation(CFrameUnit::kZoom, result);
}

void CFrameSelectionsObject::CallCopy(CMacroArgs&, CMacroValue& result) { result.SetLong(CFrameSelectionEdit(root_).Copy()); }

void CFrameSelectionsObject::CallCut(CMacroArgs&, CMacroValue& result) { result.SetLong(CFrameSelectionEdit(root_).Cut()); }

void CFrameSelectionsObject::CallDelete(CMacroArgs&, CMacroValue& result) {
    result.SetLong(CFrameSelectionEdit(root_).Delete());
}

void CFrameSelectionsObject::CallIsExecutable(CMacroArgs& args, CMacroValue& result) {
    CMacroValue command;
    if (args.GetCount() > 0) args.GetItemResolved(&command, 0, kelto::macro_tag::kResolveAll);
    const CFrameSelection* selection = Selection();
    if (selection == nullptr) {
        result.SetLong(CFrameSelectionEdit::kFailed);
        return;
    }
    // The link commands answer by the link rules, which are not built.
    const std::optional<int32_t> answer = selection->IsExecutable(command.ToLong());
    if (!answer) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    result.SetLong(*answer);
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
