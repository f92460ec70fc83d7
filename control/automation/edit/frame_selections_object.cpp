// IFrameSelections' members over the frame controller's selection and the caret's frame unit.

#include "control/automation/edit/frame_selections_object.h"

#include "control/automation/edit/frame_selection_edit.h"
#include "control/automation/edit/frame_selection_enumerator.h"
#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/frame_unit_object.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_alignment.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_link_edit.h"
#include "control/frameobjects/frame_order_edit.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Answers macro calls about the selected frames. The frame controller is looked up through the
// edit root on each call, so no selection state is cached here and its absence is handled where it
// is found. Readers take ids or counts from the controller's selection, operation starters drive
// the frame unit and hand out its automation object, and the link, order and alignment commands go
// through RunChecked, which asks the command rules before it acts. Where a member returns without
// writing to its result, the macro gets the empty answer.
constexpr int32_t kReleaseMacro = 695;
// The command codes of the frame command rules that the link and order members check.
constexpr int32_t kLinkCommand = 1;
constexpr int32_t kSplitLinkCommand = 2;
constexpr int32_t kReleaseLinkCommand = 3;
// Each stacking code is paired with its CFrameOrderEdit method only at the call sites below.
// RunChecked cannot notice a mismatch, so a code and its method have to be changed together.
constexpr int32_t kSendToBackCommand = 10;
constexpr int32_t kBringToFrontCommand = 11;
constexpr int32_t kSendBackwardCommand = 12;
constexpr int32_t kBringForwardCommand = 13;
constexpr int32_t kSendBehindTextCommand = 14;
constexpr int32_t kBringInFrontOfTextCommand = 15;
constexpr int32_t kSetAlignmentCommand = 19;

}  // namespace

// root_ is a plain reference and owns nothing; rootReference_ holds the root's dispatch part in a
// counted pointer beside it.
CFrameSelectionsObject::CFrameSelectionsObject(CEditPublic& root) : root_(root), rootReference_(root.GetDispatch()) {}

bool CFrameSelectionsObject::IsControlLive() const { return root_.IsControlLive(); }

// Null when the edit root has no frame controller, so a caller has to test it. The pointer leads
// into the controller and is used only within the call that fetched it.
CFrameSelection* CFrameSelectionsObject::Selection() const {
    CFrameController* controller = FrameControllerOf(root_);
    return controller != nullptr ? &controller->GetFrameSelection() : nullptr;
}

void CFrameSelectionsObject::SetFrameItem(int32_t frame, CMacroValue& result) const {
    CFrameController* controller = FrameControllerOf(root_);
    if (controller == nullptr) return;
    const plat::ComPtr<kelto::CDispatchPart> item = controller->GetFrameItem(frame);
    // The local pointer gives up its reference at return, so the result takes one of its own.
    if (item.Get() != nullptr) result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
}

void CFrameSelectionsObject::GetApplicationProp(CMacroArgs&, CMacroValue&) {}

void CFrameSelectionsObject::GetParentProp(CMacroArgs&, CMacroValue& result) {
    // The control is reached only after the root says it is live.
    if (!root_.IsControlLive()) return;
    if (kelto::CDispatchPart* document = root_.GetControl().GetDocumentObject()) document->MakeSelfValue(result);
}

void CFrameSelectionsObject::GetCountProp(CMacroArgs&, CMacroValue& result) {
    const CFrameSelection* selection = Selection();
    result.SetLong(selection != nullptr ? selection->GetCount() : 0);
}

void CFrameSelectionsObject::GetFrameOperationProp(CMacroArgs&, CMacroValue& result) {
    const CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_);
    // The frame unit also exists while frames are merely selected, so its presence alone does not
    // mean that an operation is set up; the sub-mode decides.
    if (unit == nullptr || unit->GetSubMode() != CFrameUnit::kOperation) return;
    const plat::ComPtr<kelto::CDispatchPart> object = MakeFrameUnitDispatch(root_);
    result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

// The type is tested before any conversion, so a string or a floating-point index gets the empty
// answer instead of being rounded or parsed.
void CFrameSelectionsObject::CallItem(CMacroArgs& args, CMacroValue& result) {
    CMacroValue index;
    args.GetItemResolved(&index, 0, kelto::macro_tag::kResolveAll);
    const uint32_t type = index.GetType();
    if (type != kelto::macro_type::kShort && type != kelto::macro_type::kLong) return;
    const int32_t position = index.ToShort();
    const CFrameSelection* selection = Selection();
    if (selection == nullptr || position < 1) return;
    // Macro positions start at 1 and the selection's at 0: with three frames selected, Item(3)
    // reads index 2. An id of -1 means that no frame stands there.
    const int32_t frame = selection->GetFrameId(position - 1);
    if (frame != -1) SetFrameItem(frame, result);
}

