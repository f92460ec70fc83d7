/*
 * Fixes where each series of a chart type sits on the worksheet, and labels and hides columns to
 * match. DataLayoutKind reduces a type to a column arrangement; SeriesColumnsOf gives the columns
 * and value selectors of one series, and LastColumnOfSeries the last column that n series take up.
 * Labelling and hiding take their bounds from the latter, so the formulas of the two have to
 * agree. Row 1 carries the names, each in the last column of its series.
 */
#include "library/chart/data_sheet_layout.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>

#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_type_table.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

constexpr int32_t kPairedScatterType = 9;

// Callers multiply in 64 bits; clamping holds a huge series count at the int32_t limit, so it
// still compares as past the sheet edge and does not wrap to a low column.
int32_t ClampedColumn(int64_t column) {
    return static_cast<int32_t>(std::clamp<int64_t>(column, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t EndOf(kelto::CDispatchPart& control, int32_t sheet, const char16_t* member) {
    kelto::CMacroValue value;
    if (!GetPropertyByName(control, u"WorkSheets", value, kelto::CMacroArgSpec().SetLong(sheet))) return 0;
    const SheetPart worksheet = ObjectOf(value);
    if (!worksheet) return 0;
    const SheetPart end = ObjectMemberOf(*worksheet, u"End");
    return end ? LongMemberOf(*end, member) : 0;
}

bool ActiveChartHasSubGroup() {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    return chart != nullptr && static_cast<bool>(ObjectMemberOf(*chart, u"SubGroup"));
}

int32_t LastUsed(kelto::CDispatchPart& control, const char16_t* member) {
    const int32_t first = EndOf(control, 1, member);
    // Sheet 2 counts only while the active chart has a sub group; the larger end is taken so that
    // one bound covers both sheets.
    return ActiveChartHasSubGroup() ? std::max(first, EndOf(control, 2, member)) : first;
}

// Labels series n on `width` columns from `column`: the words in order, and the name cell (the
// last column) given a default name as `fill` says: 0 never, 1 when empty, 2 always.
void LabelSeries(kelto::CDispatchPart& sheet, int32_t column, int32_t n, std::span<const char16_t* const> words,
                 int32_t fill) {
    for (size_t i = 0; i < words.size() && column + static_cast<int32_t>(i) <= kSheetLastColumn; ++i) {
        const SheetPart cell = CellAt(sheet, 1, column + static_cast<int32_t>(i));
        if (!cell) continue;
        SetColumnHeading(*cell, n, words[i]);
        // Only the last word's column takes a name. If the sheet edge cuts the series off earlier,
        // the loop ends before it and no name is written.
        if (i + 1 != words.size() || fill == 0) continue;
        kelto::CMacroValue name;
        const bool empty = !GetPropertyByName(*cell, u"Value", name) || kelto::IsEmptyValue(kelto::Dereferenced(name));
        if (fill == 2 || empty) WriteDefaultSeriesName(*cell, n);
    }
}

}  // namespace

int32_t DataLayoutKind(int32_t type) {
    return type == 19 ? 3 : ChartTypeLong(type, chart_type_column::kDataLayout);
}

bool TypeHasNoCategories(int32_t type) {
    return type == 9 || type == 10 || type == 11 || type == 13 || type == 19;
}

SeriesColumns SeriesColumnsOf(int32_t type, int32_t k) {
    SeriesColumns columns;
    const auto add = [&columns](int32_t column, int32_t selector) {
        columns.values[static_cast<size_t>(columns.count++)] = SeriesValueColumn{column, selector};
        // Each add overwrites the name column, so the last one added wins: series 2 of kind 3 adds
        // 5, 6 and 7 and is named in 7. The order of the adds is thus part of the result.
        columns.nameColumn = column;
    };
    switch (DataLayoutKind(type)) {
        case 1: add(k + 1, 2044); break;
        case 2:
            if (type == kPairedScatterType) {
                add(2 * k, 1);
            } else {
                add(2, 1);
            }
            add(type == kPairedScatterType ? 2 * k + 1 : k + 2, 2);
            break;
        case 3:
            add(3 * k - 1, 1);
            add(3 * k, 2);
            add(3 * k + 1, 3);
            break;
        case 4:
            add(4 * k - 2, 1092);
            add(4 * k - 1, 2094);
            add(4 * k, 2095);
            add(4 * k + 1, 1093);
            break;
        default: break;
    }
    return columns;
}

// With n = 0 this is the column before the first series: 1, or 2 where an X column is shared.
// LabelSeriesColumns relies on that to find its start.
int32_t LastColumnOfSeries(int32_t type, int32_t n) {
    const int64_t count = n;
    switch (DataLayoutKind(type)) {
        case 2: return ClampedColumn(type == kPairedScatterType ? 2 * count + 1 : count + 2);
        case 3: return ClampedColumn(3 * count + 1);
        case 4: return ClampedColumn(4 * count + 1);
        default: return ClampedColumn(count + 1);
    }
}

int32_t GetSeriesCount(kelto::CDispatchPart& group) {
    const SheetPart collection = ObjectMemberOf(group, u"SeriesCollection");
    return collection ? LongMemberOf(*collection, u"Count") : 0;
}

int32_t LastUsedRow(kelto::CDispatchPart& control) { return LastUsed(control, u"RowNo"); }

int32_t LastUsedColumn(kelto::CDispatchPart& control) { return LastUsed(control, u"ColumnNo"); }

void HideUnusedColumns(const SheetPair& sheets, const SheetPair& groups, const CountPair& counts) {
    for (size_t g = 0; g < 2; ++g) {
        if (!groups[g] || !sheets[g]) continue;
        const int32_t last = LastColumnOfSeries(LongMemberOf(*groups[g], u"TYPE"), counts[g]);
        if (last >= kSheetLastColumn) continue;
        // Three series of kind 3 end in column 10, so 11 up to the edge are hidden. A negative end
        // is raised to 0 so that the block starts at column 1 at the earliest.
        const SheetPart block = RangeAt(*sheets[g], 1, std::max(last, 0) + 1, 1, kSheetLastColumn);
        if (!block) continue;
        if (const SheetPart columns = ObjectMemberOf(*block, u"EntireColumn")) PutBoolMember(*columns, u"Hidden", true);
    }
}

std::u16string SeriesHeading(int32_t n, std::u16string_view word) {
    // Series 3 gives "3-値"; 0 is passed for the shared X column, which belongs to no single
    // series.
    if (n <= 0) return std::u16string(word);
    std::u16string heading;
    for (const char digit : std::to_string(n)) heading.push_back(static_cast<char16_t>(digit));
    heading.push_back(u'-');
    heading.append(word);
    return heading;
}

void SetColumnHeading(kelto::CDispatchPart& range, int32_t n, std::u16string_view word) {
    PutTextMember(range, u"ColumnLabel", SeriesHeading(n, word));
}

void WriteDefaultSeriesName(kelto::CDispatchPart& cell, int32_t n) {
    std::u16string name = u"<系列";
    for (const char digit : std::to_string(n)) name.push_back(static_cast<char16_t>(digit));
    name.push_back(u'>');
    PutTextMember(cell, u"Value", name);
}

void LabelSeriesColumns(kelto::CDispatchPart& sheet, int32_t type, int32_t first, int32_t last, int32_t fillNames) {
    if (const SheetPart corner = CellAt(sheet, 1, 1)) PutTextMember(*corner, u"ColumnLabel", u"項目名");
    // Series columns lie in 2 .. 256 whatever the counts say.
    const int32_t start = std::max(LastColumnOfSeries(type, first - 1), 1);
    // For kind 3 with first = 2 and last = 4, start is 4 and end 13, so the loop labels from
    // columns 5, 8 and 11 as series 2, 3 and 4.
    const int32_t end = std::min(LastColumnOfSeries(type, last), kSheetLastColumn);
    // Nothing is left to label when last is below first; a shared X column then gets no heading
    // either, though the corner already has its own.
    if (start >= end) return;
    const int32_t fill = fillNames == 1 ? 1 : 0;
    const int32_t kind = DataLayoutKind(type);
    static constexpr const char16_t* kSingle[] = {u"値"};
    static constexpr const char16_t* kPair[] = {u"X値", u"Y値"};
    static constexpr const char16_t* kY[] = {u"Y値"};
    static constexpr const char16_t* kTriple[] = {u"X値", u"Y値", u"Z値"};
    static constexpr const char16_t* kStock[] = {u"始値", u"高値", u"安値", u"終値"};
    int32_t n = first;
    switch (kind) {
        case 1:
            for (int32_t column = start + 1; column <= end; ++column, ++n) LabelSeries(sheet, column, n, kSingle, fill);
            break;
        case 2:
            if (type == kPairedScatterType) {
                for (int32_t column = start + 1; column <= end; column += 2, ++n) LabelSeries(sheet, column, n, kPair, fill);
            } else {
                if (const SheetPart shared = CellAt(sheet, 1, 2)) SetColumnHeading(*shared, 0, u"X値");
                for (int32_t column = start + 1; column <= end; ++column, ++n) LabelSeries(sheet, column, n, kY, fill);
            }
            break;
        case 3:
            for (int32_t column = start + 1; column <= end; column += 3, ++n) LabelSeries(sheet, column, n, kTriple, fill);
            break;
        case 4:
            // Passes 2 whatever fillNames says, so a labelled stock series has its name
            // overwritten with the default; names to be kept have to be written afterwards.
            for (int32_t column = start + 1; column <= end; column += 4, ++n) LabelSeries(sheet, column, n, kStock, 2);
            break;
        default: break;
    }
}

void LabelGroupSheets(const SheetPair& sheets, const SheetPair& groups, int32_t first, const CountPair& counts,
                      int32_t fillNames) {
    for (size_t g = 0; g < 2; ++g) {
        if (!groups[g] || !sheets[g]) continue;
        // Each group's own type is read here, so the two sheets may follow different layouts,
        // while `first` is common to both.
        LabelSeriesColumns(*sheets[g], LongMemberOf(*groups[g], u"TYPE"), first, counts[g], fillNames);
    }
}

}  // namespace klib
