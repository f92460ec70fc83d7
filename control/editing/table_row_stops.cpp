#include "control/editing/table_row_stops.h"

#include <algorithm>
#include <optional>

#include "control/keisen/keisen_row_cells.h"
#include "control/layout/line_metrics.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/textstore/code48_item.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The index at which an item at pos keeps the items in position order, searched from index
// from on; none when an item stands at pos already.
std::optional<int32_t> InsertionIndex(CALineItemArray& items, int32_t pos, int32_t from = 0) {
    for (int32_t i = std::max(from, 0); i < items.ItemCount; ++i) {
        const CALineItem* item = items.GetItem(i);
        if (item == nullptr || item->Pos < 0) continue;
        if (item->Pos == pos) return std::nullopt;
        if (item->Pos > pos) return i;
    }
    return items.ItemCount;
}

// Puts the item at index, the items from there and the terminator after them moving up by one.
void InsertItem(CALineItemArray& items, int32_t index, const CALineItem& item) {
    while (items.ItemCount + 2 >= items.Capacity()) {
        if (items.Grow() == 0) return;
    }
    for (int32_t i = items.ItemCount; i >= index; --i) *items.RecordOfItem(i + 1) = *items.RecordOfItem(i);
    *items.RecordOfItem(index) = item;
    ++items.ItemCount;
}

// A stop of no width at pos, standing at x in segment j, as high as the line's characters.
CALineItem MakeStop(const CALayoutLine& line, int32_t segment, int32_t pos, uint16_t code, int32_t x) {
    CALineItem stop;
    stop.Code = code;
    stop.Pos = pos;
    stop.X = x;
    stop.Height = line.StdHeight;
    stop.Segment = segment;
    stop.Flags = kTableRowStopFlag;
    stop.Baseline = GetItemBaseline(stop, line);
    stop.Top = GetItemTop(stop, line, stop.Baseline);
    return stop;
}

// The lower part of a cell merged with the one above: its text lives in the part above, where the
// caret enters the cell.
bool ContinuesAbove(CTextStore* store, const CALineCell& cell) {
    if (store == nullptr || cell.MarkerLength <= 0) return false;
    Code48Header header;
    CCode48Item markers(store);
    return markers.ReadHeader(cell.TextStart - cell.MarkerLength, header, nullptr) != 0 &&
           (header.flags & KeisenCellHeader::kContinuesAbove) != 0;
}

void AddStop(CALineItemArray& items, const CALineItem& stop) {
    if (const std::optional<int32_t> index = InsertionIndex(items, stop.Pos)) InsertItem(items, *index, stop);
}

// The end code's stop: after the line's last item, or at the start of its last cell's text
// when the line has none.
void AddRowEndStop(CALineItemArray& items, const CALayoutLine& line, int32_t rowEnd, char16_t endCode) {
    const CALineItem* last = items.ItemCount > 0 ? items.GetItem(items.ItemCount - 1) : nullptr;
    if (last != nullptr && (last->Pos < 0 || last->Pos >= rowEnd)) return;
    const int32_t segment = line.SegmentCount() - 1;
    if (segment < 0) return;
    const int32_t x = last != nullptr ? plat::SaturateInt32(int64_t{last->X} + last->FullAdvance())
                                      : line.Segments[static_cast<size_t>(segment)].TextLeft;
    CALineItem stop = MakeStop(line, last != nullptr ? last->Segment : segment, rowEnd, endCode, x);
    stop.Flags = 0;  // the end code takes its column
    if (last != nullptr) {
        stop.Height = last->Height;
        stop.Top = last->Top;
        stop.Baseline = last->Baseline;
    }
    AddStop(items, stop);
}

}  // namespace

bool IsTableRowStop(const CALineItem& item) { return (item.Flags & kTableRowStopFlag) != 0; }

bool IsTextEndStop(const CALineItem& item) { return (item.Flags & kTextEndStopFlag) != 0; }

void AddTableRowStops(CALineItemArray& items, const CALayoutLine& line, CTextStore* store, int32_t rowEnd,
                      char16_t endCode) {
    // The cells follow one another in position order: each search goes on from the last one.
    int32_t from = 0;
    for (int32_t j = 0; j < line.SegmentCount(); ++j) {
        const CALineSegment& segment = line.Segments[static_cast<size_t>(j)];
        const CALineCell* cell = segment.IsSkipped() ? nullptr : CALineTable::CellOfSegment(line, segment);
        if (cell == nullptr || (cell->CellFlags & cell_flag::kNoSegment) != 0) continue;
        // The stop after the cell's text, where the row line shows the text's end.
        const int64_t end = int64_t{cell->TextStart} + cell->ShiftedLength;
        if (end != cell->TextEnd || (rowEnd >= 0 && end >= rowEnd)) continue;
        const bool empty = cell->TextStart == cell->TextEnd;
        if (empty && ContinuesAbove(store, *cell)) continue;
        const std::optional<int32_t> index = InsertionIndex(items, cell->TextEnd, from);
        if (!index) continue;
        from = *index;
        // An empty cell's stop stands at its text edge, the stop after a cell's last character
        // right after that character.
        const CALineItem* before = *index > 0 ? items.GetItem(*index - 1) : nullptr;
        if (empty || before == nullptr || before->Pos < cell->TextStart) {
            InsertItem(items, *index, MakeStop(line, j, cell->TextEnd, layout_code::kSpace, segment.TextLeft));
            continue;
        }
        CALineItem stop = MakeStop(line, j, cell->TextEnd, layout_code::kSpace,
                                   plat::SaturateInt32(int64_t{before->X} + before->Width + before->SpaceAfter));
        stop.Flags |= kTextEndStopFlag;
        InsertItem(items, *index, stop);
    }
    if (rowEnd >= 0) AddRowEndStop(items, line, rowEnd, endCode);
}

}  // namespace vlk
