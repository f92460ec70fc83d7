/*
 * Keeps one QuitState for the whole process and lets the named macro procedures read or write
 * single fields of it, so a value set by one call is seen by later ones until it is set again or
 * the state is cleared.
 */
#include "library/file/quit_state.h"

namespace klib {

QuitState& CurrentQuitState() {
    static QuitState state;
    return state;
}

// Assigns in place, so references from CurrentQuitState stay valid; closeResult returns to -1 and
// applicationActive to 1, not to 0.
void ClearQuitState() { CurrentQuitState() = QuitState{}; }

void SetQuitTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CurrentQuitState().quitType = args.GetItem(0)->ToLong();
}

void GetQuitTypeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(CurrentQuitState().quitType);
}

void SetDocCloseResultProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CurrentQuitState().closeResult = args.GetItem(0)->ToLong();
}

void GetDocCloseResultProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(CurrentQuitState().closeResult);
}

void SetForceQuitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CurrentQuitState().forceQuit = kelto::Dereferenced(*args.GetItem(0)).ToBool() ? 1 : 0;
}

void SetAvoidAutoMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CurrentQuitState().avoidAutoMacro = kelto::Dereferenced(*args.GetItem(0)).ToBool() ? 1 : 0;
}

void IsAvoidCurrentDocProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(CurrentQuitState().avoidCurrentDocument != 0 ? 1 : 0);
}

}  // namespace klib
