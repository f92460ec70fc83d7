// IKeisenModify's members over the modify operation of the caret's ruled-line cursor.

#include "control/automation/edit/keisen_modify_object.h"

#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/keisen_operation_engine.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/tablerows/keisen_modify_operation.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using keisen_operation_kind::kColumnModify;
using keisen_operation_kind::kLineModify;
using keisen_operation_state::kEndSet;
using keisen_operation_state::kIdle;
using keisen_operation_state::kStartSet;

namespace {

// Exec modes of the operation behind the automation values 1 and 2.
constexpr int32_t kExecModeOne = 3;
constexpr int32_t kExecModeTwo = 2;

}  // namespace

// Takes one reference to the root object's dispatch part and keeps it as long as this object
// exists, so root_ stays valid even if the host drops everything else. The operation is held as a
// plain pointer, because the engine owns it; go through Operation() rather than operation_.
CKeisenModify::CKeisenModify(CEditPublic& root, CKeisenModifyOperation& operation)
    : root_(root), rootReference_(root.GetDispatch()), operation_(&operation) {}

// Checks the binding afresh on each call: the control must be live, the root must still keep this
// very object, and the caret's present engine must still carry the same operation. operation_ is
// only compared here, not dereferenced, so a pointer left over from a replaced cursor does no
// harm.
CKeisenModifyOperation* CKeisenModify::Operation() const {
    auto& self = const_cast<CKeisenModify&>(*this);
    if (!root_.IsControlLive() || root_.GetKeisenModifyObject() != &self.DispatchPart()) return nullptr;
    const CKeisenOperationEngine* engine = DocumentKeisenEngine(root_);
    return engine != nullptr && engine->GetModifyOperation() == operation_ ? operation_ : nullptr;
}

CKeisenCursor* CKeisenModify::Cursor() const {
    // Null whenever the binding is gone, even if the caret has a newer ruled-line cursor, so a
    // stale object cannot steer a cursor it was not made for.
    return Operation() != nullptr ? CurrentModeObject<CKeisenCursor>(root_) : nullptr;
}

