// Grid items: filler items on a line's character grid in place of its text (the half cells of
// the ruled-line cursor), after its text, and on a virtual line below the text (see
// line_services.h).

#include <algorithm>
#include <limits>

#include "control/layout/line_metrics.h"
#include "control/layout/line_record_queries.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The context's grid: its character pitch and pitch-spread ratio, from the line start.
PitchGrid ContextGrid(ILineAreaContext& context) {
    PitchGrid grid;
    grid.Pitch = context.GetCharacterPitch();
    context.GetPitchSpread(grid.SpreadBase, grid.SpreadExtra);
    return grid;
}

// A filler item: code 32 at no text position.
CALineItem FillerItem(int32_t width, int32_t height, int32_t top) {
    CALineItem item;
    item.Code = layout_code::kSpace;
    item.Pos = -1;
    item.Width = width;
    item.Height = height;
    item.Top = top;
    return item;
}

// Appends fillers one pitch wide at the unstretched offsets from, from + pitch, ... placed on
// the spread grid while the place + pitch stays before limit and the buffer holds them: the
// number appended.
int32_t FillPitchSteps(CALineItemArray& items, const PitchGrid& grid, CALineItem filler, int64_t from, int32_t limit) {
    if (grid.Pitch <= 0) return 0;
    int32_t added = 0;
    for (int64_t u = from; u <= std::numeric_limits<int32_t>::max(); u += grid.Pitch) {
        const int32_t x = StretchOffset(grid, static_cast<int32_t>(u));
        if (int64_t{x} + grid.Pitch >= limit) break;
        filler.X = x;
        if (AppendFillerItem(items, filler) == 0) break;
        ++added;
    }
    return added;
}

}  // namespace

int32_t CALineServices::FillGridItems(int32_t line, CALineItemArray& items) {
    CALineRect rect{line};
    if (LineRectOf(rect) == 0) return 0;
    ScopedLineContext scope(*this, line, ScopedLineContext::How::ParagraphIfFree);
    ILineAreaContext* context = scope.Get();
    if (context == nullptr) return 0;
    const PitchGrid grid = ContextGrid(*context);
    const int64_t halfCells = std::clamp<int64_t>(2 * int64_t{context->GetLineAdvance()}, 0, CALineItemArray::kMaxCapacity);
    // A table row flags the half cells that belong to a cell, as its rule data gives them.
    const CALayoutLine* laidOut = LaidOutLine(line);
    const bool row = laidOut != nullptr && laidOut->Cells != nullptr && !laidOut->Cells->Cells.empty();
    const int32_t columns = row ? table_.ReadColumnFlags(line) : 0;
    CALineItem filler = FillerItem(grid.Pitch / 2, context->GetStdTextHeight(), rect.Top);
    int32_t made = 0;
    for (int32_t i = 0; i < halfCells; ++i) {
        filler.X = vlk::HalfPitchToOffset(grid, i);
        const bool cellColumn =
            i < columns && (table_.ColumnFlags[static_cast<size_t>(i)] & column_flag::kCellKinds) != 0;
        filler.Flags = cellColumn ? item_flag::kCellColumn : 0;
        if (AppendFillerItem(items, filler) == 0) break;
        ++made;
    }
    if (row) table_.FreeColumnFlags();
    return made;
}

int32_t CALineServices::FillGridAfter(int32_t line, CALineItemArray& items) {
    const CALayoutLine* laidOut = LaidOutLine(line);
    if (laidOut == nullptr || (laidOut->Cells != nullptr && !laidOut->Cells->Cells.empty())) return items.ItemCount;
    ScopedLineContext scope(*this, line, ScopedLineContext::How::ParagraphIfFree);
    ILineAreaContext* context = scope.Get();
    if (context == nullptr) return items.ItemCount;
    // Filling starts on the line's own spread; the cells are placed on the context's.
    PitchGrid lineSpread;
    lineSpread.SpreadBase = laidOut->PitchBase;
    lineSpread.SpreadExtra = laidOut->PitchExtra;
    const PitchGrid grid = ContextGrid(*context);
    const int64_t textEnd = LoadedTextEnd(items, *laidOut);
    const CALayoutLine* next = table_.GetLine(line + 1);
    CALineItem filler = FillerItem(grid.Pitch, laidOut->StdHeight, 0);
    filler.RunSum = next != nullptr ? plat::SaturateInt32(int64_t{next->Depth} - laidOut->Depth) : 0;
    filler.Baseline = GetItemBaseline(filler, *laidOut);
    filler.Top = GetItemTop(filler, *laidOut, filler.Baseline);
    for (int32_t j = 0; j < laidOut->SegmentCount(); ++j) {
        const CALineSegment& segment = laidOut->Segments[static_cast<size_t>(j)];
        if (segment.IsSkipped()) continue;
        const int64_t x = std::max<int64_t>(segment.TextLeft, textEnd);
        if (x >= segment.Right) continue;
        filler.Segment = j;
        // The first cell starts where the text ends; the later ones follow it a pitch apart.
        FillPitchSteps(items, grid, filler, UnstretchOffset(lineSpread, static_cast<int32_t>(x)), segment.Right);
    }
    return items.ItemCount;
}

int32_t CALineServices::FillVirtualLine(int32_t line, CALineItemArray& items) {
    if (cursor_ == nullptr) return 0;
    CALineRect rect{line};
    if (LineRectOf(rect) == 0) return 0;
    ScopedLineContext scope(*this, line, ScopedLineContext::How::ParagraphIfFree);
    ILineAreaContext* context = scope.Get();
    if (context == nullptr) return 0;
    CAFreeStretchList stretches;
    if (cursor_->GetLineStretches(rect.Top, rect.Bottom, nullptr, stretches) < 1) return 0;
    // No stretch listed: the band takes the box's whole width.
    int32_t boxLeft = 0;
    int32_t boxRight = 0;
    if (stretches.Empty() && cursor_->CurrentBoxEdges(boxLeft, boxRight) != 0 && boxLeft < boxRight)
        stretches.AddFullStretch(0, plat::SaturateInt32(int64_t{boxRight} - boxLeft));
    const PitchGrid grid = ContextGrid(*context);
    const CALineItem filler = FillerItem(grid.Pitch, context->GetStdTextHeight(), rect.Top);
    const CAFreeStretch* spanned = nullptr;
    const int32_t before = items.ItemCount;
    for (const CAFreeStretch& stretch : stretches.Stretches()) {
        if (stretch.Left >= stretch.Right) continue;
        if (!stretch.IsFree()) {
            if (spanned == nullptr) spanned = &stretch;
            if (AddObstacle(items, stretch.Owner, stretch.Left, stretch.Right) == 0) break;
            continue;
        }
        spanned = &stretch;
        FillPitchSteps(items, grid, filler, UnstretchOffset(grid, stretch.Left), stretch.Right);
    }
    if (items.ItemCount == before && spanned != nullptr) {
        CALineItem whole = filler;
        whole.X = spanned->Left;
        whole.Width = spanned->Right - spanned->Left;
        static_cast<void>(AppendFillerItem(items, whole));
    }
    return items.ItemCount - before;
}

}  // namespace vlk
