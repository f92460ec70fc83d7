#pragma once
// The arithmetic of the ruled-table fit checks: how many full-width positions a table row's
// grid item occupies, the width of one column of a column set-up, the width that a number of
// half positions takes on a character grid, and the verdict on one table line against the grid
// a layout change would produce. Everything here is pure; table_fit_checks.cpp walks the lines.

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

// The width of one column when extent is shared by gaps + 1 columns with the given gap between
// them. A gap too wide for the extent is lowered in steps of 100 (not below 0) until the
// columns have room, in one computation; an extent that leaves no room even without gaps gives
// 0. Gaps are held to 0-9.
int32_t ColumnWidthForCount(int32_t extent, int32_t gaps, int32_t gap);

// The width that halfPositions half-width positions take on a grid of the given character
// pitch, spread by extra / base (base 0: no spread). Saturated to the int32 range.
int32_t WidthForHalfPositions(int32_t pitch, int32_t halfPositions, int32_t spreadBase, int32_t spreadExtra);

// What a fit pass knows of one line.
struct TableLineFacts {
    bool CrossesCells = false;     // the line holds ruled-table cells
    bool PassedOver = false;       // line flag 0x200000: never tested
    bool HasParagraphValue = false;
    int32_t GridMode = 0;          // the trial context's grid (pitch) mode
    int32_t Cells = -1;            // CountRowCells of the line, -1 uncountable
    int32_t WidthForCells = 0;     // WidthForHalfPositions of 2 x Cells on the trial grid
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
