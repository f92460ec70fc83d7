#pragma once
// KELTO_SHELLEXECUTE(path) -> long: the file opened with the program its type is associated
// with: 0 started; -1 out of memory; -2 no such file; -3 no such folder; -4 no associated
// program; -255 any other failure. The path goes to the program as one argument.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

int32_t ShellOpenFile(std::u16string_view path);
void ShellExecuteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
