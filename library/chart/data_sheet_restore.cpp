/*
 * Puts one saved group back into its worksheet and brings the chart group's series to match. The
 * saved data is shared state that the save procedure fills beforehand; this code only reads it.
 * The order of steps matters: names go in first so that a linked series name can replace a saved
 * one, and the link comes before the value columns because it returns the column it filled, which
 * the column step then skips. The group's layout kind decides which saved fields are read and
 * where each of their columns lands.
 */
#include "library/chart/data_sheet_restore.h"

#include <algorithm>

#include "library/chart/chart_element_access.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/data_sheet_groups.h"
#include "library/chart/data_sheet_state.h"
#include "library/chart/saved_sheet_data.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The two values of option (3, 5) that ApplySourceLink acts on; with another value no link is
// made.
constexpr int32_t kLinksSeriesName = 2;
constexpr int32_t kLinksValues = 4;

// An absent element reads as 0, which the callers below take as no mark or no series. Elements are
// dereferenced first because an array may hold references to values.
int32_t LongElement(const CMacroValue& array, int32_t index) {
    const CMacroValue* element = ArrayElement(array, index);
    return element ? kelto::Dereferenced(*element).ToLong() : 0;
}

// Series `series` of a group (its `SeriesCollection` with that index), or null.
SheetPart GroupSeries(kelto::CDispatchPart& group, int32_t series) {
    return OptionalObjectProperty(group, u"SeriesCollection", CMacroArgSpec().SetLong(series));
}

// Deletes the series past `count`, from the last, or adds series up to it.
void BringSeriesCountTo(kelto::CDispatchPart& group, int32_t count) {
    // The count is read once, before the group changes. With 5 series present and 3 wanted, series
    // 5 and then 4 are deleted and the second loop does not run; with 2 present and 4 wanted only
    // the second loop runs, twice.
    const SheetPart collection = OptionalObjectProperty(group, u"SeriesCollection");
    if (!collection) return;
    const int32_t present = LongMemberOf(*collection, u"Count");
    // Going down from the last series keeps the indexes of those still to be deleted valid; going
    // up would shift them after each Delete.
    for (int32_t series = present; series > count; --series) {
        if (const SheetPart doomed = GroupSeries(group, series)) CallPlainMethod(*doomed, u"Delete");
    }
    for (int32_t added = present; added < count; ++added) {
        static_cast<void>(CallMethodByName(*collection, u"Add", nullptr));
    }
}

// The cell's `Value` set to a copy of `value`, then its mark.
void WriteNameCell(kelto::CDispatchPart& sheet, int32_t column, const CMacroValue* value, int32_t pattern) {
    const SheetPart cell = CellAt(sheet, kNameRow, column);
    if (!cell) return;
    // A missing saved name still writes an empty value, so the cell does not keep what it held.
    // The host gets a reference to this local copy, not to the saved element, and the copy has to
    // live until the call returns.
    CMacroValue copy;
    if (value) copy.Copy(kelto::Dereferenced(*value));
    static_cast<void>(PutPropertyByName(*cell, u"Value", CMacroArgSpec().SetValueRef(&copy)));
    SetCellPatternIfTavol(*cell, pattern);
}

// The saved names: kind 1 as one row block, the other kinds cell by cell in each series' last column.
void RestoreNames(kelto::CDispatchPart& sheet, const SavedGroupSheet& saved, int32_t type, int32_t kind) {
    const int32_t count = static_cast<int32_t>(kelto::ArrayCount(saved.names));
    if (kind == 1) {
        // Name d belongs to column d + 1, so 3 names fill columns 2 to 4. An empty list skips the
        // block, which would otherwise end before its first column.
        if (count > 0) {
            CMacroValue names;
            names.Copy(saved.names);
            WriteColumnValues(sheet, kNameRow, kFirstSeriesColumn, kNameRow, std::min(count + 1, kSheetLastColumn), 1,
                              names);
        }
        // The marks are counted apart from the names, so they are put back even when the name list
        // is empty.
        const int32_t marks = static_cast<int32_t>(kelto::ArrayCount(saved.namePatterns));
        for (int32_t d = 1; d <= marks && d + 1 <= kSheetLastColumn; ++d) {
            if (const SheetPart cell = CellAt(sheet, kNameRow, d + 1)) {
                SetCellPatternIfTavol(*cell, LongElement(saved.namePatterns, d));
            }
        }
        return;
    }
    for (int32_t series = 1; series <= count; ++series) {
        // For kind 3, series 2 has columns 5 to 7 and its name goes into column 7.
        const int32_t column = LastColumnOfSeries(type, series);
        // Columns grow with the series number, so once one lies past the sheet the later ones do
        // too.
        if (column > kSheetLastColumn) break;
        WriteNameCell(sheet, column, ArrayElement(saved.names, series), LongElement(saved.namePatterns, series));
    }
}