void CFrameSelectionsObject::CallNewEnum(CMacroArgs&, CMacroValue& result) {
    if (root_.IsControlLive()) CEnumFrameSel::StoreNew(root_, result);
}

// An empty selection returns early, so a call without effect leaves no entry in a recorded macro.
void CFrameSelectionsObject::CallRelease(CMacroArgs&, CMacroValue&) {
    const CFrameSelection* selection = Selection();
    if (selection == nullptr || selection->GetCount() == 0) return;
    // This has to come before the return to normal mode, which deletes the unit. It sets the stage
    // back to idle and unlocks the host while the unit still exists.
    if (CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_)) static_cast<void>(unit->FinishOperation());
    ReturnToNormalMode(root_);  // the frame unit goes, and its marks with it
    static_cast<void>(root_.GetControl().RecordMacroCall(kReleaseMacro));
}

// The starters share this path. The unit's object is made only after the stage and sub-mode are
// set, so the macro receives a unit that is already in its operation.
void CFrameSelectionsObject::StartOperation(int32_t stage, CMacroValue& result) {
    if (!root_.IsControlLive() || StartFrameOperation(root_, stage) == nullptr) return;
    const plat::ComPtr<kelto::CDispatchPart> object = MakeFrameUnitDispatch(root_);
    result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

void CFrameSelectionsObject::CallCreateMoveFrame(CMacroArgs&, CMacroValue& result) {
    // Writes over a count or text choice that an earlier CreateDuplicateFrame left in the frame
    // setup, which would otherwise carry over into this move.
    StoreDuplicateSettings(1, true);
    StartOperation(CFrameUnit::kMove, result);
}

// The number of arguments decides between a passed value and its default. CreateDuplicateFrame(3)
// stores 3 and starts kDuplicateSeveral; without arguments it stores 1 with the text and starts
// kDuplicateOne. A count of 0 or less also starts kDuplicateOne but is stored as passed.
void CFrameSelectionsObject::CallCreateDuplicateFrame(CMacroArgs& args, CMacroValue& result) {
    CMacroValue count;
    CMacroValue withBoxText;
    if (args.GetCount() > 0) args.GetItemResolved(&count, 0, kelto::macro_tag::kResolveAll);
    if (args.GetCount() > 1) args.GetItemResolved(&withBoxText, 1, kelto::macro_tag::kResolveAll);
    const int32_t copies = args.GetCount() > 0 ? count.ToLong() : 1;
    // The settings go into the frame setup before the operation starts, so they are in place once
    // the unit enters it.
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

// Copy, Cut and Delete each build a short-lived CFrameSelectionEdit on the root and pass its code
// on unchanged; the refusals are decided there and not by RunChecked.
void CFrameSelectionsObject::CallCopy(CMacroArgs&, CMacroValue& result) { result.SetLong(CFrameSelectionEdit(root_).Copy()); }

void CFrameSelectionsObject::CallCut(CMacroArgs&, CMacroValue& result) { result.SetLong(CFrameSelectionEdit(root_).Cut()); }

void CFrameSelectionsObject::CallDelete(CMacroArgs&, CMacroValue& result) {
    result.SetLong(CFrameSelectionEdit(root_).Delete());
}

// Command is any callable that takes the controller by reference and returns true on success. It
// runs at most once and before this method returns, so a lambda may capture the caller's locals by
// reference.
template <typename Command>
void CFrameSelectionsObject::RunChecked(int32_t code, Command command, CMacroValue& result) {
    CFrameController* controller = FrameControllerOf(root_);
    if (controller == nullptr) {
        result.SetLong(CFrameSelectionEdit::kFailed);
        return;
    }
    // Any value other than 0 is the rules' refusal. It goes to the macro as it is, and the command
    // is not called.
    const int32_t refused = controller->GetFrameSelection().IsExecutable(code);
    if (refused != 0) {
        result.SetLong(refused);
        return;
    }
    result.SetLong(command(*controller) ? 0 : CFrameSelectionEdit::kFailed);
}

void CFrameSelectionsObject::CallLink(CMacroArgs&, CMacroValue& result) {
    RunChecked(kLinkCommand, [](CFrameController& c) { return CFrameLinkEdit(c).Link(); }, result);
}

void CFrameSelectionsObject::CallSplitLink(CMacroArgs&, CMacroValue& result) {
    RunChecked(kSplitLinkCommand, [](CFrameController& c) { return CFrameLinkEdit(c).SplitLink(); }, result);
}

void CFrameSelectionsObject::CallReleaseLink(CMacroArgs&, CMacroValue& result) {
    RunChecked(kReleaseLinkCommand, [](CFrameController& c) { return CFrameLinkEdit(c).ReleaseLink(); }, result);
}

namespace {

// A stacking-order command of the order edit object, as a frame command that always succeeds.
template <void (CFrameOrderEdit::*kChange)()>
bool ChangeOrder(CFrameController& controller) {
    // The method is a template argument, so each instantiation is an ordinary function that
    // RunChecked can take as its command. The edit object lives for this one change only.
    CFrameOrderEdit edit(controller);
    (edit.*kChange)();
    // The order methods return nothing that could report a failure, so once the rules allow the
    // command the macro gets 0.
    return true;
}

}  // namespace

void CFrameSelectionsObject::CallSendToBack(CMacroArgs&, CMacroValue& result) {
    RunChecked(kSendToBackCommand, ChangeOrder<&CFrameOrderEdit::SendToBack>, result);
}

void CFrameSelectionsObject::CallBringToFront(CMacroArgs&, CMacroValue& result) {
    RunChecked(kBringToFrontCommand, ChangeOrder<&CFrameOrderEdit::BringToFront>, result);
}

void CFrameSelectionsObject::CallSendBackward(CMacroArgs&, CMacroValue& result) {
    RunChecked(kSendBackwardCommand, ChangeOrder<&CFrameOrderEdit::SendBackward>, result);
}

void CFrameSelectionsObject::CallBringForward(CMacroArgs&, CMacroValue& result) {
    RunChecked(kBringForwardCommand, ChangeOrder<&CFrameOrderEdit::BringForward>, result);
}

void CFrameSelectionsObject::CallSendBehindText(CMacroArgs&, CMacroValue& result) {
    RunChecked(kSendBehindTextCommand, ChangeOrder<&CFrameOrderEdit::SendBehindText>, result);
}

void CFrameSelectionsObject::CallBringInFrontOfText(CMacroArgs&, CMacroValue& result) {
    RunChecked(kBringInFrontOfTextCommand, ChangeOrder<&CFrameOrderEdit::BringInFrontOfText>, result);
}

void CFrameSelectionsObject::CallIsExecutable(CMacroArgs& args, CMacroValue& result) {
    CMacroValue command;
    if (args.GetCount() > 0) args.GetItemResolved(&command, 0, kelto::macro_tag::kResolveAll);
    const CFrameSelection* selection = Selection();
    if (selection == nullptr) {
        // Without a controller the answer must not be 0, since 0 tells the macro that the command
        // may run.
        result.SetLong(CFrameSelectionEdit::kFailed);
        return;
    }
    result.SetLong(selection->IsExecutable(command.ToLong()));
}

// FrameOpAtPage is called with toggle so that the frames already marked stay marked. Toggling a
// marked frame would unmark it, which is why the selection is asked first. With frame 3 selected,
// SelectID(5) leaves 3 and 5 selected, and a second SelectID(5) changes nothing.
void CFrameSelectionsObject::CallSelectId(CMacroArgs& args, CMacroValue& result) {
    const CFrameController* controller = FrameControllerOf(root_);
    const int32_t frame = args.GetItem(0)->ToLong();
    if (controller == nullptr || controller->GetFrameTable().GetFrame(frame) == nullptr) return;
    // A frame the caret cannot select still answers its item, as a selected one does.
    if (!controller->GetFrameSelection().IsSelected(frame)) static_cast<void>(FrameOpAtPage(root_, frame, true));
    SetFrameItem(frame, result);
}

void CFrameSelectionsObject::CallSetAlignment(CMacroArgs& args, CMacroValue& result) {
    // The arguments are read before the rules are asked, so they are converted even when the
    // command is then refused.
    const FrameAlignment alignment = ReadFrameAlignment(args);
    RunChecked(
        kSetAlignmentCommand,
        [&alignment](CFrameController& c) {
            // The rules of this command admit exactly one selected frame, so index 0 is that
            // frame.
            SetAlignmentWithUndo(c, c.GetFrameSelection().GetFrameId(0), alignment);
            return true;
        },
        result);
}

void CFrameSelectionsObject::CallCancelHyperlink(CMacroArgs&, CMacroValue& result) {
    CFrameController* controller = FrameControllerOf(root_);
    // The outcome is dropped on purpose: the macro gets 0 whether or not there was a controller or
    // a hyperlink to cut.
    if (controller != nullptr) static_cast<void>(controller->CancelSelectedHyperlinks());
    result.SetLong(0);
}

plat::ComPtr<kelto::CDispatchPart> MakeFrameSelectionsDispatch(CEditPublic& root) {
    // The new object goes straight into the returned pointer and no raw pointer to it is kept
    // here.
    return kelto::AdoptDispatch(new CFrameSelectionsObject(root));
}

}  // namespace vlk
