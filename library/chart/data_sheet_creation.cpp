/*
 * Builds the data sheet of the active chart: up to two worksheets, one for each chart group,
 * filled either from the chart or from the saved state. CreateDataSheetProcedure collects groups,
 * series counts and worksheets into a SheetGroups, names and configures them, and then picks
 * FillFromChart or FillFromSaved by one element of the options. Both paths label the sheets and
 * hide unused columns before they write data. Series read from the chart go into columns that
 * depend on the chart type's layout kind, with names in row 1 and values from row 2 down.
 */
#include "library/chart/data_sheet_creation.h"

#include <algorithm>
#include <string>

#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_element_access.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_type_table.h"
#include "library/chart/data_sheet_groups.h"
#include "library/chart/data_sheet_restore.h"
#include "library/chart/data_sheet_state.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kFillFromChart = 1;
constexpr int32_t kNewCategorySource = 3;
constexpr int32_t kSheetHelp = 2110000479;
constexpr int32_t kSingleSheetHelp = 2110000480;

// Index 0 belongs to chart group 1 and index 1 to group 2. A group or a sheet may be null, so the
// functions below test the pointer before using it.
struct SheetGroups {
    SheetPair sheets;
    SheetPair groups;
    CountPair counts{};
};

int32_t CountOf(const CMacroValue& values) {
    // The limit is applied while the count is still unsigned, so a very large count cannot turn
    // negative in the cast.
    return static_cast<int32_t>(std::min<uint32_t>(kelto::ArrayCount(kelto::Dereferenced(values)), kMostSheetRows));
}

std::u16string TypeName(int32_t type) {
    CMacroValue key;
    key.SetLong(type);
    CMacroValue name;
    LookUpChartTypeInfo(key, chart_type_column::kName, name);
    return TextOf(name);
}

// Each worksheet named after its group's type (its own name for an absent group); equal names
// are told apart by "1" and "2".
void NameWorksheets(const SheetGroups& sheet) {
    std::u16string names[2];
    for (size_t g = 0; g < 2; ++g) {
        if (!sheet.sheets[g]) continue;
        names[g] = sheet.groups[g] ? TypeName(GroupType(*sheet.groups[g])) : TextMemberOf(*sheet.sheets[g], u"Name");
    }
    // Two groups of the same type would give equal tab names, so Bar and Bar become Bar1 and Bar2.
    // Both names are worked out before either is put, as the comparison needs the pair.
    if (names[0] == names[1]) {
        names[0] += u"1";
        names[1] += u"2";
    }
    for (size_t g = 0; g < 2; ++g) {
        if (sheet.sheets[g]) PutTextMember(*sheet.sheets[g], u"Name", names[g]);
    }
}

void HelpHitTest(kelto::CDispatchPart& control, int32_t area, int32_t help) {
    static_cast<void>(CallMethodByName(control, u"xvlOnHelpHitTest", nullptr, CMacroArgSpec().SetLong(area),
                                       CMacroArgSpec().SetLong(help)));
}

void SetUpControl(kelto::CDispatchPart& control, bool hasSubGroup) {
    PutLongMember(control, u"CellMoveDirection", 2);
    for (const int32_t area : {1, 13, 8, 9}) HelpHitTest(control, area, kSheetHelp);
    PutBoolMember(control, u"EditDirectlyInCell", true);
    const SheetPart window = ObjectMemberOf(control, u"xvlWindow");
    if (window) {
        static_cast<void>(CallMethodByName(*window, u"xvlSetUIMode", nullptr, CMacroArgSpec().SetLong(1)));
        PutBoolMember(*window, u"xvlDisplaySlot", false);
        PutLongMember(*window, u"SheetTabsPosition", 1);
        PutBoolMember(*window, u"xvlProhibitEntireSheetSelection", true);
    }
    // This has to follow the loop above, which gave area 1 the common help id; with one group that
    // id is replaced and the tabs are hidden.
    if (!hasSubGroup) {
        HelpHitTest(control, 1, kSingleSheetHelp);
        if (window) PutBoolMember(*window, u"DisplaySheetTabs", false);
    }
    if (!window) return;
    for (const char16_t* setting : {u"EnableRowHeightChange", u"EnableMouseDragAndDrop", u"EnableMouseFill"}) {
        PutBoolMember(*window, setting, false);
    }
    for (int32_t view = 1; view <= 2; ++view) {
        CMacroValue found;
        if (!GetPropertyByName(*window, u"SheetViews", found, CMacroArgSpec().SetLong(view))) continue;
        const SheetPart sheetView = ObjectOf(found);
        if (!sheetView) continue;
        PutBoolMember(*sheetView, u"DisplayPageBreaks", false);
        CMacroValue headings;
        if (!GetPropertyByName(*sheetView, u"Headings", headings, CMacroArgSpec().SetWide(u"Rows"))) continue;
        // Row 1 holds the series names, so the row headings are set to start at the first data
        // row.
        if (const SheetPart rows = ObjectOf(headings)) PutLongMember(*rows, u"StartRow", kFirstDataRow);
    }
}

