#pragma once
// ONRUNSYSMACRO: a system macro run for the document objects, with their in-call flag set for
// the length of the run.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The kinds of what is run: a system macro by name, one statement, a macro file.
namespace system_macro_kind {
inline constexpr int32_t kByName = 1;
inline constexpr int32_t kStatement = 3;
inline constexpr int32_t kFile = 9;
}  // namespace system_macro_kind

// ONRUNSYSMACRO(text, kind): kind 1 KELTO_RUNSMAC(name, False), 3 "KELTO_RunStatement"(text,
// False), 9 "KELTO_RunFileMacro"(text, False); other kinds run nothing. The in-call flag is 0
// again afterwards, however the run ends.
void OnRunSysMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
