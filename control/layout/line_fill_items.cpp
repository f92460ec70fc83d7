// Filler items that display adds after a loaded line's text: the mark of a table row's break
// code, a cell's end item and the spaces that fill a cell segment to its text edge (see
// line_services.h).

#include <algorithm>
#include <limits>

#include "control/layout/line_metrics.h"
#include "control/layout/line_record_queries.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "platform/util/saturate.h"

namespace vlk {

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

int CALineServices::AddCellEndMark(int32_t line, int32_t segment, CALineItemArray& items, bool empty) {
    CALayoutLine* laidOut = LaidOutLine(line);
    if (laidOut == nullptr || laidOut->GetSegment(segment) == nullptr) return 0;
    CALineSegment& target = laidOut->Segments[static_cast<size_t>(segment)];
    const CALineCell* cell = CALineTable::CellOfSegment(*laidOut, target);
    if (cell == nullptr) return 0;
    ScopedLineContext scope(*this, line, ScopedLineContext::How::ParagraphIfFree);
    ILineAreaContext* context = scope.Get();
    if (context == nullptr) return 0;
    // A part without text shows its end mark where its alignment puts text.
    if (cell->ShiftedLength == 0 && !(target.Flags & segment_flag::kPlaced)) {
        if (target.Align == 1) {
            target.TextLeft = target.TextRight = plat::SaturateInt32((int64_t{target.TextLeft} + target.TextRight) / 2);
        } else if (target.Align == 2) {
            target.TextLeft = target.TextRight;
        }
        target.Flags |= segment_flag::kPlaced;
    }
    const int64_t partEnd = int64_t{cell->TextStart} + cell->ShiftedLength;
    CALineItem* previous = items.ItemCount > 0 ? items.RecordOfItem(items.ItemCount - 1) : nullptr;
    if (previous != nullptr && previous->Segment == segment && cell->TextEnd > partEnd)
        previous->Flags |= item_flag::kCellTextGoesOn;
    CALineItem mark;
    mark.Code = layout_code::kSpace;
    mark.Pos = plat::SaturateInt32(partEnd);
    mark.Height = laidOut->StdHeight;
    mark.Segment = segment;
    if (target.Flags & segment_flag::kCellTextEnds) {
        mark.Width = context->GetParaPitchWord() / 2;
        mark.Flags = item_flag::kCellEndInLine;
    } else {
        mark.Flags = item_flag::kCellEndGoesOn;
    }
    mark.X = empty || previous == nullptr
                 ? target.TextLeft
                 : plat::SaturateInt32(int64_t{previous->X} + previous->Width + previous->SpaceAfter);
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