// `Values`(selector) of a series and their source names, written from row 2 and marked.
void WriteSeriesColumn(kelto::CDispatchPart& sheet, kelto::CDispatchPart& series, int32_t column, int32_t selector) {
    if (column > kSheetLastColumn) return;
    CMacroValue values;
    static_cast<void>(GetPropertyByName(series, u"Values", values, CMacroArgSpec().SetLong(selector)));
    CMacroValue sources;
    static_cast<void>(CallMethodByName(series, u"GetSourceName", &sources, CMacroArgSpec().SetWide(u"Values"),
                                       CMacroArgSpec().SetLong(selector)));
    // Values start in row 2, so 5 of them end in row 5 + 1 = 6. With none the end is row 1, which
    // WriteColumnValues raises to row 2.
    WriteColumnValues(sheet, kFirstDataRow, column, CountOf(values) + 1, column, 2, values);
    MarkSourceCells(sheet, kFirstDataRow, column, sources);
}

// The series' `Name` in row 1 of the column, marked when it comes from a source. A series
// without a name leaves the cell as it is when `skipEmpty`.
void WriteSeriesName(kelto::CDispatchPart& sheet, kelto::CDispatchPart& series, int32_t column, bool skipEmpty) {
    if (column > kSheetLastColumn) return;
    const std::u16string name = TextMemberOf(series, u"Name");
    if (skipEmpty && name.empty()) return;
    const SheetPart cell = CellAt(sheet, kNameRow, column);
    if (!cell) return;
    PutTextMember(*cell, u"Value", name);
    CMacroValue source;
    static_cast<void>(CallMethodByName(series, u"GetSourceName", &source, CMacroArgSpec().SetWide(u"Name")));
    // Only a linked name touches the pattern; an unlinked one leaves the cell's pattern as it is,
    // whereas MarkSourceCells would write 0.
    if (!TextOf(source).empty() && IsTavolHost()) static_cast<void>(SetCellPattern(*cell, kLinkedCellPattern));
}

