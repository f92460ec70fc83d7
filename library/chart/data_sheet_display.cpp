/*
 * Switches one worksheet between the text its cells held and the source names the chart gives for
 * linked cells. TargetOf picks the chart group, whose type fixes the columns of each series. Going
 * to source names, a column is read, kept as read in Collected, then written back with names in
 * it; KeepCollected finally replaces that group's store in the module state. The way back writes
 * from that store, so it needs what an earlier source-name display kept. The stores are per group,
 * but both groups share one set of category values.
 */
#include "library/chart/data_sheet_display.h"

#include <algorithm>
#include <array>

#include "common/runtime/macro_array.h"
#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_element_access.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/data_sheet_cells.h"
#include "library/chart/data_sheet_check.h"
#include "library/chart/data_sheet_layout.h"
#include "library/chart/data_sheet_source_names.h"
#include "library/chart/data_sheet_state.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_array_access.h"

namespace klib {
namespace {

// The chart, its group of that number and the group's type; empty without either.
struct DisplayTarget {
    kelto::CDispatchPart* chart = nullptr;
    ChartObject group;
    int32_t groupNumber = 1;
    // Type of the chart's main group even when the target is the sub group: it decides whether
    // column 1 holds categories, while `type` decides the series columns.
    int32_t mainType = 0;
    int32_t type = 0;
};

DisplayTarget TargetOf(const kelto::CMacroArgs& args) {
    DisplayTarget target;
    target.groupNumber = LongArgumentAt(args, 1) == 1 ? 1 : 2;
    target.chart = GetActiveChartObject();
    if (target.chart == nullptr) return target;
    target.group = OptionalObjectProperty(*target.chart, target.groupNumber == 1 ? u"MainGroup" : u"SubGroup");
    target.mainType = MainGroupType(*target.chart);
    if (target.group) target.type = LongMemberOf(*target.group, u"TYPE");
    return target;
}

// The collected arrays of one display: names and the kind's value fields.
struct Collected {
    kelto::CMacroValue names;
    // Kind 1 uses only fields[0]; kind 2 puts X in fields[0] and Y in fields[1]; kind 3 uses three
    // and kind 4 all four, in the order of SeriesColumnsOf.
    std::array<kelto::CMacroValue, 4> fields;
    Collected() {
        names.MakeArray();
        for (kelto::CMacroValue& field : fields) field.MakeArray();
    }
};

void Append(kelto::CMacroValue& array, int32_t k, kelto::CMacroValue& value) {
    SetArrayItemByIndex(*array.GetArray(), k, value);
}

class SourceNameDisplay {
public:
    // The last row is raised to 2 so that a sheet with nothing below its name row still gives the
    // block 2 .. 2 and not one that ends above its start.
    SourceNameDisplay(kelto::CDispatchPart& sheet, int32_t lastRow) : sheet_(sheet), lastRow_(std::max(lastRow, 2)) {}

    // Value column c of `series` (selector s): stored as read (`wrap`: a single value made an
    // array first) at `k` of `field`, then written back with source names in linked cells.
    void ShowColumn(kelto::CDispatchPart& series, int32_t column, int32_t selector, kelto::CMacroValue& field,
                    int32_t k, bool wrap) {
        kelto::CMacroValue names;
        static_cast<void>(CallMethodByName(series, u"GetSourceName", &names, kelto::CMacroArgSpec().SetWide(u"Values"),
                                           kelto::CMacroArgSpec().SetLong(selector)));
        kelto::CMacroValue values;
        ReadColumn(column, values);
        if (wrap) MakeOneElementArray(values);
        // k = 0 marks the X column shared by the series: the field becomes that column itself.
        // From 1 on the field is an array of columns with this one as element k, so WriteStore
        // reads the two forms differently.
        if (k > 0) {
            Append(field, k, values);
        } else {
            field.Clear();
            field.Copy(values);
        }
        // Comes after the storing above, because `values` takes the source names here and what the
        // cells held would otherwise be lost to the way back.
        ApplySourceNames(sheet_, lastRow_, column, values, names);
        WriteColumnValues(sheet_, 2, column, lastRow_, column, 2, values);
    }

