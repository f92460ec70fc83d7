/*
 * Tries the handler families in order; the first that answers, even with a refusal's 0, ends the
 * search.
 */
#include "control/commands/control_commands.h"

#include "control/commands/command_context.h"

namespace vlk {

bool CControlCommands::Run(uint32_t command) {
    const CCommandContext context(control_);
    for (const auto family : {RunMoveCommand, RunEditingCommand, RunModeCommand, RunHostKeyCommand}) {
        if (const CommandAnswer answer = family(context, command)) {
            lastAnswer_ = *answer;
            return true;
        }
    }
    // lastAnswer_ still holds the previous handled command's answer here.
    return false;
}

}  // namespace vlk
