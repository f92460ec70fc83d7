/*
 * Runs a piece of work and turns a macro exception into a message and a false result.
 */
#include "library/format/control_error_display.h"

#include "common/runtime/macro_error.h"
#include "library/frame/procedure_call.h"

namespace klib {

bool RunShowingControlError(const std::function<void()>& work, const std::function<void()>& cleanUp) {
    try {
        work();
        return true;
    } catch (const kelto::CMacroException& error) {
        if (cleanUp) {
            try {
                cleanUp();
            } catch (const kelto::CMacroException&) {
            }
        }
        // Tested only after the clean-up, so unbuilt work is tidied up before it travels on.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
    }
    // Called outside the handler, with the error already reset.
    CallProcedure(u"ErrorMsgBoxException", nullptr);
    return false;
}

}  // namespace klib
