#pragma once
// The quit state that the quit check, the window-close query and the close confirmation share:
// the quit type (0 none, 1 the window closes whatever is answered, 2 save without asking, 3
// close without asking or saving), the close result that holds the reason of the last refusal
// (-1 none), the avoid-auto-macro flag and the last-window-saved flag; the force-quit flag that
// lets the next quit query pass unasked, the avoid-current-document flag held while a recording
// is ended at a close, the log-off flag and whether the application is active; with the named
// procedures SETQUITTYPE, GETQUITTYPE, SETDOCCLOSERESULT, GETDOCCLOSERESULT, SETFORCEQUIT,
// SETAVOIDAUTOMACRO and ISAVOIDCURRENTDOC.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

struct QuitState {
    int32_t quitType = 0;
    int32_t closeResult = -1;
    int32_t avoidAutoMacro = 0;
    int32_t lastWindowSaved = 0;
    int32_t forceQuit = 0;
    int32_t avoidCurrentDocument = 0;
    int32_t logOff = 0;
    int32_t applicationActive = 1;
};

// Close results the close confirmation leaves.
namespace close_result {
inline constexpr int32_t kNone = -1;
inline constexpr int32_t kRefused = 1;
inline constexpr int32_t kSaveFailed = 2;
inline constexpr int32_t kNewDocumentNotSaved = 92;
inline constexpr int32_t kGrayedOut = 93;
inline constexpr int32_t kNotEditableNotSaved = 94;
}  // namespace close_result

QuitState& CurrentQuitState();
// Back to the values as loaded; the library object does it when it goes.
void ClearQuitState();

void SetQuitTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetQuitTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetDocCloseResultProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetDocCloseResultProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETFORCEQUIT(bool), SETAVOIDAUTOMACRO(bool): stored as 0 or 1. ISAVOIDCURRENTDOC() -> bool.
void SetForceQuitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetAvoidAutoMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsAvoidCurrentDocProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
