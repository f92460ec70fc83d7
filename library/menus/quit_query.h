#pragma once
// QUERYAPLQUIT() -> long: 1 when the application may quit now without the usual save questions,
// 0 when not. It refuses while a dialog or the ESC menu is open or an embedded object's editor
// is active, and otherwise asks once whether to quit without saving when any document is
// unsaved. Every box is captioned with the edition's product name.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

bool QueryApplicationQuit();
void QueryAplQuitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
