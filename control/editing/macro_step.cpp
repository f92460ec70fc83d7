/*
 * Fills a step with a command number and up to two values, then passes just the counted values to
 * the control's macro recording.
 */
#include "control/editing/macro_step.h"

#include "control/core/shell/vireon_control.h"

namespace vlk {

void CMacroStep::InitForBreak(int32_t kind) {
    switch (kind) {
        case 0: *this = {1211, 1, 1, 0}; return;
        case 1: *this = {1727, 2, 1, 1}; return;
        case 2: *this = {1208, 1, 1, 0}; return;
        case 5: *this = {1727, 2, 1, 2}; return;
        default:
            // The count keeps its old value, which Record never reads because it returns on
            // command 0 first.
            commandId = 0;
            arg1 = 0;
            return;
    }
}

void CMacroStep::SetMove(int32_t id) { *this = {id, 1, 1, 0}; }

void CMacroStep::Record(CVireonControl& control) const {
    if (commandId == 0) return;
    switch (argCount) {
        case 0: control.FireMacroRecord(commandId, {}); return;
        case 1: control.FireMacroRecord(commandId, {arg1}); return;
        default: control.FireMacroRecord(commandId, {arg1, arg2}); return;
    }
}

}  // namespace vlk
