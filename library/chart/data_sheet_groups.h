#pragma once
// What the data sheet's save, restore and creation share: a chart's group and its worksheet by
// group number (1 main, 2 sub), the grid's fixed rows and columns with the value selectors of a
// series' `Values`, the bounds that keep counts from the outside within the grid, the chart's
// screen-update lock and the values of a source's items.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "library/chart/data_sheet_layout.h"
#include "library/chart/data_sheet_to_chart.h"

namespace klib {

inline constexpr int32_t kNameRow = 1;
inline constexpr int32_t kFirstDataRow = 2;
inline constexpr int32_t kCategoryColumn = 1;
inline constexpr int32_t kFirstSeriesColumn = 2;
inline constexpr int32_t kMostSheetRows = 32000;
inline constexpr int32_t kScatterPairsType = 9;

inline constexpr int32_t kXSelector = 1;
inline constexpr int32_t kYSelector = 2;
inline constexpr int32_t kZSelector = 3;
inline constexpr int32_t kSingleValueSelector = 2044;
inline constexpr int32_t kStockSelectors[] = {1092, 2094, 2095, 1093};  // open, high, low, close

// The chart's `MainGroup` for 1, its `SubGroup` for 2; null when it gives no object.
SheetPart ChartGroupOf(kelto::CDispatchPart& chart, int32_t group);
// `WorkSheets`(group) of the data sheet control; null when it gives none.
SheetPart WorksheetOf(kelto::CDispatchPart& control, int32_t group);
// The `TYPE` of a group (0 when it has none).
int32_t GroupType(kelto::CDispatchPart& group);
// The pattern of the cell there (0 when the sheet gives no cell).
int32_t CellPatternAt(kelto::CDispatchPart& sheet, int32_t row, int32_t column);

// The chart's screen-update lock let go, then the object `value` holds (a reference followed)
// held in its place; none for a value without an object.
void HoldScreenUpdateLock(const kelto::CMacroValue& value);

// A new array of `member` (`Value`, `Text`) of every item of a collection (its `Count` and items
// by place), from 1; an error of the walk is reported and ends it, keeping what was read.
void CollectItemMember(kelto::CDispatchPart& items, const char16_t* member, kelto::CMacroValue& collected);

}  // namespace klib
