#pragma once
// The check before a worksheet is carried into the chart: its cells of search type 4 (values
// the sheet cannot show) are listed (at most 32000); when there are any, the user confirms
// (message 0x03061D80, button 5 goes on) and they are emptied.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"

namespace klib {

inline constexpr int32_t kSheetCheckMessage = 0x03061D80;
inline constexpr int32_t kMaxCheckedCells = 32000;

// True when there was nothing to empty or the cells were emptied; false when the user refused
// (the sheet unchanged).
bool CheckSheetCells(kelto::CDispatchPart& sheet, int32_t lastRow);

}  // namespace klib
