#pragma once
// The arithmetic of the ruled-table fit checks: how many full-width positions a table row's
// grid item occupies and the verdict on one table line against the grid a layout change would
// produce. Everything here is pure; table_fit_checks.cpp walks the lines.

#include <cstdint>
#include <span>

namespace vlk {

// Verdicts of a fit pass and of one line: the change must be refused, no table line is
// affected, table lines are affected and all fit.
inline constexpr int kTableFitRefused = -1;
inline constexpr int kTableFitUntouched = 0;
inline constexpr int kTableFitFits = 1;

// At most this many entries of a row's grid item are counted.
inline constexpr int32_t kTableFitMaxEntries = 512;

// The full-width positions a row occupies, from the flag words of its grid item (one per half
// position) and the column value of the line's last cell (its number in the row less one when
// it ended with a break). -1 when the item holds no line at all.
int32_t CountRowCells(std::span<const uint16_t> flags, int32_t lastCellColumn);

// What a fit pass knows of one line.
struct TableLineFacts {
    bool CrossesCells = false;     // the line holds ruled-table cells
    bool PassedOver = false;       // line flag 0x200000: never tested
    bool HasParagraphValue = false;
    int32_t GridMode = 0;          // the trial context's grid (pitch) mode
    int32_t Cells = -1;            // CountRowCells of the line, -1 uncountable
    int32_t WidthForCells = 0;     // 2 x Cells half pitches on the trial grid
    int32_t AvailableWidth = 0;    // the column or frame width of the line's box
    int32_t CharsPerLine = 0;      // characters per line of the trial context
    bool CountAfterWidth = false;  // footnote lines: the count test follows a passed width test
};

// The verdict on one line: untouched for lines the checks do not examine, else fits or
// refused. An uncountable row refuses the change, since nothing says it would still fit.
int TableLineFit(const TableLineFacts& line);

// Whether the adapt pass hands the line to the row adjuster.
bool TableLineNeedsAdapting(const TableLineFacts& line);

// The combined verdict of two passes' results: refused wins, then fits.
int CombineTableFit(int a, int b);

}  // namespace vlk
