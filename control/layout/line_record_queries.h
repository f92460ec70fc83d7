#pragma once
// Small queries of a laid-out line's segments and of the loaded item buffer, and appending the
// filler items that display adds after a line's text.

#include <cstdint>

#include "control/layout/line_records.h"

namespace vlk {

// The index of the first segment not flagged as an obstacle; the last index at most (-1 without
// segments).
int32_t FirstUsableSegment(const CALayoutLine& line);
// Whether segment i holds text: not an obstacle, and starting before the next segment's start
// (the last segment: before the line's NextStart).
bool SegmentHoldsText(const CALayoutLine& line, int32_t i);
// The TextLeft of the first segment that holds text, else of the last segment; 0 without segments.
int32_t FirstTextLeft(const CALayoutLine& line);
// Whether the line ends a paragraph: it holds cells or a segment ended at a paragraph end.
bool LineEndsParagraph(const CALayoutLine& line);
// 1 when any segment carries one of the flags.
int HasSegmentFlag(const CALayoutLine& line, uint32_t flags);
// 1 when at least one segment holds text and every one that does has been placed.
int AllTextSegmentsPlaced(const CALayoutLine& line);

// From index from on, the first loaded item whose Pos equals the position; -1 as soon as an
// item's Pos lies beyond it or the items end.
int32_t FindItemByPosition(CALineItemArray& items, int32_t from, int32_t position);
// The index of the loaded item at a position, searched from an index as FindItemByPosition,
// with its X and Top; the start index, x and top untouched, when it is not found.
int32_t FindItemPlacement(CALineItemArray& items, int32_t position, int32_t from, int32_t& x, int32_t& top);
// 1 with the owner when an obstacle record {owner, left, right} holds x (left <= x < right).
int FindObstacleAt(const CALineItemArray& items, int32_t x, int32_t& owner);
// Appends an obstacle record; 0 when it cannot be allocated.
[[nodiscard]] int AddObstacle(CALineItemArray& items, int32_t owner, int32_t left, int32_t right);
// Where the loaded text ends: after the last loaded item (X + Width + SpaceAfter + Extra), or
// at the first usable segment's TextLeft when nothing is loaded.
int64_t LoadedTextEnd(CALineItemArray& items, const CALayoutLine& line);
// Appends an item after the loaded ones, growing the buffer; 0 when it is full.
[[nodiscard]] int AppendFillerItem(CALineItemArray& items, const CALineItem& item);

}  // namespace vlk
