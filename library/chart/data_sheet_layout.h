#pragma once
// The grid layout of the chart's data sheet: worksheet 1 holds the main group, worksheet 2 the
// sub group; row 1 the series names and column headings, column 1 the categories ("項目名"),
// values from row 2 down. A chart type's data layout kind (the type table's column 6; type 19 is
// always kind 3) fixes the columns of series n:
//   kind 1: n+1 (value, 2044); kind 2 with type 9: 2n (X, 1), 2n+1 (Y, 2); kind 2 otherwise:
//   column 2 (X shared by all series), n+2 (Y); kind 3: 3n-1, 3n, 3n+1 (X, Y, Z); kind 4:
//   4n-2 .. 4n+1 (open 1092, high 2094, low 2095, close 1093); the name cell is the last column.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "library/chart/data_sheet_cells.h"

namespace klib {

inline constexpr int32_t kSheetLastColumn = 256;

// The data layout kind of a chart type (0 for a type the table lacks).
int32_t DataLayoutKind(int32_t type);
// True for the types without categories: 9, 10, 11, 13 and 19.
bool TypeHasNoCategories(int32_t type);
// One value column of a series: the sheet column and the value selector its Values takes.
struct SeriesValueColumn {
    int32_t column = 0;
    int32_t selector = 0;
};
// The columns of series k (from 1) for a type, in the layout's column order; the name cell is the
// last column. Kind 2 other than type 9 lists the shared X column (2) too; kinds outside 1-4
// list none.
struct SeriesColumns {
    int32_t nameColumn = 0;
    int32_t count = 0;
    std::array<SeriesValueColumn, 4> values{};
};
SeriesColumns SeriesColumnsOf(int32_t type, int32_t k);

// The sheet column of the last column of series n (n = 0: the column before the first series).
int32_t LastColumnOfSeries(int32_t type, int32_t n);
// The Count of the group's SeriesCollection.
int32_t GetSeriesCount(kelto::CDispatchPart& group);

// The RowNo (ColumnNo) of worksheet 1's End; with a sub group on the active chart the larger of
// that and worksheet 2's.
int32_t LastUsedRow(kelto::CDispatchPart& control);
int32_t LastUsedColumn(kelto::CDispatchPart& control);

// The per-group lists of the data sheet procedures, by group number - 1; a null group is absent.
using SheetPair = std::array<SheetPart, 2>;
using CountPair = std::array<int32_t, 2>;

// Hides the columns after each present group's last series column, up to column 256.
void HideUnusedColumns(const SheetPair& sheets, const SheetPair& groups, const CountPair& counts);

// The heading of series n: "n-word", the word alone for n of 0 or less.
std::u16string SeriesHeading(int32_t n, std::u16string_view word);
void SetColumnHeading(kelto::CDispatchPart& range, int32_t n, std::u16string_view word);
// The cell's Value becomes "<系列n>".
void WriteDefaultSeriesName(kelto::CDispatchPart& cell, int32_t n);
// Headings of series first to last; with fillNames 1 default names in empty name cells (the
// stock kind's close columns always get them).
void LabelSeriesColumns(kelto::CDispatchPart& sheet, int32_t type, int32_t first, int32_t last, int32_t fillNames);
void LabelGroupSheets(const SheetPair& sheets, const SheetPair& groups, int32_t first, const CountPair& counts,
                      int32_t fillNames);

}  // namespace klib
