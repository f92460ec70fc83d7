#pragma once
// The user's Send To folder as this host keeps it: a folder of shell shortcut files, one per
// place a document can be sent to (the folder of the shortcut object's GETSENDTODIRECTORY).
// ADDSENDTOSHORTCUT(name, target) -> bool writes "<name>.lnk" there, pointing to the target (a
// local or Windows-style path; a relative one is taken from the working folder), making the folder when it is missing and replacing a shortcut
// of that name whole. False for a name that is not one plain file name, an empty or over-long
// target, or a write that failed.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

void AddSendToShortcut(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