// The group's series into its worksheet by the kind of its type; at most the series whose
// columns lie within the sheet.
void WriteGroupData(kelto::CDispatchPart& sheet, kelto::CDispatchPart& group) {
    const SheetPart collection = ObjectMemberOf(group, u"SeriesCollection");
    if (!collection) return;
    const int32_t type = GroupType(group);
    // Clamping keeps the loops within 0 and kMaxSheetSeries. Columns past the sheet's end are
    // dropped separately in the two write functions, since one series can take up to four columns.
    const int32_t count = std::clamp(LongMemberOf(*collection, u"Count"), 0, kMaxSheetSeries);
    // A series that cannot be had as an object gives null and is skipped, but later ones keep
    // their places because columns are computed from n.
    const auto series = [&](int32_t n) {
        CMacroValue item;
        CallDefaultMember(*collection, item, CMacroArgSpec().SetLong(n));
        return ObjectOf(item);
    };
    switch (DataLayoutKind(type)) {
        // One column per series: series 1 goes to column 2, series 2 to column 3.
        case 1:
            for (int32_t n = 1; n <= count; ++n) {
                if (const SheetPart s = series(n)) {
                    WriteSeriesName(sheet, *s, n + 1, false);
                    WriteSeriesColumn(sheet, *s, n + 1, kSingleValueSelector);
                }
            }
            break;
        case 2:
            // Here a series has its own X and Y columns: series 1 takes 2 and 3, series 2 takes 4
            // and 5. A series without a name leaves the heading of its Y column untouched.
            if (type == kScatterPairsType) {
                for (int32_t n = 1; n <= count; ++n) {
                    if (const SheetPart s = series(n)) WriteSeriesColumn(sheet, *s, 2 * n, kXSelector);
                }
                for (int32_t n = 1; n <= count; ++n) {
                    if (const SheetPart s = series(n)) {
                        WriteSeriesName(sheet, *s, 2 * n + 1, true);
                        WriteSeriesColumn(sheet, *s, 2 * n + 1, kYSelector);
                    }
                }
                break;
            }
            // The other types of this kind share one column of X values, taken from series 1. The
            // Y columns follow, with series 1 in column 3 and series 2 in column 4.
            if (count > 0) {
                if (const SheetPart first = series(1)) WriteSeriesColumn(sheet, *first, kFirstSeriesColumn, kXSelector);
            }
            for (int32_t n = 1; n <= count; ++n) {
                if (const SheetPart s = series(n)) {
                    WriteSeriesName(sheet, *s, n + 2, false);
                    WriteSeriesColumn(sheet, *s, n + 2, kYSelector);
                }
            }
            break;
        case 3:
            // Three columns per series, X, Y and Z: series 2 takes 3 * 2 - 1 = 5 to 7, with its
            // name above Z.
            for (int32_t n = 1; n <= count; ++n) {
                if (const SheetPart s = series(n)) {
                    WriteSeriesColumn(sheet, *s, 3 * n - 1, kXSelector);
                    WriteSeriesColumn(sheet, *s, 3 * n, kYSelector);
                    WriteSeriesName(sheet, *s, 3 * n + 1, false);
                    WriteSeriesColumn(sheet, *s, 3 * n + 1, kZSelector);
                }
            }
            break;
        case 4:
            // Four columns per series: series 2 takes 4 * 2 - 2 = 6 to 9, with its name above the
            // last.
            for (int32_t n = 1; n <= count; ++n) {
                if (const SheetPart s = series(n)) {
                    for (int32_t m = 0; m < 3; ++m) WriteSeriesColumn(sheet, *s, 4 * n - 2 + m, kStockSelectors[m]);
                    WriteSeriesName(sheet, *s, 4 * n + 1, false);
                    WriteSeriesColumn(sheet, *s, 4 * n + 1, kStockSelectors[3]);
                }
            }
            break;
        default: break;
    }
}

void HideCategoryColumns(const SheetGroups& sheet) {
    for (const SheetPart& worksheet : sheet.sheets) {
        if (!worksheet) continue;
        if (const SheetPart corner = CellAt(*worksheet, kNameRow, kCategoryColumn)) SetColumnsHidden(*corner, true);
    }
}

void WriteCategoryNames(const SheetGroups& sheet, CMacroValue& names) {
    for (const SheetPart& worksheet : sheet.sheets) {
        if (worksheet) {
            WriteColumnValues(*worksheet, kFirstDataRow, kCategoryColumn, CountOf(names) + 1, kCategoryColumn, 2, names);
        }
    }
}

// Element i belongs to row i + 1, below the name row. A null patterns pointer gives the linked
// pattern to these rows; with an array, a missing element gives 0 instead.
void MarkCategoryRows(const SheetGroups& sheet, int32_t rows, const CMacroValue* patterns) {
    for (const SheetPart& worksheet : sheet.sheets) {
        if (!worksheet) continue;
        for (int32_t i = 1; i <= rows; ++i) {
            const CMacroValue* mark = patterns ? ArrayElement(*patterns, i) : nullptr;
            const int32_t pattern = patterns ? (mark ? kelto::Dereferenced(*mark).ToLong() : 0) : kLinkedCellPattern;
            if (const SheetPart cell = CellAt(*worksheet, i + 1, kCategoryColumn)) SetCellPatternIfTavol(*cell, pattern);
        }
    }
}

void FillFromChart(kelto::CDispatchPart& chart, const SheetGroups& sheet) {
    // The lock value is handed to HoldScreenUpdateLock rather than kept in this function, and it
    // is taken before the undo step and the writes.
    CMacroValue lock;
    static_cast<void>(CallMethodByName(chart, u"xvlSetScreenUpdatingMode", &lock));
    HoldScreenUpdateLock(lock);
    OpenChartUndoStep(chart);
    LabelGroupSheets(sheet.sheets, sheet.groups, 1, sheet.counts, 0);
    HideUnusedColumns(sheet.sheets, sheet.groups, sheet.counts);
    for (size_t g = 0; g < 2; ++g) {
        if (sheet.groups[g] && sheet.sheets[g]) WriteGroupData(*sheet.sheets[g], *sheet.groups[g]);
    }
    // Group 1 alone decides for both worksheets. Without it, or when its type has no categories,
    // the category column is hidden and the names are not read.
    if (!sheet.groups[0] || TypeHasNoCategories(GroupType(*sheet.groups[0]))) return HideCategoryColumns(sheet);
    const SheetPart categories = ObjectMemberOf(chart, u"Categories");
    if (!categories) return;
    CMacroValue names;
    static_cast<void>(GetPropertyByName(*categories, u"Names", names));
    CMacroValue sources;
    static_cast<void>(CallMethodByName(*categories, u"GetSourceName", &sources, CMacroArgSpec().SetWide(u"Names")));
    WriteCategoryNames(sheet, names);
    for (const SheetPart& worksheet : sheet.sheets) {
        if (worksheet) MarkSourceCells(*worksheet, kFirstDataRow, kCategoryColumn, sources);
    }
}

