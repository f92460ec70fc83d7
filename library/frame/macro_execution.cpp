/*
 * Asks the KELTO_IsMacroExecute procedure for a number and takes one above zero as a running
 * macro.
 */
#include "library/frame/macro_execution.h"

#include "common/macro_value.h"
#include "library/frame/procedure_call.h"

namespace klib {

bool MacroExecuting() {
    kelto::CMacroValue running;
    CallProcedure(u"KELTO_IsMacroExecute", &running);
    return kelto::Dereferenced(running).ToLong() > 0;
}

}  // namespace klib
