#pragma once
// The machine settings of the HTML conversion that the control's registration writes: the
// parser's rule file, HKEY_LOCAL_MACHINE "SOFTWARE\VizaRidire\Common\HTML" value "RULE"
// (REG_SZ), set to the rule file installed with the parser library when the value is missing,
// is not a string or names no file. A rule file an administrator chose stays.

#include "control/html/html_options.h"

namespace vlk {

// False when the value had to be written and could not be.
[[nodiscard]] bool RegisterHtmlMachineDefaults();

}  // namespace vlk
