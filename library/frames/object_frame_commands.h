#pragma once
// The object dialogs' last steps: a new embedded object inserted into Document.OLEObjects, and the
// selected embedded object converted or activated as another type and its display set.
//
// MAKEOBJECTFRAME(dialog data): element 3 holds 1 the source (1 a new object of the type named
//   by 13, looked up in the object-server list "VL.OleServer.1"; any other value a file, 11,
//   linked when 12 is 1), 6 shown as an icon with 8 to 10 (icon file, index, label), 14 a unit
//   and 15 a length in it, 16 and 17 recorded only. Without a file name for a file nothing is
//   inserted or recorded. An insertion the control refuses shows the window's last error and is
//   not recorded; one made is recorded as 891.
// CHANGEOBJECT(dialog data): element 3 holds 1 (1 convert, else activate as), 2 to 4 the icon
//   file, index and label, 5 shown as an icon, 6 and 7 the chosen type's place in the type lists
//   8 (conversion) and 9 (activation), 1 meaning none chosen. A conversion's error code is shown
//   and ends the change; otherwise the display as an icon is set.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void MakeObjectFrameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
