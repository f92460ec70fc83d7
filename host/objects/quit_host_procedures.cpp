/*
 * Answers the recursion question with a constant false, reading no arguments.
 */
#include "host/objects/quit_host_procedures.h"

namespace khost {

void IsOperationRecursive(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }

}  // namespace khost
