#pragma once
// Runs a parsed kelto script against the global objects and procedure libraries that the host
// registered, as late-bound calls by name. Every statement is echoed ("> ..."), followed by its
// non-empty result ("  = ...") or its error ("  ! ..."); an error ends that statement only.

#include <ostream>

#include "host/script/script_syntax.h"

namespace khost {

// True when every statement ran without an error.
bool RunScript(const script::Script& script, std::ostream& out);

}  // namespace khost
