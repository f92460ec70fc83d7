#pragma once
// The system project's contents: the four standard toolbars (their definitions are the command
// names of their buttons), the saved toolbar list and status in its caption, and the elements of
// the stored macros of the host's objects ("ToolBars", "Dialogs", "APPLICATION", "Windows",
// "MenuBars", "StatusBar"), its command set and its settings, and the click macros of the
// message dialogs' buttons ("ButtonPush"), of the external converters' menu items ("Fantn") and
// of the pop-up menus' items ("Popm").

#include "host/objects/project_file.h"

namespace khost {

ProjectImage MakeSystemProjectImage();

}  // namespace khost
