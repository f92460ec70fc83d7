// Line-table services for the page layout and the item loader: lines appended for re-layout,
// the text after the laid-out lines and column filler items (see line_services.h).

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "control/layout/line_record_queries.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"

namespace vlk {

// Treats the end mark's line record as the boundary of the laid-out text: its start position tells
// whether text remains, and new records go in just before it. Without an end mark, both line
// queries return 0. Grid filling leaves the line records alone and writes its items to the
// caller's array, taking positions from the line's pitch grid.
int CALineServices::NextLineHasText() const {
    const int32_t endMark = EndMarkIndex();
    if (endMark < 0) return 0;
    return table_.CodeAt(table_.GetLine(endMark)->StartPos()) != layout_code::kEndOfText ? 1 : 0;
}

int CALineServices::AppendPendingLines(int32_t count) {
    const int32_t endMark = EndMarkIndex();
    if (endMark < 0) return 0;
    // This marking happens before the count is looked at, so it stands even when nothing is
    // appended or the allocation below fails.
    for (int32_t i = 0; i < 2 && i < table_.LineCount(); ++i) table_.GetLine(i)->Flags |= line_flag::kRelayoutPending;
    if (count <= 0) return 1;
    // Every shift owed reaches the end mark first, so that the new lines owe nothing.
    table_.ApplyShifts(endMark);
    try {
        // All records are built outside the table, so running out of memory midway leaves no
        // partial batch in it.
        std::vector<std::unique_ptr<CALayoutLine>> fresh;
        fresh.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            auto line = std::make_unique<CALayoutLine>();
            (void)line->Init();
            line->Flags = line_flag::kRelayoutPending;
            fresh.push_back(std::move(line));
        }
        // With the end mark at index 2 and a count of 2, the new lines take 2 and 3 and the end
        // mark moves to 4.
        table_.Lines.insert(table_.Lines.begin() + endMark, std::make_move_iterator(fresh.begin()),
                            std::make_move_iterator(fresh.end()));
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    table_.ShiftedThrough = table_.LineCount() - 1;
    // The insertion renumbers the end mark, so a remembered index could name the wrong line.
    table_.CachedIndex = -1;
    table_.CachedLine = nullptr;
    return 1;
}

int32_t CALineServices::AddGridSpaces(int32_t line, int32_t from, int32_t to, CALineItemArray& items) {
    PitchGrid grid;
    if (GridAtLine(line, grid) == 0) return 0;
    ScopedLineContext scope(*this, line, ScopedLineContext::How::ParagraphIfFree);
    ILineAreaContext* context = scope.Get();
    const int32_t first = vlk::OffsetToPitchCount(grid, from);
    int32_t last = 0;
    // An end of -1 takes the context's line advance as the column bound, which needs a context.
    if (to == -1) {
        if (context == nullptr) return 0;
        last = context->GetLineAdvance();
    } else {
        last = vlk::OffsetToPitchCount(grid, to);
    }
    // Widened because the difference of two 32-bit counts can overflow. Columns 3 to 7 give 4
    // steps, filled at k = 3 to 6; a reversed range returns its negative difference and adds
    // nothing.
    const int64_t steps = int64_t{last} - first;
    const int32_t result = static_cast<int32_t>(
        std::clamp<int64_t>(steps, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    if (steps <= 0) return result;
    const CALayoutLine* laidOut = LaidOutLine(line);
    CALineItem filler;
    filler.Code = layout_code::kSpace;
    filler.Pos = -1;
    filler.Width = grid.Pitch;
    filler.Height = laidOut != nullptr ? laidOut->StdHeight : (context != nullptr ? context->GetStdTextHeight() : 0);
    filler.Flags = item_flag::kCellColumn;
    // The buffer holds a bounded number of items: the walk ends with the first that does not fit.
    for (int32_t k = first; k < last; ++k) {
        const int64_t unstretched = int64_t{k} * grid.Pitch;
        if (unstretched < std::numeric_limits<int32_t>::min() || unstretched > std::numeric_limits<int32_t>::max()) {
            break;
        }
        filler.X = StretchOffset(grid, static_cast<int32_t>(unstretched));
        if (AppendFillerItem(items, filler) == 0) break;
    }
    // This is the column distance, which can exceed the number of items appended when the loop
    // stopped early.
    return result;
}

}  // namespace vlk