// A linked column's values from row 2, each cell of them marked linked.
void WriteLinkedColumn(kelto::CDispatchPart& sheet, CMacroValue& values, int32_t column) {
    // A value that is not of the kArray type counts as one cell. An array of 3 values fills rows 2
    // to 4, hence the last row of count + 1.
    const int32_t count = kelto::Dereferenced(values).GetType() == kelto::macro_type::kArray
                              ? static_cast<int32_t>(kelto::ArrayCount(kelto::Dereferenced(values)))
                              : 1;
    WriteColumnValues(sheet, kFirstDataRow, column, count + 1, column, 2, values);
    for (int32_t row = kFirstDataRow; row <= count + 1; ++row) {
        if (const SheetPart cell = CellAt(sheet, row, column)) SetCellPatternIfTavol(*cell, kLinkedCellPattern);
    }
}

// The new link the options ask for, when it is this group's; the sheet column whose saved
// values it replaces, or 0.
int32_t ApplySourceLink(kelto::CDispatchPart& sheet, kelto::CDispatchPart& group, int32_t groupNumber,
                        const CMacroValue& columnMap, const CMacroValue& options) {
    // A return of 0 tells the caller that no value column is taken by a link, so every saved
    // column is written back.
    if (ArrayItem2(options, 3, 2) == 0 || ArrayItem3(options, 3, 1, 1) != groupNumber) return 0;
    CMacroValue sourceValue;
    static_cast<void>(GetArrayItem(options, sourceValue, CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(3)));
    const SheetPart source = ObjectOf(sourceValue);
    const int32_t column = ArrayItem3(options, 3, 1, 2);
    if (!source || column < 1 || column > kSheetLastColumn) return 0;
    // The column map was noted while saving and turns a sheet column into its series and value
    // selector. In kind 3, column 6 gives series 2 with the Y selector. A column missing from the
    // map gives series 0: the cells are then still written, but no series is linked.
    const CMacroValue* mapped = ArrayElement(columnMap, column);
    const int32_t series = mapped ? LongElement(*mapped, 1) : 0;
    const int32_t selector = mapped ? LongElement(*mapped, 2) : 0;
    const SheetPart linked = series > 0 ? GroupSeries(group, series) : SheetPart();
    CMacroArgSpec sourceSpec;
    sourceSpec.SetObject(source.Get());
    switch (ArrayItem2(options, 3, 5)) {
        case kLinksSeriesName: {
            CMacroValue text;
            SetTextValue(text, TextMemberOf(*source, u"Text"));
            // Only row 1 changes here, so 0 is returned and the saved values of this column are
            // still restored. The name is written over the one RestoreNames put there.
            WriteNameCell(sheet, column, &text, kLinkedCellPattern);
            // The source object itself is assigned by reference, where the cell above only got its
            // text.
            if (linked) static_cast<void>(PutRefPropertyByName(*linked, u"Name", sourceSpec));
            return 0;
        }
        case kLinksValues: {
            CMacroValue values;
            CollectItemMember(*source, u"Value", values);
            WriteLinkedColumn(sheet, values, column);
            if (linked) {
                // The selector goes in as the argument of Values and tells which of the series'
                // value lists the source feeds.
                static_cast<void>(PutRefPropertyByName(*linked, u"Values", CMacroArgSpec().SetLong(selector), sourceSpec));
            }
            return column;
        }
        default: return 0;
    }
}

