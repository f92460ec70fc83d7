// IFrameSetup over the frame controller's frame setup (see frame_setup_object.h).

#include "control/frameobjects/frame_setup_object.h"

#include <limits>
#include <string>

#include "common/macro_string.h"
#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/vireon_control.h"

#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_decoration_value.h"
#include "control/frameobjects/frame_lengths.h"
#include "control/frameobjects/frame_setup.h"

namespace vlk {

namespace {

// The automation Type of a page-anchored frame, the highest there is.
constexpr int16_t kLastType = 3;
// A start or end without its make operation under way, or a start while one runs.
constexpr int32_t kNoSuchMake = 0x0101140A;
// An embedded object's item that cannot be made: no class for the ProgID, or another failure.
// The end flag of a script's Mode.
constexpr int32_t kScriptEndFlag = 8;

// A 1-based automation value of a 0-based setting: false for the lowest short, which has no
// setting below it.
bool ZeroBased(const kelto::CMacroArgs& args, int16_t& setting) {
    // A value of 3 gives setting 2 and 0 gives -1. The lowest short, -32768, would need -32769,
    // which 16 bits cannot hold, so it is refused and setting keeps what the caller put there.
    const int16_t value = args.GetPutValue()->ToShort();
    if (value == std::numeric_limits<int16_t>::min()) return false;
    setting = static_cast<int16_t>(value - 1);
    return true;
}

// An alignment read as its setting + 1, and written as the value - 1.
template <typename Setting>
void ReadOneBased(const CFrameSetup* setup, Setting (CFrameSetup::*get)() const, kelto::CMacroValue& result) {
    // With no setup the result is left untouched, which is how a detached object reads empty. The
    // default text alignment, stored as 1, reads 2.
    if (setup != nullptr) result.SetShort(static_cast<int16_t>((setup->*get)() + 1));
}

// Setting is deduced from the setter, so the 16-bit alignments and the 32-bit text alignment share
// this path; a setting of -1 stays -1 when widened.
template <typename Setting>
void WriteZeroBased(CFrameSetup* setup, void (CFrameSetup::*set)(Setting), const kelto::CMacroArgs& args) {
    int16_t setting = 0;
    if (ZeroBased(args, setting) && setup != nullptr) (setup->*set)(setting);
}

}  // namespace

// The property methods reach the settings through this pointer and test it for null, so after
// Detach their reads and writes fall through without effect.
CFrameSetup* CFrameSetupObject::Setup() const {
    return controller_ != nullptr ? &controller_->GetFrameSetup() : nullptr;
}

void CFrameSetupObject::GetTypeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CFrameSetup* setup = Setup()) result.SetShort(static_cast<int16_t>(setup->GetAnchorType() + 1));
}

void CFrameSetupObject::PutTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int16_t value = args.GetPutValue()->ToShort();
    CFrameSetup* setup = Setup();
    // The range is tested on the 1-based value before the subtraction, so only 0, 1 or 2 can reach
    // the setup and the lowest short needs no test of its own.
    if (setup != nullptr && value >= 1 && value <= kLastType) setup->SetAnchorType(static_cast<int16_t>(value - 1));
}

void CFrameSetupObject::GetHAlignProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadOneBased(Setup(), &CFrameSetup::GetHAlign, result);
}

void CFrameSetupObject::PutHAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteZeroBased(Setup(), &CFrameSetup::SetHAlign, args);
}

void CFrameSetupObject::GetVAlignProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadOneBased(Setup(), &CFrameSetup::GetVAlign, result);
}

void CFrameSetupObject::PutVAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteZeroBased(Setup(), &CFrameSetup::SetVAlign, args);
}

void CFrameSetupObject::GetTextAlignProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadOneBased(Setup(), &CFrameSetup::GetTextAlign, result);
}

void CFrameSetupObject::PutTextAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteZeroBased(Setup(), &CFrameSetup::SetTextAlign, args);
}

