// Queries of segments and loaded items, filler items (see line_record_queries.h).

#include "control/layout/line_record_queries.h"

#include <new>

namespace vlk {

// Answers questions about a line's segments and the items loaded for it, and appends obstacles and
// filler items to the buffer. SegmentHoldsText is the shared test behind FirstTextLeft and
// AllTextSegmentsPlaced, while FirstUsableSegment looks at the obstacle flag alone and gives
// LoadedTextEnd its fallback. ItemCount divides loaded items from spare records: the item searches
// stop at it, and AppendFillerItem writes at it before advancing it.
int32_t FirstUsableSegment(const CALayoutLine& line) {
    const int32_t count = line.SegmentCount();
    for (int32_t i = 0; i < count; ++i) {
        if (!line.Segments[i].IsSkipped()) return i;
    }
    return count - 1;
}

bool SegmentHoldsText(const CALayoutLine& line, int32_t i) {
    if (i < 0 || i >= line.SegmentCount()) return false;
    const CALineSegment& segment = line.Segments[i];
    if (segment.IsSkipped()) return false;
    // With starts 10, 10, 14 and NextStart 20, segment 0 is empty, segment 1 holds 10 to 13 and
    // segment 2 holds 14 to 19.
    const int32_t nextStart = i + 1 < line.SegmentCount() ? line.Segments[i + 1].StartPos : line.NextStart;
    return segment.StartPos < nextStart;
}

bool LineEndsParagraph(const CALayoutLine& line) {
    if (line.Cells) return true;
    for (const CALineSegment& segment : line.Segments)
        if (segment.Flags & segment_flag::kEndsParagraph) return true;
    return false;
}

int32_t FirstTextLeft(const CALayoutLine& line) {
    if (line.Segments.empty()) return 0;
    for (int32_t i = 0; i < line.SegmentCount(); ++i) {
        if (SegmentHoldsText(line, i)) return line.Segments[i].TextLeft;
    }
    return line.Segments.back().TextLeft;
}

// Obstacle segments are tested too, and a flags value of 0 matches nothing.
int HasSegmentFlag(const CALayoutLine& line, uint32_t flags) {
    for (const CALineSegment& segment : line.Segments) {
        if ((segment.Flags & flags) != 0) return 1;
    }
    return 0;
}

int AllTextSegmentsPlaced(const CALayoutLine& line) {
    bool anyText = false;
    for (int32_t i = 0; i < line.SegmentCount(); ++i) {
        if (!SegmentHoldsText(line, i)) continue;
        if ((line.Segments[i].Flags & segment_flag::kPlaced) == 0) return 0;
        anyText = true;
    }
    return anyText ? 1 : 0;
}

int32_t FindItemByPosition(CALineItemArray& items, int32_t from, int32_t position) {
    for (int32_t i = from < 0 ? 0 : from; i < items.ItemCount; ++i) {
        const CALineItem* item = items.GetItem(i);
        // Giving up at the first larger Pos relies on text items standing in ascending order; a
        // filler's -1 is stepped over when a text position is sought.
        if (item == nullptr || item->Pos > position) return -1;
        if (item->Pos == position) return i;
    }
    return -1;
}

int32_t FindItemPlacement(CALineItemArray& items, int32_t position, int32_t from, int32_t& x, int32_t& top) {
    const int32_t index = FindItemByPosition(items, from, position);
    const CALineItem* item = index >= 0 ? items.GetItem(index) : nullptr;
    if (item == nullptr) return from;
    x = item->X;
    top = item->Top;
    return index;
}

int FindObstacleAt(const CALineItemArray& items, int32_t x, int32_t& owner) {
    for (const CALineObstacle& obstacle : items.Obstacles) {
        // The right edge is exclusive: of obstacles 100-200 and 200-300, x = 200 finds the second.
        // Where records overlap, the one added first wins.
        if (obstacle.Left <= x && x < obstacle.Right) {
            owner = obstacle.Owner;
            return 1;
        }
    }
    return 0;
}

int AddObstacle(CALineItemArray& items, int32_t owner, int32_t left, int32_t right) {
    try {
        items.Obstacles.push_back(CALineObstacle{owner, left, right});
    } catch (const std::bad_alloc&) {
        // A failed push_back leaves the list as it was.
        return 0;
    }
    return 1;
}

int64_t LoadedTextEnd(CALineItemArray& items, const CALayoutLine& line) {
    if (items.ItemCount > 0) {
        if (const CALineItem* last = items.RecordOfItem(items.ItemCount - 1)) {
            // X already lies past SpaceBefore, so that is not added. Widening the first operand
            // makes the whole sum 64-bit.
            return int64_t{last->X} + last->Width + last->SpaceAfter + last->Extra;
        }
    }
    const CALineSegment* first = line.GetSegment(FirstUsableSegment(line));
    return first != nullptr ? first->TextLeft : 0;
}

int AppendFillerItem(CALineItemArray& items, const CALineItem& item) {
    const int32_t count = items.ItemCount;
    if (count < 0) return 0;
    // Item n sits in record n + 1, so 256 records take items 0 to 254 and a count of 255 needs
    // growth.
    if (items.RecordOfItem(count) == nullptr) {
        // Growing may take a full buffer's count for the building state; the loaded count stays.
        if (items.Grow() == 0) return 0;
        items.ItemCount = count;
    }
    // Looked up only after growth, which may move the records.
    CALineItem* record = items.RecordOfItem(count);
    if (record == nullptr) return 0;
    *record = item;
    items.ItemCount = count + 1;
    // The loaded items stay followed by an empty terminator record when there is room.
    if (CALineItem* terminator = items.RecordOfItem(count + 1)) {
        *terminator = CALineItem{};
        // The default Pos of 0 would be a real text position.
        terminator->Pos = -1;
    }
    return 1;
}

}  // namespace vlk
