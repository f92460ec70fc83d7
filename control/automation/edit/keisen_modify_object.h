#pragma once
// IKeisenModify: the host's handle on the line or column modification of the caret's ruled-line
// cursor (control function mode 2, cursor kinds 10 and 11). It switches between moving lines and
// columns, sets the exec mode and the column options, picks the start and end at the caret and
// carries the move out. The object is bound to the operation the cursor carries at its making;
// once the edit root object has let it go (its Delete, or the cursor went) every call answers
// nothing. It keeps the edit root object's shell alive with one reference.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;
class CKeisenCursor;
class CKeisenModifyOperation;

class CKeisenModify final : public kelto::CAutomationObject<CKeisenModify, CLiveControlDispatchPart<CKeisenModify>> {
public:
    static const kelto::MemberTableDesc kMembers;

    CKeisenModify(CEditPublic& root, CKeisenModifyOperation& operation);

    bool IsControlLive() const { return Operation() != nullptr; }
    // The bound operation while the edit root object keeps this object and the caret's cursor
    // still carries the operation; null otherwise.
    CKeisenModifyOperation* Operation() const;
    CKeisenCursor* Cursor() const;

    void GetApplicationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Operation: 1 lines (kind 6), 2 columns (kind 7); another value keeps the kind. The caret's
    // cursor follows.
    void GetOperationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutOperationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ExecMode: 1 (exec mode 3) or 2 (exec mode 2); another value changes nothing.
    void GetExecModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutExecModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStateProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ChangeWidth: the rows or columns the move spans, 0 when idle.
    void GetChangeWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ColumnOperation: 1 the whole table height, 2 the rows the gesture spans.
    void GetColumnOperationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColumnOperationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ExecOption: -1 for lines; for columns 1 when the option is set. A put of 1 clears it, any
    // other value sets it; lines ignore it.
    void GetExecOptionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutExecOptionProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete: the edit root object lets this object go and the caret leaves ruled-line mode.
    void CallDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetStartPosition (state 1), SetEndPosition (state 2): the caret's position; 0 or the
    // cursor's error. ResetStartPosition: in state 2 the start is dropped; true.
    // ResetEndPosition: in state 3 back to state 2 and true; otherwise false.
    void CallSetStartPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallResetStartPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSetEndPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallResetEndPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Modify (state 3): the line or column move through the document's drawer, then idle; 0 or
    // the cursor's error.
    void CallModify(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Repeat: true, nothing is repeated for a modification.
    void CallRepeat(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CEditPublic& root_;
    plat::ComPtr<kelto::CDispatchPart> rootReference_;
    CKeisenModifyOperation* operation_;
};

// A new IKeisenModify object on the modify operation of the caret's ruled-line cursor, set to an
// exec mode (2 or 3); null when the cursor carries none.
plat::ComPtr<kelto::CDispatchPart> MakeKeisenModifyDispatch(CEditPublic& root, int32_t execMode);

}  // namespace vlk