void CFrameSetupObject::GetTextMarginProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The setup keeps hundredths of a millimetre, so the default margin of 200 reads as 2 mm.
    if (const CFrameSetup* setup = Setup()) result.SetDouble(setup->GetTextMargin() * frame_length::kMillimetresPerUnit);
}

void CFrameSetupObject::PutTextMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    int32_t units = 0;
    CFrameSetup* setup = Setup();
    // The conversion is tested first: when it fails, units holds no usable margin and the stored
    // one stays.
    if (frame_length::ToUnits(args.GetPutValue()->ToDouble(), units) && setup != nullptr) setup->SetTextMargin(units);
}

void CFrameSetupObject::GetTextDirProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CFrameSetup* setup = Setup()) result.SetShort(setup->GetTextDirection());
}

void CFrameSetupObject::PutTextDirProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int16_t value = args.GetPutValue()->ToShort();
    if (CFrameSetup* setup = Setup()) setup->SetTextDirection(value);
}

void CFrameSetupObject::GetFrameMakeModeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (controller_ == nullptr) return;
    // The answer comes from the controller's current operation, not from the setup's make kind,
    // and the numbers differ: a layout box is make kind 2 but mode 1, an embedded object make kind
    // 1 but mode 3. An operation that is not one of these makes reads 0.
    switch (controller_->GetOperationKind()) {
        case CFrameController::kMakeLayoutBox: result.SetShort(1); break;
        case CFrameController::kMakeMergeField: result.SetShort(2); break;
        case CFrameController::kMakeEmbeddedObject: result.SetShort(3); break;
        default: result.SetShort(0); break;
    }
}

void CFrameSetupObject::GetMergeFieldIndexProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CFrameSetup* setup = Setup()) result.SetLong(setup->GetMergeFieldIndex());
}

void CFrameSetupObject::PutMergeFieldIndexProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t value = args.GetPutValue()->ToLong();
    if (CFrameSetup* setup = Setup()) setup->SetMergeFieldIndex(value);
}

void CFrameSetupObject::GetDecorationProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CFrameSetup* setup = Setup()) {
        EncodeDecoration(setup->GetDecorationBorder(), setup->GetDecorationOutline(), result);
    }
}

void CFrameSetupObject::PutDecorationProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CFrameSetup* setup = Setup();
    if (setup == nullptr) return;
    // The decoder gets references to the setup's own border and outline, so it changes them in
    // place and nothing has to be stored back afterwards.
    DecodeDecoration(setup->GetDecorationBorder(), setup->GetDecorationOutline(), *args.GetPutValue(),
                     DecorationWrite::kProperty);
}

// The kind is stored before the operation begins, so the setup already holds it while
// BeginOperation runs. The two arguments come from different sets of constants that share names,
// CFrameSetup's for the kind and CFrameController's for the operation, and must name the same sort
// of frame.
void CFrameSetupObject::EnterMake(int16_t makeKind, int32_t operation) {
    if (controller_ == nullptr) return;
    controller_->GetFrameSetup().SetMakeKind(makeKind);
    controller_->BeginOperation(operation);
}

void CFrameSetupObject::CallEnterLayoutBoxMake(kelto::CMacroArgs&, kelto::CMacroValue&) {
    EnterMake(CFrameSetup::kMakeLayoutBox, CFrameController::kMakeLayoutBox);
}

void CFrameSetupObject::CallEnterMergeFieldMake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t index = args.GetItem(0)->ToLong();
    // EnterMake has its own test for a detached controller, but the merge field index is written
    // through the controller before that call, so the test is needed here too.
    if (controller_ == nullptr) return;
    controller_->GetFrameSetup().SetMergeFieldIndex(index);
    EnterMake(CFrameSetup::kMakeMergeField, CFrameController::kMakeMergeField);
}

