#pragma once
// The system project's contents: the four standard toolbars (their definitions are the command
// names of their buttons), the saved toolbar list and status in its caption, and the toolbar
// macros' element "ToolBars".

#include "host/objects/project_file.h"

namespace khost {

ProjectImage MakeSystemProjectImage();

}  // namespace khost
