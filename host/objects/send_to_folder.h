#pragma once
// The user's Send To folder as this host keeps it: a folder of shell shortcut files, one per
// place a document can be sent to (the folder of the shortcut object's GETSENDTODIRECTORY).
// ADDSENDTOSHORTCUT(name, target) -> bool writes "<name>.lnk" there, pointing to the target (a
// local or Windows-style path; a relative one is taken from the working folder), making the folder when it is missing and replacing a shortcut
// of that name whole. False for a name that is not one plain file name, an empty or over-long
// target, or a write that failed.
// ADDSENDTOPRINTER(name, printer) -> bool writes "<name>.lnk" pointing to the printer of that
// name (a shortcut with a target ID list and no path), under the same rules.
// SHELLPRINTFILE(file): the shell's "print" verb on a file, which hands it to the program its type
// is registered with. This host runs no second program: it prints "shell print: NAME" (the file's
// name, without its folder) for scripts to see; a file that does not exist, or a name holding a
// control character, raises the invalid-call error.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

void AddSendToShortcut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddSendToPrinter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ShellPrintFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
