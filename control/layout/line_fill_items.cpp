// Filler items that display adds after a loaded line's text: the mark of a table row's break
// code and the spaces that fill a cell segment to its text edge (see line_services.h).

#include <algorithm>
#include <limits>

#include "control/layout/line_metrics.h"
#include "control/layout/line_record_queries.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"

namespace vlk {

namespace {

// Where the loaded text ends: after the last loaded item, or at the first usable segment's
// TextLeft when nothing is loaded.
int64_t LoadedTextEnd(CALineItemArray& items, const CALayoutLine& line) {
    if (items.ItemCount > 0) {
        if (const CALineItem* last = items.RecordOfItem(items.ItemCount - 1)) {
            return int64_t{last->X} + last->Width + last->SpaceAfter + last->Extra;
        }
    }
    const CALineSegment* first = line.GetSegment(FirstUsableSegment(line));
    return first != nullptr ? first->TextLeft : 0;
}

}  // namespace

ILineAreaContext* CALineServices::RefreshAreaContext() {
    if (cursor_ == nullptr) return nullptr;
    ILineAreaContext* current = cursor_->CurrentAreaContext();
    // A borrowed context follows the cursor; a free one is only reported.
    if (table_.ContextBorrowed != 0 && current != nullptr) context_ = current;
    return current;
}

int CALineServices::AddBreakMark(int32_t line, CALineItemArray& items) {
    const CALayoutLine* laidOut = LaidOutLine(line);
    if (laidOut == nullptr || laidOut->NextStart <= 0 || cursor_ == nullptr) return 0;
    const int32_t position = laidOut->NextStart - 1;
    const uint16_t code = table_.CodeAt(position);
    // A row end is not shown; a line that does not end at a break has no mark.
    if (code == layout_code::kRowEnd || !layout_code::EndsLine(code)) return 0;
    int32_t left = 0;
    int32_t right = 0;
    if (cursor_->CurrentBoxEdges(left, right) == 0) return 0;
    ScopedLineContext scope(*this, line, ScopedLineContext::How::ParagraphIfFree);
    ILineAreaContext* context = scope.Get();
    if (context == nullptr) return 0;
    CALineItem mark;
    mark.Code = code;
    mark.Pos = position;
    // Break codes (and the end mark, shown as a paragraph break) are a full cell wide: the
    // paragraph's pitch word.
    mark.Width = context->GetParaPitchWord();
    mark.Height = laidOut->StdHeight;
    mark.X = right;
    mark.Segment = laidOut->SegmentCount() - 1;
    mark.Baseline = GetItemBaseline(mark, *laidOut);
    mark.Top = GetItemTop(mark, *laidOut, mark.Baseline);
    return AppendFillerItem(items, mark);
}

int32_t CALineServices::AddTrailingSpaces(int32_t line, int32_t segment, CALineItemArray& items) {
    const CALayoutLine* laidOut = LaidOutLine(line);
    if (laidOut == nullptr) return 0;
    const CALineSegment* target = laidOut->GetSegment(segment);
    if (target == nullptr) return 0;
    const PitchGrid grid = PitchGridOfLine(*laidOut);
    if (grid.Pitch <= 0) return 0;
    // The spaces never start before the segment's own text edge.
    const int64_t textEnd = std::clamp<int64_t>(LoadedTextEnd(items, *laidOut), target->TextLeft,
                                                std::max(target->TextLeft, target->TextRight));
    const int64_t start = UnstretchOffset(grid, static_cast<int32_t>(textEnd));
    CALineItem space;
    space.Code = layout_code::kSpace;
    space.Pos = -1;
    space.Width = grid.Pitch;
    space.Height = laidOut->StdHeight;
    space.Segment = segment;
    int32_t added = 0;
    for (int64_t x = start; x + grid.Pitch <= std::numeric_limits<int32_t>::max(); x += grid.Pitch) {
        // Another space only while a whole pitch still fits before the text edge.
        if (StretchOffset(grid, static_cast<int32_t>(x + grid.Pitch)) > target->TextRight) break;
        space.X = StretchOffset(grid, static_cast<int32_t>(x));
        if (AppendFillerItem(items, space) == 0) break;
        ++added;
    }
    return added;
}

}  // namespace vlk
