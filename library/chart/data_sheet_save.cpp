/*
 * Copies the data sheet's cells and marks into shared saved data, from which the restore code
 * later fills a new sheet. The procedure at the end first stores the last row and each group's
 * last column, because the readers above it take their bounds from that shared state and not from
 * arguments. Each group's columns are then walked in the order of its layout kind, and every
 * column read is also noted in a map from sheet column to series and selector. Category names
 * belong to the main group's sheet and are kept in the data sheet state, apart from the groups.
 */
#include "library/chart/data_sheet_save.h"

#include <algorithm>

#include "common/runtime/macro_array.h"

#include "library/chart/chart_element_access.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/data_sheet_groups.h"
#include "library/chart/data_sheet_state.h"
#include "library/chart/saved_sheet_data.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"

namespace klib {
namespace {

using kelto::CMacroValue;

// Clearing first drops the elements of an earlier save, so a sheet with fewer series leaves no old
// entries behind.
void NewArray(CMacroValue& value) {
    value.Clear();
    value.MakeArray();
}

void NewColumns(SavedColumns& field) {
    NewArray(field.values);
    NewArray(field.patterns);
}

// The value must already hold an array, since GetArray's result is used without a test; callers
// run NewArray on it first. The slot is returned by reference and is filled in place.
CMacroValue& SlotOf(CMacroValue& array, int32_t index) { return array.GetArray()->Slot(index); }

// The `Value` of a block or cell; empty when it has none.
void ReadValue(kelto::CDispatchPart& block, CMacroValue& out) {
    out.Clear();
    static_cast<void>(GetPropertyByName(block, u"Value", out));
}

// The values of rows 2 to the last row of a column; empty when the sheet has no data row.
void ReadColumnValues(kelto::CDispatchPart& sheet, int32_t column, CMacroValue& out) {
    out.Clear();
    const int32_t lastRow = SavedSheet().lastRow;
    if (lastRow < kFirstDataRow) return;
    // With a last row of 5 this reads rows 2 to 5, four values.
    if (const SheetPart block = RangeAt(sheet, kFirstDataRow, column, lastRow, column)) ReadValue(*block, out);
}

// The marks of rows 2 to the last row + 1 of a column.
void ReadColumnMarks(kelto::CDispatchPart& sheet, int32_t column, CMacroValue& out) {
    NewArray(out);
    const int32_t lastRow = SavedSheet().lastRow;
    // Element r is the mark of row r + 1, the numbering the restore code relies on. A last row of
    // 5 gives marks for rows 2 to 6, and a last row of 0 leaves an empty array.
    for (int32_t r = 1; r <= lastRow; ++r) SlotOf(out, r).SetLong(CellPatternAt(sheet, r + 1, column));
}

// Series `series`'s name cell in row 1 of `column`.
void SaveName(kelto::CDispatchPart& sheet, SavedGroupSheet& saved, int32_t series, int32_t column) {
    const SheetPart cell = CellAt(sheet, kNameRow, column);
    // When the cell is missing the name stays empty but its element is still made, so the number
    // of names equals the number of series; RestoreNames takes its series count from it.
    CMacroValue name;
    if (cell) ReadValue(*cell, name);
    SlotOf(saved.names, series).Copy(name);
    SlotOf(saved.namePatterns, series).SetLong(CellPatternAt(sheet, kNameRow, column));
}

// Column `column` as element `series` of a field, noted in the column map with its selector.
void SaveColumn(kelto::CDispatchPart& sheet, SavedGroupSheet& saved, SavedColumns& field, int32_t series,
                int32_t column, int32_t selector) {
    CMacroValue values;
    ReadColumnValues(sheet, column, values);
    SlotOf(field.values, series).Copy(values);
    ReadColumnMarks(sheet, column, SlotOf(field.patterns, series));
    // The map is keyed by sheet column, not by series, because a new link is asked for by column.
    // In kind 4, column 9 is noted as series 2 with the fourth selector.
    CMacroValue& mapped = SlotOf(saved.columnMap, column);
    NewArray(mapped);
    SlotOf(mapped, 1).SetLong(series);
    SlotOf(mapped, 2).SetLong(selector);
}

// Series whose first column is `first`, `width` columns each, while that column is within `last`;
// the name stands in the series' last column, field m takes column first + m.
void SaveSeriesBlocks(kelto::CDispatchPart& sheet, SavedGroupSheet& saved, int32_t last, int32_t width,
                      SavedColumns* fields, const int32_t* selectors) {
    // With width 3 and last column 7 the blocks start at columns 2 and 5, and the names are read
    // from columns 4 and 7. Both fields and selectors must have at least width entries.
    int32_t series = 1;
    for (int32_t first = kFirstSeriesColumn; first <= last; first += width, ++series) {
        SaveName(sheet, saved, series, first + width - 1);
        for (int32_t m = 0; m < width; ++m) SaveColumn(sheet, saved, fields[m], series, first + m, selectors[m]);
    }
}

void SaveCategories(kelto::CDispatchPart& sheet, kelto::CDispatchPart& chart) {
    CMacroValue& names = GetDataSheetState().savedCategoryNames;
    CMacroValue& patterns = GetDataSheetState().savedCategoryPatterns;
    // Both lists are emptied before the Categories test, so a chart without categories does not
    // keep those of an earlier save.
    names.Clear();
    NewArray(patterns);
    if (!OptionalObjectProperty(chart, u"Categories")) return;
    const int32_t lastRow = SavedSheet().lastRow;
    if (lastRow >= kFirstDataRow) {
        if (const SheetPart block = RangeAt(sheet, kFirstDataRow, kCategoryColumn, lastRow, kCategoryColumn)) {
            ReadValue(*block, names);
        }
    }
    for (int32_t i = 1; i <= lastRow; ++i) SlotOf(patterns, i).SetLong(CellPatternAt(sheet, i + 1, kCategoryColumn));
}

}  // namespace

// The last row and this group's last column must already be in the saved data, and group must be 1
// or 2.
void SaveGroupSheet(kelto::CDispatchPart& worksheet, int32_t group) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    const SheetPart groupObject = ChartGroupOf(*chart, group);
    if (!groupObject) return;
    const int32_t type = LongMemberOf(*groupObject, u"TYPE");
    const SavedSheetData& data = SavedSheet();
    const int32_t last = std::min(group == 1 ? data.mainLastColumn : data.subLastColumn, kSheetLastColumn);
    // Categories are read from worksheet 1 only. For a type without them the call is left out and
    // the saved category lists stay as they were.
    if (group == 1 && !TypeHasNoCategories(type)) SaveCategories(worksheet, *chart);

