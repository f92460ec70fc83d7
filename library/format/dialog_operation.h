#pragma once
// The hand-over of a started dialog to the help commander: when a help command waits to operate
// the dialog on top of the help dialog stack, the next operation record is passed with it to
// the commander and the dialog leaves the stack; an empty record ends the help command.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Failures of the commander pass to the caller, after the record was consumed.
void StartOperateDialog();

// STARTOPERATEDLG().
void StartOperateDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
