#pragma once
// The data sheet read into the saved sheet data (saved_sheet_data.h) before the sheet is built
// anew: every group's worksheet column by column in its data layout kind's grid, with the
// values, the series names, the category names and the linked-cell marks.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GPH_SAVEDATAFORCELL(control, main series count, sub series count); nothing without an active chart.
void SaveDataForCellProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// One worksheet saved under the kind of its group's type (1 main, 2 sub).
void SaveGroupSheet(kelto::CDispatchPart& worksheet, int32_t group);

}  // namespace klib