    // The name cell of series k in column c: stored, and the source name shown when linked.
    void ShowName(kelto::CDispatchPart& series, int32_t column, kelto::CMacroValue& names, int32_t k) {
        const SheetPart cell = CellAt(sheet_, 1, column);
        if (!cell) return;
        kelto::CMacroValue value;
        static_cast<void>(GetPropertyByName(*cell, u"Value", value));
        // Stored before the pattern test: the way back needs each name at its own index k, whether
        // its cell is linked or not.
        Append(names, k, value);
        if (GetCellPattern(*cell) != kLinkedCellPattern) return;
        kelto::CMacroValue sourceName;
        static_cast<void>(CallMethodByName(series, u"GetSourceName", &sourceName, kelto::CMacroArgSpec().SetWide(u"Name")));
        static_cast<void>(PutPropertyByName(*cell, u"Value", kelto::CMacroArgSpec().SetValueRef(&sourceName)));
    }

    void ReadColumn(int32_t column, kelto::CMacroValue& values) const {
        values.Clear();
        if (const SheetPart block = RangeAt(sheet_, 2, column, lastRow_, column)) {
            static_cast<void>(GetPropertyByName(*block, u"Value", values));
        }
    }

    int32_t LastRow() const { return lastRow_; }

private:
    kelto::CDispatchPart& sheet_;
    int32_t lastRow_;
};

void ShowCategories(kelto::CDispatchPart& chart, SourceNameDisplay& display, kelto::CDispatchPart& sheet) {
    const ChartObject categories = OptionalObjectProperty(chart, u"Categories");
    if (!categories) return;
    kelto::CMacroValue names;
    static_cast<void>(CallMethodByName(*categories, u"GetSourceName", &names, kelto::CMacroArgSpec().SetWide(u"Names")));
    kelto::CMacroValue values;
    display.ReadColumn(1, values);
    // With the last row at 2 the block is one cell; as an array its count still gives
    // DisplayAsCharacterProcedure the row to end at.
    MakeOneElementArray(values);
    GetDataSheetState().displayCategoryValues.Copy(values);
    ApplySourceNames(sheet, display.LastRow(), 1, values, names);
    WriteColumnValues(sheet, 2, 1, display.LastRow(), 1, 2, values);
}

// The series of the group whose columns lie within the sheet.
int32_t ShownSeriesCount(kelto::CDispatchPart& group, int32_t type) {
    // The clamp turns a negative count into 0 and keeps the loop below short for a huge one. The
    // loop then drops series that would cross the edge: with 256 columns, 70 stock series would
    // end at column 281 and shrink to 63, which end at 253.
    int32_t count = std::clamp(GetSeriesCount(group), 0, kSheetLastColumn);
    while (count > 0 && LastColumnOfSeries(type, count) > kSheetLastColumn) --count;
    return count;
}

void ShowSeries(kelto::CDispatchPart& group, int32_t type, SourceNameDisplay& display, Collected& collected) {
    const SheetPart collection = ObjectMemberOf(group, u"SeriesCollection");
    if (!collection) return;
    const int32_t count = ShownSeriesCount(group, type);
    const int32_t kind = DataLayoutKind(type);
    if (kind == 2) {
        // Type 9 gives each series its own X column, 2 for series 1 and 4 for series 2; the other
        // types share column 2, read once through series 1.
        if (type == 9) {
            for (int32_t k = 1; k <= count; ++k) {
                display.ShowColumn(*CollectionItem(*collection, k), 2 * k, 1, collected.fields[0], k, false);
            }
        } else if (count > 0) {
            display.ShowColumn(*CollectionItem(*collection, 1), 2, 1, collected.fields[0], 0, false);
        }
    }
    for (int32_t k = 1; k <= count; ++k) {
        const ChartObject series = CollectionItem(*collection, k);
        const SeriesColumns columns = SeriesColumnsOf(type, k);
        if (kind == 1) {
            display.ShowName(*series, columns.nameColumn, collected.names, k);
            display.ShowColumn(*series, columns.values[0].column, 2044, collected.fields[0], k, true);
        } else if (kind == 2) {
            display.ShowName(*series, columns.nameColumn, collected.names, k);
            display.ShowColumn(*series, columns.values[1].column, 2, collected.fields[1], k, false);
        } else if (kind == 3 || kind == 4) {
            // The last column is held back because it also carries the name: for the second stock
            // series columns 6, 7 and 8 come first, then the name in column 9 and the values below
            // it.
            const int32_t last = columns.count - 1;
            for (int32_t i = 0; i < last; ++i) {
                const SeriesValueColumn& column = columns.values[static_cast<size_t>(i)];
                display.ShowColumn(*series, column.column, column.selector, collected.fields[static_cast<size_t>(i)], k, false);
            }
            display.ShowName(*series, columns.nameColumn, collected.names, k);
            const SeriesValueColumn& close = columns.values[static_cast<size_t>(last)];
            display.ShowColumn(*series, close.column, close.selector, collected.fields[static_cast<size_t>(last)], k, false);
        }
    }
}

// The store of group g replaced by what the display collected for its kind.
void KeepCollected(int32_t groupNumber, int32_t kind, Collected& collected) {
    SheetDisplayStore& store = DisplayStore(groupNumber);
    const auto keep = [](kelto::CMacroValue& field, kelto::CMacroValue& value) {
        field.Clear();
        field.Copy(value);
    };
    // A type without one of the four layouts leaves the former store as it was.
    if (kind < 1 || kind > 4) return;
    keep(store.names, collected.names);
    if (kind == 1) keep(store.singleValues, collected.fields[0]);
    // Kinds 2 and 3 share memberValues, with two and three entries. Entries a kind does not use
    // keep what an earlier display left, so the store has to be read back by the same kind.
    for (size_t m = 0; kind != 1 && kind != 4 && m < (kind == 2 ? 2u : 3u); ++m) keep(store.memberValues[m], collected.fields[m]);
    for (size_t m = 0; kind == 4 && m < 4; ++m) keep(store.stockValues[m], collected.fields[m]);
}

// Element k of each stored array to its column: column(k).
template <typename Column>
void WriteStoredColumns(kelto::CDispatchPart& sheet, const kelto::CMacroValue& field, Column column) {
    const int32_t count = static_cast<int32_t>(std::min<uint32_t>(kelto::ArrayCount(kelto::Dereferenced(field)), kSheetLastColumn));
    for (int32_t k = 1; k <= count; ++k) {
        const int32_t c = column(k);
        // Stops instead of skipping: the columns passed in rise with k, so once one lies past the
        // edge the rest do too.
        if (c < 1 || c > kSheetLastColumn) break;
        const kelto::CMacroValue* element = ArrayElement(field, k);
        kelto::CMacroValue values;
        if (element != nullptr) values.Copy(*element);
        // Values start in row 2, so n of them end in row n + 1: five fill rows 2 to 6.
        WriteColumnValues(sheet, 2, c, static_cast<int32_t>(kelto::ArrayCount(values)) + 1, c, 2, values);
    }
}

// The stored names one cell each in column(k).
template <typename Column>
void WriteStoredNames(kelto::CDispatchPart& sheet, const kelto::CMacroValue& names, Column column) {
    const int32_t count = static_cast<int32_t>(std::min<uint32_t>(kelto::ArrayCount(kelto::Dereferenced(names)), kSheetLastColumn));
    for (int32_t k = 1; k <= count; ++k) {
        const int32_t c = column(k);
        if (c < 1 || c > kSheetLastColumn) break;
        const SheetPart cell = CellAt(sheet, 1, c);
        const kelto::CMacroValue* element = ArrayElement(names, k);
        // A missing cell or element skips one name; later names still go to their own columns.
        if (!cell || element == nullptr) continue;
        kelto::CMacroValue name;
        name.Copy(*element);
        static_cast<void>(PutPropertyByName(*cell, u"Value", kelto::CMacroArgSpec().SetValueRef(&name)));
    }
}

// The stored names as one row block from column `first`.
void WriteStoredNameRow(kelto::CDispatchPart& sheet, const kelto::CMacroValue& names, int32_t first) {
    kelto::CMacroValue row;
    row.Copy(kelto::Dereferenced(names));
    // Bounded by the columns left up to the edge. The max below keeps the end from falling before
    // the start when no names are stored; four names from column 3 end in column 6.
    const int32_t count = static_cast<int32_t>(std::min<uint32_t>(kelto::ArrayCount(row), kSheetLastColumn - first + 1));
    WriteColumnValues(sheet, 1, first, 1, std::max(count + first - 1, first), 1, row);
}

// Repeats by formula the columns SeriesColumnsOf gives for each kind, so a layout change has to be
// made in both. Names lying side by side go out as one row block; names two or more columns apart
// go cell by cell.
void WriteStore(kelto::CDispatchPart& sheet, int32_t kind, int32_t type, const SheetDisplayStore& store) {
    switch (kind) {
        case 1:
            WriteStoredNameRow(sheet, store.names, 2);
            WriteStoredColumns(sheet, store.singleValues, [](int32_t k) { return k + 1; });
            break;
        case 2:
            if (type == 9) {
                WriteStoredNames(sheet, store.names, [](int32_t k) { return 2 * k + 1; });
                WriteStoredColumns(sheet, store.memberValues[0], [](int32_t k) { return 2 * k; });
                WriteStoredColumns(sheet, store.memberValues[1], [](int32_t k) { return 2 * k + 1; });
            } else {
                WriteStoredNameRow(sheet, store.names, 3);
                kelto::CMacroValue shared;
                // The shared X column was stored as the field itself, not as an element (k = 0 in
                // ShowColumn), so it is written as one column.
                shared.Copy(kelto::Dereferenced(store.memberValues[0]));
                WriteColumnValues(sheet, 2, 2, static_cast<int32_t>(kelto::ArrayCount(shared)) + 1, 2, 2, shared);
                WriteStoredColumns(sheet, store.memberValues[1], [](int32_t k) { return k + 2; });
            }
            break;
        case 3:
            for (int32_t m = 0; m < 3; ++m) {
                WriteStoredColumns(sheet, store.memberValues[static_cast<size_t>(m)], [m](int32_t k) { return 3 * k - 1 + m; });
            }
            WriteStoredNames(sheet, store.names, [](int32_t k) { return 3 * k + 1; });
            break;
        case 4:
            for (int32_t m = 0; m < 3; ++m) {
                WriteStoredColumns(sheet, store.stockValues[static_cast<size_t>(m)], [m](int32_t k) { return 4 * k - 2 + m; });
            }
            WriteStoredNames(sheet, store.names, [](int32_t k) { return 4 * k + 1; });
            WriteStoredColumns(sheet, store.stockValues[3], [](int32_t k) { return 4 * k + 1; });
            break;
        default: break;
    }
}

}  // namespace

void DisplayAsSourceNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Set first so that each early return answers False.
    result.SetBool(0);
    const ChartObject sheet = ChartArgument(args, 0);
    const DisplayTarget target = TargetOf(args);
    if (target.chart == nullptr || !target.group) return;
    const SheetPart control = ObjectMemberOf(*sheet, u"Parent");
    const int32_t lastRow = control ? LastUsedRow(*control) : 0;
    // The check comes before the category values are cleared, so a refusal leaves what the last
    // display kept in place.
    if (!CheckSheetCells(*sheet, lastRow)) return;
    GetDataSheetState().displayCategoryValues.Clear();
    SourceNameDisplay display(*sheet, lastRow);
    if (!TypeHasNoCategories(target.mainType)) ShowCategories(*target.chart, display, *sheet);
    Collected collected;
    ShowSeries(*target.group, target.type, display, collected);
    // Replaced only once the walk over the series is done; a group of a known layout but without a
    // series collection gets empty arrays.
    KeepCollected(target.groupNumber, DataLayoutKind(target.type), collected);
    result.SetBool(1);
}

void DisplayAsCharacterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const ChartObject sheet = ChartArgument(args, 0);
    const DisplayTarget target = TargetOf(args);
    if (target.chart == nullptr || !target.group) return;
    if (!TypeHasNoCategories(target.mainType) && OptionalObjectProperty(*target.chart, u"Categories")) {
        kelto::CMacroValue categories;
        categories.Copy(kelto::Dereferenced(GetDataSheetState().displayCategoryValues));
        WriteColumnValues(*sheet, 2, 1, static_cast<int32_t>(kelto::ArrayCount(categories)) + 1, 1, 2, categories);
    }
    // The store does not record its kind: the kind is taken anew from the group's present type and
    // has to be the one the store was filled under.
    WriteStore(*sheet, DataLayoutKind(target.type), target.type, DisplayStore(target.groupNumber));
}

}  // namespace klib
