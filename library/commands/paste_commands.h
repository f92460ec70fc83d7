#pragma once
// The paste commands of the edit menu: paste at the cursor or over the selection (a block
// selection is released, not pasted over), paste special with its dialog's values, and the
// dialog of how many times a paste repeats. Pointing at the destination (the user's choice, first
// or after the control refuses the paste where the cursor is) and drawing data are not built
// yet: they answer "not implemented", refused before the selection changes where it can be
// told in advance. The clipboard kinds as Edit.xvlClipDataCheck reports them: 0 nothing, 2
// ruled-line data, 3 drawing data, others text.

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
