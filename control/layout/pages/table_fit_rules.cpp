// The arithmetic of the ruled-table fit checks (see table_fit_rules.h).

#include "control/layout/pages/table_fit_rules.h"

#include <algorithm>

#include "control/records/line_grid_item.h"

namespace vlk {

namespace {

constexpr uint16_t kVerticalBits = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;
constexpr uint16_t kHorizontalBits = keisen_flag::kTopLine | keisen_flag::kBottomLine;
constexpr uint16_t kWideOne = keisen_flag::kKind1;
constexpr uint16_t kWideTwo = keisen_flag::kKind2;

bool Has(uint16_t flags, uint16_t bits) { return (flags & bits) != 0; }

}  // namespace

// Finds the last entry holding a line, widens that position by what it and its left neighbour
// occupy, then halves the result rounding up. If the last line is a plain vertical at entry 9 of
// 40 and entry 8 is empty, d is 9 and the row takes 5 positions; with lastCellColumn above 0, d
// becomes 13 and the row takes 7.
int32_t CountRowCells(std::span<const uint16_t> flags, int32_t lastCellColumn) {
    const auto n = static_cast<int32_t>(std::min<size_t>(flags.size(), kTableFitMaxEntries));
    int32_t b = n - 1;
    while (b >= 0 && !Has(flags[static_cast<size_t>(b)], keisen_flag::kLineBits)) --b;
    if (b < 0) return -1;
    const uint16_t f = flags[static_cast<size_t>(b)];
    const uint16_t g = b > 0 ? flags[static_cast<size_t>(b - 1)] : 0;
    if (!Has(f, kVerticalBits)) {
        if (Has(f, kWideOne | kWideTwo)) {
            b += 1;
        } else {
            b += 1;
            if (Has(g, kWideTwo) && Has(g, kHorizontalBits)) b += 1;
        }
    } else if (!Has(f, kWideOne | kWideTwo)) {
        if (Has(g, kVerticalBits)) {
            if (Has(g, kWideTwo)) b += 1;
        } else if (Has(g, kHorizontalBits)) {
            if (Has(g, kWideOne)) {
                b += 1;
            } else if (Has(g, kWideTwo)) {
                b += 2;
            }
        }
    }
    int32_t d = b;
    // This tests the entry found by the scan, even where b has since moved on, so a kKind2 entry
    // without vertical bits gains 1 above and 2 more here.
    if (Has(f, kWideOne)) {
        d = b + 1;
    } else if (Has(f, kWideTwo)) {
        d = b + 2;
    }
    if (lastCellColumn > 0) d += 4;
    // The additions may run past the counted entries, so the end is held at n.
    d = std::min(d, n);
    return (d + 1) / 2;
}

// The order of the tests decides the verdict: a paragraph value with grid mode 0 fits even when
// the row is uncountable, which would otherwise refuse. In mode 1 a width of 400 against 380
// available refuses at once, while a passed width goes on to the count only with CountAfterWidth.
int TableLineFit(const TableLineFacts& line) {
    if (!line.CrossesCells || line.PassedOver) return kTableFitUntouched;
    if (line.HasParagraphValue && line.GridMode == 0) return kTableFitFits;
    if (line.Cells < 0) return kTableFitRefused;
    if (line.HasParagraphValue) {
        if (line.GridMode == 1) {
            if (line.WidthForCells > line.AvailableWidth) return kTableFitRefused;
            if (!line.CountAfterWidth) return kTableFitFits;
        }
    }
    // A row that exactly fills the line still fits.
    return line.Cells > line.CharsPerLine ? kTableFitRefused : kTableFitFits;
}

// Leaves out the lines TableLineFit settles without looking at their cells; an uncountable row is
// still handed over.
bool TableLineNeedsAdapting(const TableLineFacts& line) {
    return line.CrossesCells && !line.PassedOver && !(line.HasParagraphValue && line.GridMode == 0);
}

int CombineTableFit(int a, int b) {
    if (a == kTableFitRefused || b == kTableFitRefused) return kTableFitRefused;
    return a == kTableFitFits || b == kTableFitFits ? kTableFitFits : kTableFitUntouched;
}

}  // namespace vlk
