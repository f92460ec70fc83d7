/*
 * Serves macro calls from the data sheet dialog, each taking its arguments by position. The
 * counter setup and the count change both derive columns from the type's layout kind, so the
 * counter's maximum is the largest count whose columns still fit the sheet. The counter also reads
 * the series counts that the save procedure stored. Lowering a count only hides columns, so
 * raising it again brings their data back.
 */
#include "library/chart/data_sheet_series_procedures.h"

#include <algorithm>

#include "library/chart/chart_element_access.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_type_table.h"
#include "library/chart/data_sheet_groups.h"
#include "library/chart/data_sheet_state.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The counter's largest count for a type: the most series whose columns end by column 256
// (0 for a kind without columns, which keeps the saved count).
int32_t CounterMaximum(int32_t type) {
    // Each value is the largest n whose last column is at most 256: n + 1 gives 255, 2n + 1 gives
    // 127, n + 2 gives 254, 3n + 1 gives 85 and 4n + 1 gives 63, where 64 series would need column
    // 257.
    switch (DataLayoutKind(type)) {
        case 1: return 255;
        case 2: return type == kScatterPairsType ? 127 : 254;
        case 3: return 85;
        case 4: return 63;
        default: return 0;
    }
}

void HideColumns(kelto::CDispatchPart& sheet, int32_t first, int32_t last, bool hidden) {
    if (const SheetPart block = RangeAt(sheet, kNameRow, first, kNameRow, last)) SetColumnsHidden(*block, hidden);
}

// The last series column of a count, within the sheet.
int32_t SheetColumnOf(int32_t type, int32_t count) {
    // The count is limited before the column is worked out and the column after it, so a large
    // count cannot point past the sheet. A count of 0 gives the column before the first series, so
    // adding 1 to the result gives the first column of the next series.
    return std::clamp(LastColumnOfSeries(type, std::clamp(count, 0, kMaxSheetSeries)), 1, kSheetLastColumn);
}

}  // namespace

void SetDataSheetUpdateModeProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    HoldScreenUpdateLock(*args.GetItem(0));
}

void CreateSeriesCounterProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // Set first so that the early returns below, and the case that shows the chart's own count,
    // answer 0.
    result.SetLong(0);
    const SheetPart caption = ObjectOf(*args.GetItem(0));
    const SheetPart counter = ObjectOf(*args.GetItem(1));
    // Any group number other than 1 is taken as the sub group.
    const int32_t group = LongArgumentAt(args, 2) == 1 ? 1 : 2;
    const bool fromChart = LongArgumentAt(args, 3) == 1;
    kelto::CDispatchPart* chart = GetActiveChartObject();
    const SheetPart groupObject = chart ? ChartGroupOf(*chart, group) : SheetPart();
    // The counter is required, while a missing caption only skips the type's name.
    if (!groupObject || !counter) return;
    const int32_t saved = SavedSeriesCount(group);
    const int32_t type = GroupType(*groupObject);
    if (caption) {
        CMacroValue key;
        key.SetLong(type);
        CMacroValue name;
        LookUpChartTypeInfo(key, chart_type_column::kName, name);
        PutTextMember(*caption, u"Caption", TextOf(name));
    }
    const int32_t kind = DataLayoutKind(type);
    if (kind == 3 || kind == 4) PutLongMember(*counter, u"Figure", 2);
    const int32_t most = CounterMaximum(type);
    // A kind without columns has no maximum of its own, so the saved count becomes the upper
    // limit.
    PutLongMember(*counter, u"Max", most > 0 ? most : saved);
    PutLongMember(*counter, u"Min", 1);
    if (fromChart) {
        PutLongMember(*counter, u"Value", GetSeriesCount(*groupObject));
        return;
    }
    PutLongMember(*counter, u"Value", saved);
    result.SetLong(saved);
}

void ChangeSeriesCountProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const SheetPart sheet = ChartArgument(args, 0);
    const int32_t type = LongArgumentAt(args, 1);
    const int32_t before = std::clamp(LongArgumentAt(args, 2), 0, kMaxSheetSeries);
    const int32_t after = std::clamp(LongArgumentAt(args, 3), 0, kMaxSheetSeries);
    if (before == 0) {
        PutBoolMember(*sheet, u"Visible", true);
    } else if (after == 0) {
        PutBoolMember(*sheet, u"Visible", false);
    }
    if (after > before) {
        // Going from 2 to 3 series in kind 3 labels series 3 and shows columns 8 to 10. Default
        // names go only into empty name cells, except for the stock kind's close columns, so a
        // name from before the columns were hidden is kept.
        LabelSeriesColumns(*sheet, type, before + 1, after, 1);
        HideColumns(*sheet, SheetColumnOf(type, before) + 1, SheetColumnOf(type, after), false);
        return;
    }
    // The series' data stay in the hidden columns; an unchanged count hides nothing.
    if (after == before) return;
    // Going from 3 series to 1 in kind 1 hides columns 3 and 4. With equal counts the first column
    // would lie one past the last, which the return above prevents.
    HideColumns(*sheet, SheetColumnOf(type, after) + 1, SheetColumnOf(type, before), true);
}

void ChangeCellStyleProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const SheetPart sheet = ChartArgument(args, 0);
    const int32_t row = LongArgumentAt(args, 1);
    const int32_t column = LongArgumentAt(args, 2);
    if (row < kNameRow || row > kMostSheetRows || column < 1 || column > kSheetLastColumn) return;
    if (row == kNameRow) {
        if (column == kCategoryColumn) return;
        // A name cell stands alone, so no run is looked for in row 1.
        if (const SheetPart cell = CellAt(*sheet, kNameRow, column)) static_cast<void>(SetCellPattern(*cell, 0));
        return;
    }
    // The run of linked cells around the cell, each end at the nearest unmarked cell.
    int32_t first = row;
    while (first > kFirstDataRow && CellPatternAt(*sheet, first, column) != 0) --first;
    // With rows 4 to 6 marked and row 5 edited, the walks stop at rows 3 and 7. Those unmarked
    // ends are cleared too, which changes nothing as their pattern is already 0. An unmarked
    // edited cell stops both walks at once.
    int32_t last = row;
    while (last < kMostSheetRows && CellPatternAt(*sheet, last, column) != 0) ++last;
    // If the walk reaches the sheet's last row and that cell is still marked, no unmarked end was
    // found below, and the block ends at the edited row instead.
    if (CellPatternAt(*sheet, last, column) != 0) last = row;
    if (const SheetPart block = RangeAt(*sheet, first, column, last, column)) static_cast<void>(SetCellPattern(*block, 0));
}

}  // namespace klib
