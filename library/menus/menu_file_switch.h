#pragma once
// Checking another menu definition file and switching the application to it: the menubars are
// made anew from the file, with its grayout cache, the file history and the in-place menubar.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// CHECKMENUFILE's answer for a file: 1 when it is usable or absent; otherwise the message code
// (menu_version.h, switching mode), shown and 0 when `showMessage`.
int32_t CheckMenuFile(const std::u16string& fileName, bool showMessage);

// Switches to the menu file, made from the system project when absent: 1 when it could not be
// made, else 0. A file that cannot be opened or checked is reported to the user and leaves the
// menubars as they were; otherwise every menubar is deleted and the main menubar read from the
// file, while a stand-in menubar stays active.
int32_t ChangeMenuFile(const std::u16string& fileName);

// CHECKMENUFILE(file name, show message) -> long; CHANGEMENUFILE(file name) -> long.
void CheckMenuFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeMenuFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
