#pragma once
// The internal entries of the message library that other procedures run by name:
// "GetErrorDialogOpened" answers whether a coded message's dialog is up (the dialogs' button
// switching leaves them alone meanwhile). A procedure library of its own, registered while a
// library object lives; the named procedure table stays the fixed list it is.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

class CMessageStateProcedures : public kelto::CAutomationObject<CMessageStateProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// GetErrorDialogOpened(): true while a coded message's dialog is shown.
void ErrorDialogOpenedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// Each library object registers the entries when it is made and unregisters them at its end.
void RegisterMessageStateProcedures();
void UnregisterMessageStateProcedures();

}  // namespace klib
