// The arithmetic of the ruled-table fit checks (see table_fit_rules.h).

#include "control/layout/pages/table_fit_rules.h"

#include <algorithm>

#include "control/records/line_grid_item.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr uint16_t kVerticalBits = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;
constexpr uint16_t kHorizontalBits = keisen_flag::kTopLine | keisen_flag::kBottomLine;
constexpr uint16_t kWideOne = 0x10;  // the line stands one half position further
constexpr uint16_t kWideTwo = 0x20;  // two further
constexpr uint16_t kCellEndedWithBreak = 0x1000;

bool Has(uint16_t flags, uint16_t bits) { return (flags & bits) != 0; }

}  // namespace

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
    if (Has(f, kWideOne)) {
        d = b + 1;
    } else if (Has(f, kWideTwo)) {
        d = b + 2;
    }
    if (lastCellColumn > 0) d += 4;
    d = std::min(d, n);
    return (d + 1) / 2;
}

int32_t ColumnWidthForCount(int32_t extent, int32_t gaps, int32_t gap) {
    const int64_t count = std::clamp(gaps, 0, 9);
    int64_t n = std::max(gap, 0);
    const int64_t room = int64_t{extent} - count * n;
    if (room < 0) {
        // The smallest number of 100-steps that gives the columns room, the gap not below 0.
        const int64_t steps = count == 0 ? 0 : (-room + count * 100 - 1) / (count * 100);
        n = std::max<int64_t>(n - steps * 100, 0);
    }
    const int64_t width = (int64_t{extent} - count * n) / (count + 1);
    return width < 0 ? 0 : static_cast<int32_t>(width);
}

int32_t WidthForHalfPositions(int32_t pitch, int32_t halfPositions, int32_t spreadBase, int32_t spreadExtra) {
    const int64_t s = pitch;
    const int64_t h = halfPositions;
    int64_t w = plat::SaturateInt32(s * (h / 2) + s * (h % 2) / 2);
    if (spreadBase != 0) w += w * spreadExtra / spreadBase;
    return plat::SaturateInt32(w);
}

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
    return line.Cells > line.CharsPerLine ? kTableFitRefused : kTableFitFits;
}

bool TableLineNeedsAdapting(const TableLineFacts& line) {
    return line.CrossesCells && !line.PassedOver && !(line.HasParagraphValue && line.GridMode == 0);
}

int CombineTableFit(int a, int b) {
    if (a == kTableFitRefused || b == kTableFitRefused) return kTableFitRefused;
    return a == kTableFitFits || b == kTableFitFits ? kTableFitFits : kTableFitUntouched;
}

}  // namespace vlk