// One field's saved columns from `column` on, `step` apart (0: all into the one column); the
// linked column keeps what the link wrote.
void RestoreMemberColumns(kelto::CDispatchPart& sheet, int32_t linkedColumn, int32_t column, const SavedColumns& field,
                          int32_t step) {
    // With step 0 the column test stays true and only the count ends the loop; the shared X field
    // is saved with one element, so one column is written.
    const int32_t count = static_cast<int32_t>(kelto::ArrayCount(field.values));
    for (int32_t series = 1; series <= count && column <= kSheetLastColumn; ++series, column += step) {
        // The skip still advances the series and the column, so later series keep their places.
        if (column == linkedColumn) continue;
        const CMacroValue* values = ArrayElement(field.values, series);
        CMacroValue copy;
        if (values) copy.Copy(kelto::Dereferenced(*values));
        // Element r belongs to sheet row r + 1, so the block runs from row 2 to rows + 1.
        const int32_t rows = std::min(static_cast<int32_t>(kelto::ArrayCount(copy)), kMostSheetRows);
        WriteColumnValues(sheet, kFirstDataRow, column, rows + 1, column, 2, copy);
        const CMacroValue* marks = ArrayElement(field.patterns, series);
        const int32_t markCount = marks ? static_cast<int32_t>(kelto::ArrayCount(kelto::Dereferenced(*marks))) : 0;
        // The marks have a count of their own: they were saved to one row past the values, so the
        // last mark can stand below the last value.
        for (int32_t r = 1; r <= markCount; ++r) {
            if (const SheetPart cell = CellAt(sheet, r + 1, column)) {
                SetCellPatternIfTavol(*cell, LongElement(kelto::Dereferenced(*marks), r));
            }
        }
    }
}

}  // namespace

// Expects group to be 1 or 2, as it indexes the saved groups, and expects that group to have been
// saved before. The type is read from the chart now, while the saved fields were filled by the
// kind at saving time, so the kind must be the same at both moments for the columns to be found.
void RestoreSavedGroup(kelto::CDispatchPart& control, const CMacroValue& options, int32_t savedCount, int32_t group) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    // Both the chart group and its worksheet must exist before anything changes; otherwise the
    // series count would be altered without its data following.
    const SheetPart groupObject = ChartGroupOf(*chart, group);
    const SheetPart sheet = WorksheetOf(control, group);
    if (!groupObject || !sheet) return;
    const int32_t type = GroupType(*groupObject);
    // The series must exist before the link step, which looks one up by its number.
    BringSeriesCountTo(*groupObject, std::clamp(savedCount, 0, kMaxSheetSeries));

    const SavedGroupSheet& saved = SavedSheet().groups[static_cast<size_t>(group - 1)];
    const int32_t kind = DataLayoutKind(type);
    if (kind < 1 || kind > 4) return;
    RestoreNames(*sheet, saved, type, kind);
    const int32_t linked = ApplySourceLink(*sheet, *groupObject, group, saved.columnMap, options);
    switch (kind) {
        case 1: RestoreMemberColumns(*sheet, linked, 2, saved.single, 1); break;
        case 2:
            if (type == kScatterPairsType) {
                // Pairs lie side by side: X starts at column 2 and Y at 3, both 2 apart, so series
                // 2 lands in columns 4 and 5.
                RestoreMemberColumns(*sheet, linked, 2, saved.members[0], 2);
                RestoreMemberColumns(*sheet, linked, 3, saved.members[1], 2);
            } else {
                // Step 0 keeps X in the one shared column 2, while the Y of series n goes to
                // column n + 2.
                RestoreMemberColumns(*sheet, linked, 2, saved.members[0], 0);
                RestoreMemberColumns(*sheet, linked, 3, saved.members[1], 1);
            }
            break;
        case 3:
            // Field m starts at column m + 2 and repeats every 3 columns: Y (m = 1) of series 2
            // lands in column 6.
            for (int32_t m = 0; m < kMemberFields; ++m) RestoreMemberColumns(*sheet, linked, m + 2, saved.members[m], 3);
            break;
        default:
            // The same scheme with 4 columns a series: the last field (m = 3) of series 2 lands in
            // column 9.
            for (int32_t m = 0; m < kStockFields; ++m) RestoreMemberColumns(*sheet, linked, m + 2, saved.stock[m], 4);
            break;
    }
}

}  // namespace klib
