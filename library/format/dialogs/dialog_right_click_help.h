#pragma once
// Popup help for a dialog control clicked with the right mouse button, which the dialogs' macro
// code reports with the control, the button and the pointer's place; and the option-button arm:
// a left button down on an option button arms it, so that DIALOGDETERMINE then clicks the
// dialog's confirming button; a right click on any control disarms it. The arm lasts from
// dialog to dialog.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// DIALOGHELPONRCLICK(control, button, shift, x, y, extra?): nothing for a value without a
// `ProgID`. Button 1 arms on "VL.OptionButton.1". Button 2 disarms and, except on a form,
// edit text or edit value control, opens the popup help (OPENKELTOPOPUPHELP(context, extra))
// of the control's `HelpContextID`, or for "VL.TabFormCtrl.1" of the tab under x (x divided by
// the tab width `Width` / `TabCount`, plus 1) through `Controls`(tab). No help for a context of
// 0, one that cannot be read, a tab control too narrow for its tabs or x beyond its tabs.
void DialogHelpOnRClickProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIALOGDETERMINE(control): while armed, the control is told Click(); the arm stays.
void DialogDetermineProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
