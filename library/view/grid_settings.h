#pragma once
// EXECUTEGRIDDETAILSET(dialog data): the grid dialog's values applied to the layout grid of the
// current pane's print-image view, recorded while a macro is recorded. Element 3 items: 1 grid
// shown, 2 pattern, 3 colour, 4 fitted to the margins, 5 and 6 the intervals, 7 their unit, 8
// and 9 the snap divisions, 10 the snap mode. Pattern 4 is a fixed line-and-character grid; unit
// 4 measures the intervals in lines and characters.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void ExecuteGridDetailSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