void CFrameSetupObject::CallEnterOleObjectMake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (controller_ == nullptr) return;
    controller_->GetFrameSetup().SetMakeKind(CFrameSetup::kMakeEmbeddedObject);
    kelto::CMacroString progId;
    args.GetItem(0)->ToString(progId);
    // The creation sets LastError when it makes no item.
    CVadFrameInfo* item = controller_->CreateItemFromProgID(std::u16string(progId.View()), false);
    // Returning here keeps BeginOperation from being called for a frame that would have no item to
    // hold.
    if (item == nullptr) return;
    // The operation is begun first and the item handed over second; keep that order, because
    // SetMakeItem is meant for the make that has just begun.
    controller_->BeginOperation(CFrameController::kMakeEmbeddedObject);
    controller_->SetMakeItem(item);
}

void CFrameSetupObject::StartMake(int32_t operation, kelto::CMacroValue& result) {
    // False is stored first, so each early return below, the detached one included, answers false
    // rather than empty.
    result.SetBool(0);
    if (controller_ == nullptr) return;
    // An error left from an earlier call is cleared before anything can fail, so that it is not
    // taken for the outcome of this start.
    controller_->ClearPendingError();
    IEditRootLink* root = controller_->GetControl().GetEditRoot();
    // The null test has to stand before IsFrameOpActive, which is called through root. The last
    // condition also guards the toggle below: with a frame already running, ToggleFrameOp would
    // end it instead of beginning one.
    if (controller_->GetOperationKind() != operation || root == nullptr || root->IsFrameOpActive()) {
        controller_->GetControl().SetLastError(kNoSuchMake);
        return;
    }
    root->ToggleFrameOp(0);
    // The outcome is read back from the edit root: if the operation is still not active after the
    // toggle, the place was refused, and the make operation is cancelled rather than left waiting.
    if (root->IsFrameOpActive()) {
        result.SetBool(1);
        return;
    }
    static_cast<void>(controller_->CancelMakeOperation());
}

// The result is written only when a frame and its item exist; on the other paths it stays as it
// came in, so the script gets no object.
void CFrameSetupObject::EndMake(int32_t operation, const kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (controller_ == nullptr) return;
    controller_->ClearPendingError();
    // An end of the other kind also cancels the make: xvlMergeFieldEnd during a layout box make
    // ends up here and never reaches the toggle.
    if (controller_->GetOperationKind() != operation) {
        static_cast<void>(controller_->CancelMakeOperation());
        return;
    }
    // Mode is read as a truth value, so a script's 1 and 8 both pass kScriptEndFlag to the toggle
    // and 0 passes 0.
    const bool endFlag = args.GetItem(0)->ToBool();
    IEditRootLink* root = controller_->GetControl().GetEditRoot();
    // The toggle is called only while a frame is running; on an idle edit root it would begin a
    // frame instead of ending one.
    if (root != nullptr && root->IsFrameOpActive()) root->ToggleFrameOp(endFlag ? kScriptEndFlag : 0);
    const int32_t made = controller_->GetLastCreatedFrame();
    // Frame 0 is a valid frame, so only a negative number means that none was made.
    if (made >= 0) {
        const plat::ComPtr<kelto::CDispatchPart> item = controller_->GetFrameItem(made);
        if (item.Get() != nullptr) {
            // The local ComPtr gives up its reference on return, so the result must take one of
            // its own.
            result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
            return;
        }
    }
    // Reached when no frame was made or the frame has no item; a successful end returns above
    // without cancelling.
    static_cast<void>(controller_->CancelMakeOperation());
}

void CFrameSetupObject::CallLayoutBoxStart(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    StartMake(CFrameController::kMakeLayoutBox, result);
}

void CFrameSetupObject::CallMergeFieldStart(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    StartMake(CFrameController::kMakeMergeField, result);
}

void CFrameSetupObject::CallLayoutBoxEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    EndMake(CFrameController::kMakeLayoutBox, args, result);
}

void CFrameSetupObject::CallMergeFieldEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    EndMake(CFrameController::kMakeMergeField, args, result);
}

}  // namespace vlk
