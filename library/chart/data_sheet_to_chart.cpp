/*
 * Copies the worksheet cells of a data sheet control into the active chart through calls by member
 * name. The procedure gathers the sheets and groups, checks the cells, puts the categories from
 * column 1, then runs the group step for the main group on worksheet 1 and for a sub group on
 * worksheet 2. The group step first matches the number of series, then reads each series' columns
 * and puts its name and values. In source mode the chart's own source names are read before the
 * puts and handed with the cell values to ApplySourceNames.
 */
#include "library/chart/data_sheet_to_chart.h"

#include <algorithm>

#include "common/runtime/macro_array.h"
#include "library/chart/chart_element_access.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/data_sheet_cells.h"
#include "library/chart/data_sheet_check.h"
#include "library/chart/data_sheet_layout.h"
#include "library/chart/data_sheet_source_names.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

// Value blocks start at row 2: a sheet of only the name row reads row 2.
int32_t LastDataRow(int32_t lastRow) { return std::max(lastRow, 2); }

SheetPart Worksheet(kelto::CDispatchPart& control, int32_t index) {
    kelto::CMacroValue sheet;
    if (!GetPropertyByName(control, u"WorkSheets", sheet, kelto::CMacroArgSpec().SetLong(index))) return {};
    return ObjectOf(sheet);
}

// Clears first, so a range that cannot be had gives the empty value, which TransferSeries takes as
// nothing to put. With lastRow 1 the block is row 2 alone.
void ReadColumnValues(kelto::CDispatchPart& sheet, int32_t lastRow, int32_t column, kelto::CMacroValue& values) {
    values.Clear();
    const SheetPart block = RangeAt(sheet, 2, column, LastDataRow(lastRow), column);
    if (block) static_cast<void>(GetPropertyByName(*block, u"Value", values));
}

void ReadSourceNames(kelto::CDispatchPart& series, int32_t selector, kelto::CMacroValue& names) {
    static_cast<void>(CallMethodByName(series, u"GetSourceName", &names, kelto::CMacroArgSpec().SetWide(u"Values"),
                                       kelto::CMacroArgSpec().SetLong(selector)));
}

// The put takes an array, so the values go through ToSeriesArray first; the local array has to
// live until the put returns.
void PutSeriesValues(kelto::CDispatchPart& series, int32_t selector, const kelto::CMacroValue& values) {
    kelto::CMacroValue array;
    ToSeriesArray(values, array);
    static_cast<void>(PutPropertyByName(series, u"Values", kelto::CMacroArgSpec().SetLong(selector),
                                        kelto::CMacroArgSpec().SetArray(array.GetArray())));
}

// The order a kind sets its value columns in: the stock kind sets open, low, high, close.
constexpr std::array<size_t, 4> kTableOrder{0, 1, 2, 3};
constexpr std::array<size_t, 4> kStockOrder{0, 2, 1, 3};

// Series k's name and values from its columns; `first` skips the shared X column of kind 2.
void TransferSeries(kelto::CDispatchPart& sheet, kelto::CDispatchPart& series, const SeriesColumns& columns,
                    size_t first, int32_t lastRow, bool sourceMode, bool stock) {
    // A series may have at most four value columns; columns.count must not exceed the size of this
    // array.
    std::array<kelto::CMacroValue, 4> values;
    std::u16string name;
    const SheetPart nameCell = CellAt(sheet, 1, columns.nameColumn);
    if (nameCell) name = TextMemberOf(*nameCell, u"Text");
    for (size_t i = first; i < static_cast<size_t>(columns.count); ++i) {
        ReadColumnValues(sheet, lastRow, columns.values[i].column, values[i]);
    }
    if (sourceMode) {
        // Only a name cell with the linked pattern takes the chart's source name. Other cells keep
        // their text, and without a name cell the name put is empty.
        if (nameCell && GetCellPattern(*nameCell) == kLinkedCellPattern) {
            kelto::CMacroValue sourceName;
            static_cast<void>(CallMethodByName(series, u"GetSourceName", &sourceName, kelto::CMacroArgSpec().SetWide(u"Name")));
            name = TextOf(sourceName);
        }
        // The selector tells which of the series' value sets the source names are asked for. They
        // are all read before the first put to this series.
        for (size_t i = first; i < static_cast<size_t>(columns.count); ++i) {
            kelto::CMacroValue names;
            ReadSourceNames(series, columns.values[i].selector, names);
            ApplySourceNames(sheet, lastRow, columns.values[i].column, values[i], names);
        }
    }
    PutTextMember(series, u"Name", name);
    for (const size_t i : stock ? kStockOrder : kTableOrder) {
        // Both order tables list four positions, so the ones this series lacks and a shared X
        // column are passed over: with first 1 and count 2, only position 1 is put.
        if (i < first || i >= static_cast<size_t>(columns.count)) continue;
        // An empty value leaves the series' present values in place, unlike the shared X column in
        // SetGroupFromSheet, which is put even when empty.
        if (kelto::IsEmptyValue(kelto::Dereferenced(values[i]))) continue;
        PutSeriesValues(series, columns.values[i].selector, values[i]);
    }
}

// Brings the collection to `count` series: surplus deleted from the last, or hidden; missing
// ones added.
void MatchSeriesCount(kelto::CDispatchPart& collection, int32_t count, bool deleteSurplus) {
    // Capped at 256, one more than a sheet can hold, which bounds the loops below.
    const int32_t present = std::min(LongMemberOf(collection, u"Count"), kMaxSheetSeries + 1);
    for (int32_t j = present; j > count; --j) {
        // With 5 present and 3 wanted, deletion takes 5 and then 4, so the indexes still to come
        // do not shift; hiding takes 4 and then 5.
        const ChartObject series = CollectionItem(collection, deleteSurplus ? j : present - j + count + 1);
        if (deleteSurplus) {
            static_cast<void>(CallMethodByName(*series, u"Delete", nullptr));
        } else {
            PutBoolMember(*series, u"Visible", false);
        }
    }
    for (int32_t j = present; j < count; ++j) static_cast<void>(CallMethodByName(collection, u"Add", nullptr));
}