void FillFromSaved(kelto::CDispatchPart& chart, kelto::CDispatchPart& control, const CMacroValue& options,
                   SheetGroups& sheet) {
    DataSheetState& state = GetDataSheetState();
    // Saved counts replace those read from the chart, so labels and hidden columns match the data
    // restored below.
    sheet.counts = {SavedSeriesCount(1), SavedSeriesCount(2)};
    LabelGroupSheets(sheet.sheets, sheet.groups, 1, sheet.counts, 0);
    HideUnusedColumns(sheet.sheets, sheet.groups, sheet.counts);
    CMacroValue sourceValue;
    // The order of the tests matters: sourceValue is filled by the last one, and only when the
    // first two hold. If element (3, 3) is then no object, source is null and the saved names and
    // patterns are used.
    const bool newSource = ArrayItem2(options, 3, 2) != 0 && ArrayItem2(options, 3, 5) == kNewCategorySource &&
                           GetArrayItem(options, sourceValue, CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(3));
    const SheetPart source = newSource ? ObjectOf(sourceValue) : SheetPart();
    if (source) {
        if (const SheetPart categories = ObjectMemberOf(chart, u"Categories")) {
            CMacroArgSpec link;
            link.SetObject(source.Get());
            static_cast<void>(PutRefPropertyByName(*categories, u"Names", link));
        }
        // The source's texts go into savedCategoryNames before these are counted for marking, and
        // the write further down then serves both branches.
        CollectItemMember(*source, u"Text", state.savedCategoryNames);
        MarkCategoryRows(sheet, CountOf(state.savedCategoryNames), nullptr);
    } else {
        MarkCategoryRows(sheet, CountOf(state.savedCategoryPatterns), &state.savedCategoryPatterns);
    }
    WriteCategoryNames(sheet, state.savedCategoryNames);
    if (sheet.groups[0] && TypeHasNoCategories(GroupType(*sheet.groups[0]))) HideCategoryColumns(sheet);
    RestoreSavedGroup(control, options, SavedSeriesCount(1), 1);
    // Group 1 is restored whether or not the chart has it, group 2 only when the chart does.
    if (sheet.groups[1]) RestoreSavedGroup(control, options, SavedSeriesCount(2), 2);
}

}  // namespace

void CreateDataSheetProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const SheetPart control = ChartArgument(args, 0);
    const CMacroValue& options = kelto::Dereferenced(*args.GetItem(1));
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    SheetGroups sheet;
    for (int32_t g = 1; g <= 2; ++g) {
        const size_t at = static_cast<size_t>(g - 1);
        sheet.groups[at] = ChartGroupOf(*chart, g);
        sheet.counts[at] = sheet.groups[at] ? GetSeriesCount(*sheet.groups[at]) : 0;
    }
    if (const SheetPart worksheets = ObjectMemberOf(*control, u"WorkSheets")) {
        // The worksheet has to be added before WorksheetOf looks up the pair below.
        static_cast<void>(CallMethodByName(*worksheets, u"Add", nullptr, CMacroArgSpec(), CMacroArgSpec(),
                                           CMacroArgSpec().SetLong(1)));
    }
    for (int32_t g = 1; g <= 2; ++g) sheet.sheets[static_cast<size_t>(g - 1)] = WorksheetOf(*control, g);
    NameWorksheets(sheet);
    SetUpControl(*control, static_cast<bool>(sheet.groups[1]));
    if (ArrayItem2(options, 3, 5) == kFillFromChart) {
        FillFromChart(*chart, sheet);
    } else {
        FillFromSaved(*chart, *control, options, sheet);
    }
}

}  // namespace klib
