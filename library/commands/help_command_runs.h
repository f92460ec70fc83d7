#pragma once
// Running the command of a help request, and the commands that need a point or a frame or range
// chosen first: those run at once when something is chosen, otherwise the dialog "HCmdRng" asks
// for the choice and its OK runs them. The state (pending command, need, help window, running
// flag) is the help command's (library/startup/help_commands.h).
//
// KELTOLIB_HCMDRANGEDLGOK(dialog), KELTOLIB_HCMDRANGEDLGCANCEL(dialog): the dialog's buttons.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kNeedsPoint = 7;
inline constexpr int32_t kNeedsFrameOrRange = 9;
// The command the help window is sent when a pending command has ended.
inline constexpr int32_t kHelpCommandEnded = 1470;

// KeltoStatus.GetGrayoutStatus(id, 3) is not 0; a host error counts as disabled.
bool IsHelpCommandEnabled(int32_t id);
// Runs the command by its name, cancelling the function mode once when it is disabled; still
// disabled, the refusal is reported and the pending command cleared.
void RunHelpCommand(int32_t id);
// Runs the pending command of that need kind when something fitting is chosen (a point command
// always asks for its point: a selection is released), else opens "HCmdRng".
void RunHelpCommandWithSelection(int32_t id, int32_t kind);

void HelpCommandRangeDialogOkProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HelpCommandRangeDialogCancelProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
