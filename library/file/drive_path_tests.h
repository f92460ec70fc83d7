#pragma once
// Small tests on paths that the file dialogs ask by name.
// FILERISREMOVABLEDISK2(path) -> long: the document utility's DriveType of the path, as it is.
// FILERISREMOVABLEDISK3(path) -> bool: that drive type is 1 or 5.
// FILERGETPATHLIMITTER(path, limit) -> bool: letter case aside, the path ends with the limit or
// with the limit and one more character (a trailing separator); false when it goes on below it.
// Where the limit does not occur, true exactly when the path is no longer than the limit.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

bool PathWithinLimit(std::u16string_view path, std::u16string_view limit);

void FilerIsRemovableDisk2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerIsRemovableDisk3Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerGetPathLimitterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
