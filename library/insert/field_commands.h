#pragma once
// The field commands of the menus: a field set on a marked range through the field dialogs
// (SetField), the field of a range or at the cursor changed (CHANGEFIELD), a field's width
// changed on screen (CHANGEFIELDWIDTH), the fields of the marked ranges or at the cursor removed
// (CancelField), the field display switched (SWITCHFIELDMODE) and every field renewed
// (RenewField). Each names itself in the command history; a failure of the host or the control
// ends it with the control's last error shown.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// A non-zero `skip` applies the saved dialog data at once, without the range check and dialogs.
void SetFieldCommand(std::u16string_view commandName, bool skip);
void ChangeFieldCommand(std::u16string_view commandName);
void ChangeFieldWidthCommand(std::u16string_view commandName);
void CancelFieldCommand(std::u16string_view commandName);
// `refresh` also renews the toolbox's screen-mode and screen-type controls.
void SwitchFieldModeCommand(std::u16string_view commandName, bool refresh);
void RenewFieldCommand(std::u16string_view commandName);

// SETFIELD, CHANGEFIELD, CHANGEFIELDWIDTH, CANCELFIELD, SWITCHFIELDMODE, RENEWFIELD
// (command name, long); GETFIRSTFIELD: the Nothing object.
void SetFieldProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeFieldProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeFieldWidthProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CancelFieldProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SwitchFieldModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RenewFieldProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetFirstFieldProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