void CKeisenModify::GetApplicationProp(CMacroArgs&, CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    // The result needs a reference of its own, since the local one ends with this method. Without
    // an application object the result stays as it was.
    if (application) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CKeisenModify::GetParentProp(CMacroArgs&, CMacroValue& result) {
    result.SetObject(rootReference_.Get(), kelto::macro_ref::kAddRef);
}

void CKeisenModify::GetOperationProp(CMacroArgs&, CMacroValue& result) {
    const int32_t kind = Operation()->GetOperation();
    result.SetLong(kind == kLineModify ? 1 : kind == kColumnModify ? 2 : 0);
}

void CKeisenModify::PutOperationProp(CMacroArgs& args, CMacroValue&) {
    CKeisenModifyOperation& operation = *Operation();
    const int32_t value = args.GetPutValue()->ToLong();
    const int32_t current = operation.GetOperation() == kLineModify ? 1 : 2;
    if (value == current) return;
    // With lines current, a put of 2 selects kColumnModify; a put of 1 has already returned above
    // without touching the cursor.
    if (value == 1 || value == 2) operation.SetOperation(value == 1 ? kLineModify : kColumnModify);
    if (CKeisenCursor* cursor = Cursor()) static_cast<void>(cursor->UpdateAfterChange());
}

void CKeisenModify::GetExecModeProp(CMacroArgs&, CMacroValue& result) {
    const int32_t mode = Operation()->GetExecMode();
    result.SetLong(mode == kExecModeOne ? 1 : mode == kExecModeTwo ? 2 : 0);
}

void CKeisenModify::PutExecModeProp(CMacroArgs& args, CMacroValue&) {
    CKeisenModifyOperation& operation = *Operation();
    const int32_t value = args.GetPutValue()->ToLong();
    // 0 marks a value that has no exec mode: a put of 1 gives 3, 2 gives 2, and 5 gives 0, which
    // returns before the operation or the cursor is touched.
    const int32_t mode = value == 1 ? kExecModeOne : value == 2 ? kExecModeTwo : 0;
    if (mode == 0 || mode == operation.GetExecMode()) return;
    operation.SetExecMode(mode);
    if (CKeisenCursor* cursor = Cursor()) static_cast<void>(cursor->UpdateAfterChange());
}

void CKeisenModify::GetStateProp(CMacroArgs&, CMacroValue& result) { result.SetLong(Operation()->GetState()); }

void CKeisenModify::GetChangeWidthProp(CMacroArgs&, CMacroValue& result) {
    result.SetLong(Operation()->ChangeWidth());
}

void CKeisenModify::GetColumnOperationProp(CMacroArgs&, CMacroValue& result) {
    // The operation counts from 0 and automation from 1: a stored 0 reads as 1, and a put of 2 is
    // stored as 1. Getter and setter must keep the same shift.
    result.SetLong(Operation()->GetColumnOperation() + 1);
}

void CKeisenModify::PutColumnOperationProp(CMacroArgs& args, CMacroValue&) {
    Operation()->SetColumnOperation(args.GetPutValue()->ToLong() - 1);
    if (CKeisenCursor* cursor = Cursor()) static_cast<void>(cursor->UpdateAfterChange());
}

void CKeisenModify::GetExecOptionProp(CMacroArgs&, CMacroValue& result) {
    const CKeisenModifyOperation& operation = *Operation();
    // The option applies to column moves only, so -1 tells a host that it does not apply, as
    // distinct from 0 for a column move without it.
    if (operation.GetOperation() != kColumnModify) {
        result.SetLong(-1);
        return;
    }
    result.SetLong(operation.HasExecOption() ? 1 : 0);
}

void CKeisenModify::PutExecOptionProp(CMacroArgs& args, CMacroValue&) {
    static_cast<void>(Operation()->SetExecOption(args.GetPutValue()->ToLong()));
}

void CKeisenModify::CallDelete(CMacroArgs&, CMacroValue& result) {
    // The caller's reference keeps this object while the edit root object lets it go.
    root_.ForgetKeisenObjects();
    // From here on Operation() answers null, because the root no longer keeps this object, so the
    // rest uses only the root and the caller's result.
    static_cast<void>(root_.GetCaret().LeaveKeisenMode());
    result.SetBool(1);
}

void CKeisenModify::CallSetStartPosition(CMacroArgs&, CMacroValue& result) {
    CKeisenCursor& cursor = *Cursor();
    int32_t code = 0;
    // A start is taken only from idle. In another state the caret is not read, the gesture stays
    // as it is and the answer is 0.
    if (Operation()->GetState() == kIdle) {
        code = cursor.AutomationResult(cursor.SetStartPosition(root_.GetCaret().GetPosition(), 0, 0, 0, 0));
    }
    result.SetLong(code);
}

void CKeisenModify::CallResetStartPosition(CMacroArgs&, CMacroValue& result) {
    CKeisenModifyOperation& operation = *Operation();
    if (operation.GetState() == kStartSet) {
        operation.Cancel();
        // The cursor is told after the cancel, so that it follows the operation's new state and
        // not the dropped start.
        if (CKeisenCursor* cursor = Cursor()) cursor->FollowGestureStepBack();
    }
    result.SetBool(1);
}

void CKeisenModify::CallSetEndPosition(CMacroArgs&, CMacroValue& result) {
    CKeisenCursor& cursor = *Cursor();
    int32_t code = 0;
    // Needs a start that is set and no end yet; otherwise nothing changes and the answer is 0.
    if (Operation()->GetState() == kStartSet) {
        code = cursor.AutomationResult(cursor.SetEndPosition(root_.GetCaret().GetPosition(), 0, 0, 0, 0));
        cursor.FollowGestureStepBack();
    }
    result.SetLong(code);
}

void CKeisenModify::CallResetEndPosition(CMacroArgs&, CMacroValue& result) {
    result.SetBool(Operation()->ResetEnd() ? 1 : 0);
}

void CKeisenModify::CallModify(CMacroArgs&, CMacroValue& result) {
    CKeisenModifyOperation& operation = *Operation();
    CKeisenCursor& cursor = *Cursor();
    if (operation.GetState() != kEndSet) {
        result.SetLong(0);
        return;
    }
    // The tracker ends and the undo step opens before the operation is applied, so that the change
    // to the document falls inside that step.
    static_cast<void>(cursor.EndTracker());
    cursor.OpenUndoStep();
    const int32_t done = cursor.ApplyOperation();
    // Must come after the apply, which still needs the gesture's start and end. It runs whether or
    // not the apply succeeded, so a failed move also drops the gesture, and a new attempt starts
    // with SetStartPosition.
    operation.Cancel();
    cursor.FollowGestureStepBack();
    result.SetLong(cursor.AutomationResult(done));
}

void CKeisenModify::CallRepeat(CMacroArgs&, CMacroValue& result) { result.SetBool(1); }

plat::ComPtr<kelto::CDispatchPart> MakeKeisenModifyDispatch(CEditPublic& root, int32_t execMode) {
    const CKeisenOperationEngine* engine = DocumentKeisenEngine(root);
    CKeisenModifyOperation* operation = engine != nullptr ? engine->GetModifyOperation() : nullptr;
    if (operation == nullptr) return {};
    // The mode is set on the shared operation itself before the object exists, so it holds for the
    // cursor as well as for the host. The new object's first reference passes to the returned
    // pointer.
    operation->SetExecMode(execMode);
    return kelto::AdoptDispatch(new CKeisenModify(root, *operation));
}

}  // namespace vlk
