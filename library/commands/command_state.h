#pragma once
// Small state the commands share: the repeat command (the last command that may be run again),
// the result of the last query for macros to read, the nesting count of modal operations,
// whether the document may be changed while a selection runs, and the number of the command
// that ran last.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Keeps a copy of the command array as the repeat command while the window's function mode
// allows repeating; otherwise nothing changes.
void StoreRepeatCommand(const kelto::CMacroValue& command);
void KeltoBeginOperation();
void KeltoEndOperation();
// Window.Modal = forbid; grayout id 131 queued (forbid) or taken back.
void ForbidChangeDocument(bool forbid);
void SetCommandId(int32_t id);
// The command number SetCommandId stored last; 0 as loaded.
int32_t GetCommandId();
// Back to the values as loaded; the library object does it when it goes.
void ClearCommandState();

// SETREPEATCOMMAND(command); __GETREPEATCOMMAND(): a copy of the kept
// array (an empty array when there is none).
void StoreRepeatCommandProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetRepeatCommandProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETXVLQFUNCRESULT(value), GETXVLQFUNCRESULT().
void SetQueryResultProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetQueryResultProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTOBEGINOPERATION(), KELTOENDOPERATION(), GETOPERATIONCOUNT().
void KeltoBeginOperationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeltoEndOperationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetOperationCountProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETCOMMANDID(id), GETCOMMANDID().
void SetCommandIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetCommandIdProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FORBIDCHANGEDOCUMENT(flag).
void ForbidChangeDocumentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
