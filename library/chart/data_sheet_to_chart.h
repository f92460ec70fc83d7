#pragma once
// GPH_SETDATATOCHART (data sheet control, main count, sub count, source mode, delete surplus):
// carries the data sheet into the active chart: each group's series count brought to the count
// asked for (surplus series deleted from the last, or hidden), every series' name and values set
// from its columns, the categories from column 1. In source mode (1) a linked cell gives the
// chart's source name for it instead of its content. 1 when carried; -1 when the sheet has no
// used row, a check was refused, the category block cannot be had or no chart is active.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The largest series count a worksheet holds (kind 1: columns 2 to 256).
inline constexpr int32_t kMaxSheetSeries = 255;

// One group's step: count matching, then the transfer of its data layout kind.
void SetGroupFromSheet(kelto::CDispatchPart& sheet, kelto::CDispatchPart& group, int32_t count, int32_t lastRow,
                       bool sourceMode, bool deleteSurplus);
void SetDataToChartProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
