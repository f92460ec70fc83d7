// The balanced height of a column section (see column_balance.h).

#include "control/layout/pages/column_balance.h"

#include <algorithm>

#include "control/layout/line_table.h"

namespace vlk {

namespace {
// The most text columns a section takes.
constexpr int32_t kMostSectionColumns = 10;
}  // namespace

// The count is one less than the number of columns, so ten columns are held as 9: 12 becomes 9 and
// -1 becomes 0.
int32_t HeldColumnCount(int32_t n) { return std::clamp(n, 0, kMostSectionColumns - 1); }

// Six lines of height and advance 20 in one run starting at Y 0 make a total of 120; over two
// columns that gives 60. An empty range gives 0 whatever the minimum is.
int32_t BalancedColumnHeight(const CALineTable& table, int32_t first, int32_t end, int32_t columns, int32_t minimum) {
    first = std::max(first, 0);
    end = std::min(end, table.LineCount());
    int64_t total = 0;
    int64_t tallest = 0;
    int64_t broken = 0;
    int64_t counted = 0;
    int32_t runStart = first;
    for (int32_t i = first; i < end; ++i) {
        const CALayoutLine& line = *table.Lines[static_cast<size_t>(i)];
        tallest = std::max<int64_t>(tallest, std::max(line.GetAdvance(), line.Height));
        if (line.Height != 0) ++counted;
        const CALayoutLine* next = i + 1 < table.LineCount() ? table.Lines[static_cast<size_t>(i + 1)].get() : nullptr;
        const bool lastOfRange = i + 1 == end;
        // A run is measured from top to bottom instead of by adding up its lines, so gaps between
        // the lines count too. It must end where a new box starts, because the Y values on either
        // side belong to different boxes.
        const bool runEnds = lastOfRange || (next != nullptr && (next->Flags & line_flag::kBoxStart) != 0);
        if (!runEnds) continue;
        const int64_t top = table.Lines[static_cast<size_t>(runStart)]->Y;
        // The last run reaches to the top of the line after the range.
        const int64_t bottom = lastOfRange && next != nullptr && (next->Flags & line_flag::kBoxStart) == 0
                                   ? int64_t{next->Y}
                                   : int64_t{line.Y} + line.GetAdvance();
        const int64_t extent = std::max<int64_t>(bottom - top, 0);
        total += extent;
        if ((line.Flags & line_flag::kEndsAtCode11) != 0) broken = std::max(broken, extent);
        runStart = i + 1;
    }
    if (counted == 0) return 0;
    // One line as tall as the whole total cannot be shared out, so counted becomes 1 and the
    // height is not divided.
    if (tallest >= total) {
        total = tallest;
        counted = 1;
    }
    // Three lines with a height asked to fill five columns are divided by 3, and the inner limits
    // keep the divisor at 1 or more.
    const int64_t k = std::max<int64_t>(std::min<int64_t>(std::max(columns, 1), counted), 1);
    int64_t height = total / k;
    if (broken != 0) height = std::max(height, broken / k);
    return static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(height, minimum), INT32_MIN, INT32_MAX));
}

}  // namespace vlk
