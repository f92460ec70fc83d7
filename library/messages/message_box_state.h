#pragma once
// What the message boxes keep between calls: the query result that macros read (the last
// answer as 0, 1 or 5, or what SETXVLQFUNCRESULT stored), whether a coded message's dialog is up
// (other dialogs then only beep), and the force-show flag, under which no message is answered
// silently. The warning mode lives with the document objects' in-call flag (library/frame).

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void SetQueryResult(int32_t result);
void SetQueryResultValue(const kelto::CMacroValue& value);
const kelto::CMacroValue& QueryResult();
bool IsMessageDialogUp();
void SetMessageDialogUp(bool up);
bool IsForceShowMessages();
void SetForceShowMessages(bool force);
// Back to the state as loaded (the library object's end).
void ClearMessageBoxState();

// SETXVLFORCESHOWWARNMSG(flag).
void SetForceShowMessagesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
