#pragma once
// The number-format dialog's data: the state of its labels, format-text box and tab form (one
// of six pages of controls) as a keyed array, read from the dialog's controls and put back.
// The dialog, its controls and their members belong to the host's dialog runtime.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// TVL_GETNUMBERFORMATDIALOGDATA(dialog): the dialog's OpenDialogData with one element per
// control, keyed by the control's name ("FormatText", "miseru" and "Tab" for the shared ones).
void GetNumberFormatDialogDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_SETNUMBERFORMATDIALOGDATA(dialog, data): the controls set from a copy of the data; a key
// the data lacks gives the control an empty text, 0 or false. "miseru" is never written back.
void SetNumberFormatDialogDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