// Gives false only when the category block cannot be had, and by then nothing has been put. A
// chart without Categories counts as success.
bool CarryCategories(kelto::CDispatchPart& chart, kelto::CDispatchPart& sheet, int32_t lastRow, bool sourceMode) {
    const ChartObject categories = OptionalObjectProperty(chart, u"Categories");
    if (!categories) return true;
    kelto::CMacroValue sourceNames;
    static_cast<void>(CallMethodByName(*categories, u"GetSourceName", &sourceNames, kelto::CMacroArgSpec().SetWide(u"Names")));
    const SheetPart block = RangeAt(sheet, 2, 1, LastDataRow(lastRow), 1);
    if (!block) return false;
    kelto::CMacroValue names;
    names.MakeArray();
    // Keys count the visited cells from 1, while the block starts at row 2: visited in row order,
    // row 5 gives name 4.
    int32_t next = 1;
    // An error while the cells are visited ends the visit with the names read so far.
    static_cast<void>(RunReportingHostErrors([&] {
        ForEachItem(*block, [&](kelto::CDispatchPart& cell) {
            kelto::CMacroValue text;
            SetTextValue(text, TextMemberOf(cell, u"Text"));
            SetArrayItemByIndex(*names.GetArray(), next++, text);
        });
    }));
    if (sourceMode) ApplySourceNames(sheet, lastRow, 1, names, sourceNames);
    static_cast<void>(PutPropertyByName(*categories, u"Names", kelto::CMacroArgSpec().SetArray(names.GetArray())));
    return true;
}

}  // namespace

void SetGroupFromSheet(kelto::CDispatchPart& sheet, kelto::CDispatchPart& group, int32_t count, int32_t lastRow,
                       bool sourceMode, bool deleteSurplus) {
    const SheetPart collection = ObjectMemberOf(group, u"SeriesCollection");
    if (!collection) return;
    const int32_t type = LongMemberOf(group, u"TYPE");
    // A negative count acts as 0 and 300 acts as 255.
    count = std::clamp(count, 0, kMaxSheetSeries);
    MatchSeriesCount(*collection, count, deleteSurplus);
    const int32_t kind = DataLayoutKind(type);
    // The series count has been matched by now even for a type whose kind is not transferred. A
    // count of 0 must leave here, because the code below takes series 1.
    if (kind < 1 || kind > 4 || count == 0) return;
    size_t first = 0;
    // Kind 2 shares column 2 as X, except for type 9: there `first` stays 0 and each series puts
    // all of its own columns.
    if (kind == 2 && type != 9) {
        // The shared X column goes to series 1, also when it is empty.
        const ChartObject series = CollectionItem(*collection, 1);
        kelto::CMacroValue values;
        ReadColumnValues(sheet, lastRow, 2, values);
        if (sourceMode) {
            kelto::CMacroValue names;
            ReadSourceNames(*series, 1, names);
            ApplySourceNames(sheet, lastRow, 2, values, names);
        }
        PutSeriesValues(*series, 1, values);
        first = 1;
    }
    // Series whose columns lie past the sheet's last column get no data.
    for (int32_t k = 1; k <= count && LastColumnOfSeries(type, k) <= kSheetLastColumn; ++k) {
        const ChartObject series = CollectionItem(*collection, k);
        TransferSeries(sheet, *series, SeriesColumnsOf(type, k), first, lastRow, sourceMode, kind == 4);
    }
}

void SetDataToChartProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Failure is set first, so each early return reports -1. Those returns come before any name or
    // value is put into the chart.
    result.SetLong(-1);
    const ChartObject control = ChartArgument(args, 0);
    const int32_t mainCount = LongArgumentAt(args, 1);
    const int32_t subCount = LongArgumentAt(args, 2);
    const bool sourceMode = LongArgumentAt(args, 3) == 1;
    const bool deleteSurplus = kelto::Dereferenced(*args.GetItem(4)).ToBool();
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (chart == nullptr) return;
    const SheetPart mainSheet = Worksheet(*control, 1);
    const ChartObject mainGroup = ObjectMemberOf(*chart, u"MainGroup");
    if (!mainSheet || !mainGroup) return;
    const int32_t mainType = LongMemberOf(*mainGroup, u"TYPE");
    const ChartObject subGroup = OptionalObjectProperty(*chart, u"SubGroup");
    // Worksheet 2 is asked for only when the chart has a sub group. If that sheet cannot be had,
    // the sub group is skipped and the result is still 1.
    const SheetPart subSheet = subGroup ? Worksheet(*control, 2) : SheetPart{};
    const int32_t lastRow = LastUsedRow(*control);
    if (lastRow == 0) return;
    if (!CheckSheetCells(*mainSheet, lastRow)) return;
    // Both sheets are checked before the first put, so a refusal on the second does not leave the
    // main group already changed.
    if (subSheet && !CheckSheetCells(*subSheet, lastRow)) return;
    if (!TypeHasNoCategories(mainType) && !CarryCategories(*chart, *mainSheet, lastRow, sourceMode)) return;
    SetGroupFromSheet(*mainSheet, *mainGroup, mainCount, lastRow, sourceMode, deleteSurplus);
    if (subGroup && subSheet) SetGroupFromSheet(*subSheet, *subGroup, subCount, lastRow, sourceMode, deleteSurplus);
    result.SetLong(1);
}

}  // namespace klib
