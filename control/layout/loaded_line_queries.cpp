// Queries of the loaded line (see loaded_line_queries.h).

#include "control/layout/loaded_line_queries.h"

#include "control/layout/line_building_services.h"
#include "control/layout/line_table.h"
#include "control/layout/measure_context.h"

namespace vlk {

namespace {

// The laid-out line the buffer holds; null when it holds none.
const CALayoutLine* LoadedLayoutLine(const CALineItemArray& items) {
    // The table's last entry does not count as a laid-out line: with LineCount() 5, LoadedLine 0
    // to 3 pass and 4 gives null.
    if (items.Table == nullptr || items.LoadedLine < 0 || items.LoadedLine >= items.Table->LineCount() - 1) {
        return nullptr;
    }
    return items.Table->GetLine(items.LoadedLine);
}

// The current item of the loaded line; null when there is none.
const CALineItem* LoadedCurrentItem(CALineItemArray& items) {
    return LoadedLayoutLine(items) != nullptr ? items.Current() : nullptr;
}

bool HasRoom(const CALineSegment& segment) { return !segment.IsSkipped() && segment.Left < segment.Right; }

}  // namespace

int GetItemOrigin(CALineItemArray& items, int32_t& x, int32_t& baseline) {
    x = baseline = 0;
    const CALineItem* item = LoadedCurrentItem(items);
    if (item == nullptr) return 0;
    x = item->X + (item->ClassMark == 1 ? item->Width / 2 : 0);
    baseline = item->Baseline;
    return 1;
}

int IsLastWordSpace(CALineItemArray& items) {
    const CALineItem* item = LoadedCurrentItem(items);
    if (item == nullptr || items.CurrentIndex != items.TextItemCount - 1) return 0;
    if ((item->Flags & item_flag::kWordSpace) == 0) return 0;
    const CALineItem* next = items.GetItem(items.CurrentIndex + 1);
    // The conditional takes in the whole || test: no following item gives 1, an end-of-text item
    // 0, any other item 1.
    return next == nullptr || next->Code != layout_code::kEndOfText ? 1 : 0;
}

int LoadedLineHasCells(CALineItemArray& items) {
    const CALayoutLine* line = LoadedLayoutLine(items);
    return line != nullptr && line->Cells != nullptr && !line->Cells->Cells.empty() ? 1 : 0;
}

int LoadedLineHasMetricsItems(CALineItemArray& items) {
    const CALayoutLine* line = LoadedLayoutLine(items);
    return line != nullptr && (line->Flags & line_flag::kHasMetrics) != 0 ? 1 : 0;
}

int32_t LoadedLineAlignment(CALineItemArray& items) {
    const CALayoutLine* line = LoadedLayoutLine(items);
    ILineContextSource* source = items.Table != nullptr ? items.Table->Context() : nullptr;
    if (line == nullptr || source == nullptr) return 0;
    // ReadSettings takes no position, so the source has to be placed at the line's start first. It
    // is not moved back afterwards.
    source->PositionAt(line->StartPos(), line->Depth);
    CALineSettings settings;
    source->ReadSettings((line->Flags & line_flag::kParagraphStart) != 0, settings);
    return settings.Alignment;
}

int32_t LoadedLineSegmentCount(CALineItemArray& items) {
    const CALayoutLine* line = LoadedLayoutLine(items);
    return line != nullptr ? line->SegmentCount() : 0;
}

int GetSegmentPlacement(CALineItemArray& items, int32_t segment, int32_t& textLeft, int32_t& frameLeft) {
    textLeft = frameLeft = 0;
    const CALayoutLine* line = LoadedLayoutLine(items);
    if (line == nullptr || segment < 0 || segment >= line->SegmentCount()) return 0;
    const CALineSegment& s = line->Segments[static_cast<size_t>(segment)];
    if (s.IsSkipped()) return 0;
    // Set before the alignment is judged, so a 0 answer can come with real values: Align 0 and
    // TextLeft 30 answer 0 with textLeft 30.
    textLeft = s.TextLeft;
    frameLeft = s.FrameLeft;
    if (s.Align != 1 && s.Align != 2) return 0;
    return (s.Flags & segment_flag::kCellAlign) ? 2 : 1;
}

int GetTextEnd(CALineItemArray& items, int32_t& right) {
    right = 0;
    const CALayoutLine* line = LoadedLayoutLine(items);
    if (line == nullptr) return 0;
    for (auto s = line->Segments.rbegin(); s != line->Segments.rend(); ++s) {
        // Passes over obstacles and empty segments from the end. With FrameLeft 0 and FrameWidth
        // 100, a Right of 90 answers 1 and a Right of 100 answers 0.
        if (!HasRoom(*s)) continue;
        right = s->Right;
        return s->Right != s->FrameLeft + s->FrameWidth ? 1 : 0;
    }
    return 0;
}

int GetTextStart(CALineItemArray& items, int32_t& left) {
    left = 0;
    const CALayoutLine* line = LoadedLayoutLine(items);
    if (line == nullptr) return 0;
    const CALineSegment* chosen = nullptr;
    for (const CALineSegment& s : line->Segments) {
        if (s.IsSkipped()) continue;
        // Kept for each text segment passed, so that a line without room still yields the Left of
        // its last text segment; chosen stays null only when there is no text segment.
        chosen = &s;
        if (HasRoom(s)) break;
    }
    if (chosen == nullptr) return 0;
    left = chosen->Left;
    return chosen->Left != chosen->FrameLeft ? 1 : 0;
}

int LoadLineFormat(CALineItemArray& items) {
    // Cleared first, so that a failed load cannot leave an earlier line format marked valid.
    items.FormatValid = 0;
    if (LoadedLayoutLine(items) == nullptr || items.Table->CharFormat == nullptr) return 0;
    items.FormatA = *items.Table->CharFormat;
    if (items.HalfSize == 1) items.FormatA.Size /= 2;
    items.FormatValid = 1;
    return 1;
}

// The result points into items, at FormatA or FormatB, and the next call may overwrite it; a
// caller that compares two items has to copy the first format, as FormatOfItemAt does.
const CALineCharFormat* LoadItemFormat(CALineItemArray& items, IMeasureContext& context) {
    items.CurrentFormat = nullptr;
    const CALineItem* item = LoadedCurrentItem(items);
    // FormatA is made on demand and reused while FormatValid is set. A change of HalfSize or of
    // the table's CharFormat shows only once the flag is cleared or LoadLineFormat is called
    // again.
    if (item == nullptr || (items.FormatValid == 0 && LoadLineFormat(items) == 0)) return nullptr;
    const CALayoutLine& line = *LoadedLayoutLine(items);
    if (layout_code::EndsLine(item->Code)) {
        items.FormatB = items.FormatA;
        items.FormatB.FontId = item->FormatId;
        items.FormatB.Metrics = 0;
        items.FormatB.SecondValue = 0;
        items.CurrentFormat = &items.FormatB;
    } else if ((line.Flags & line_flag::kNoLocalAttrs) || !context.HasLocalAttributes(item->Pos)) {
        // Changes only the font, so FormatA still serves as the line format for later items; its
        // FontId is that of the last item to come this way.
        items.FormatA.FontId = item->FormatId;
        items.CurrentFormat = &items.FormatA;
    } else {
        items.FormatB = items.FormatA;
        (void)context.LocalFormatAt(item->Pos, items.FormatB);
        // LoadLineFormat halves only the table's size. A local size written by the context needs
        // its own halving, after that call.
        if (items.HalfSize == 1) items.FormatB.Size /= 2;
        if ((item->Flags & item_flag::kMetrics) == 0) items.FormatB.Metrics = 0;
        items.CurrentFormat = &items.FormatB;
    }
    return items.CurrentFormat;
}

int32_t CurrentItemDepth(CALineItemArray& items) {
    const CALineItem* item = LoadedCurrentItem(items);
    // A line Depth of 2 and a RunSum of 1 give 3.
    return item != nullptr ? LoadedLayoutLine(items)->Depth + item->RunSum : 0;
}

}  // namespace vlk