    SavedGroupSheet& saved = SavedSheet().groups[static_cast<size_t>(group - 1)];
    // These three lists are renewed for every kind, but the value fields only for the kind being
    // saved. A kind outside 1 to 4 therefore ends with empty names and an empty map.
    NewArray(saved.names);
    NewArray(saved.namePatterns);
    NewArray(saved.columnMap);
    switch (DataLayoutKind(type)) {
        case 1: {
            NewColumns(saved.single);
            const int32_t selectors[] = {kSingleValueSelector};
            SaveSeriesBlocks(worksheet, saved, last, 1, &saved.single, selectors);
            break;
        }
        case 2: {
            for (SavedColumns& field : saved.members) NewColumns(field);
            if (type == kScatterPairsType) {
                // The selectors stand in column order, X before Y, and pair up with the first two
                // member fields.
                const int32_t selectors[] = {kXSelector, kYSelector};
                SaveSeriesBlocks(worksheet, saved, last, 2, saved.members.data(), selectors);
                break;
            }
            // The shared X column has no name cell; the Y columns follow it, one a series.
            if (last >= kFirstSeriesColumn) SaveColumn(worksheet, saved, saved.members[0], 1, kFirstSeriesColumn, kXSelector);
            int32_t series = 1;
            // Column 3 is series 1, so series n stands in column n + 2. The map gives the shared
            // column 2 to series 1, so a link later put on that column goes to the first series.
            for (int32_t column = kFirstSeriesColumn + 1; column <= last; ++column, ++series) {
                SaveName(worksheet, saved, series, column);
                SaveColumn(worksheet, saved, saved.members[1], series, column, kYSelector);
            }
            break;
        }
        case 3: {
            for (SavedColumns& field : saved.members) NewColumns(field);
            const int32_t selectors[] = {kXSelector, kYSelector, kZSelector};
            SaveSeriesBlocks(worksheet, saved, last, 3, saved.members.data(), selectors);
            break;
        }
        case 4: {
            for (SavedColumns& field : saved.stock) NewColumns(field);
            // The stock fields follow the sheet's order of open, high, low and close, so the close
            // column also supplies the name.
            SaveSeriesBlocks(worksheet, saved, last, 4, saved.stock.data(), kStockSelectors);
            break;
        }
        default: break;
    }
}

void SaveDataForCellProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const SheetPart control = ChartArgument(args, 0);
    const int32_t mainCount = LongArgumentAt(args, 1);
    const int32_t subCount = LongArgumentAt(args, 2);
    kelto::CDispatchPart* chart = GetActiveChartObject();
    // Leaving here, before anything is stored, keeps the former save whole when no chart is
    // active.
    if (!chart) return;
    const SheetPart main = ChartGroupOf(*chart, 1);
    const SheetPart sub = ChartGroupOf(*chart, 2);
    SavedSheetData& data = SavedSheet();
    // The bounds must be stored before SaveGroupSheet runs, as it reads them from the shared data.
    // Two series of kind 3 give a last column of 7.
    data.lastRow = std::clamp(LastUsedRow(*control), 0, kMostSheetRows);
    data.mainLastColumn = main ? LastColumnOfSeries(LongMemberOf(*main, u"TYPE"), mainCount) : 0;
    if (const SheetPart sheet = WorksheetOf(*control, 1)) SaveGroupSheet(*sheet, 1);
    if (sub) {
        data.subLastColumn = LastColumnOfSeries(LongMemberOf(*sub, u"TYPE"), subCount);
        if (const SheetPart sheet = WorksheetOf(*control, 2)) SaveGroupSheet(*sheet, 2);
    }
    // The counts are kept as passed in; the series counter reads them later as its saved value.
    SavedSeriesCount(1) = mainCount;
    SavedSeriesCount(2) = subCount;
}

}  // namespace klib
