#pragma once
// The paste commands of the edit menu: paste at the cursor, over the selection (a block
// selection is released, not pasted over) or at a point the user chooses (first, when the user's
// execute-point setting asks for it, or after the control refused the paste where the cursor is
// and the user chose to point), paste special with its dialog's values, and the dialog of how
// many times a paste repeats. Drawing data is not built yet: it answers "not implemented",
// refused before the selection changes. The clipboard kinds as Edit.xvlClipDataCheck reports
// them: 0 nothing, 2 ruled-line data (pasted over: "上書" shows while pointing), 3 drawing data,
// others text.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void EditPaste(std::u16string_view commandName, int32_t pointFirst);
// The "貼付回数" dialog's data back to one paste (and k as its third element); the document's
// PasteSetup.Times back to 1.
void ResetPasteTimes(int32_t k);
// Edit.Paste, or xvlReplacePaste over a range taken from the selection, with the wait message.
void PasteAtCursor(bool replace);

// EDITPASTE(name, point first), EXECUTESELFORMPASTE(dialog data), PASTETIMESFUNCTION(),
// OPENPASTETIMESDIALOG().
void EditPasteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecuteSelFormPasteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PasteTimesFunctionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenPasteTimesDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
