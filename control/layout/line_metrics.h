#pragma once
// The vertical metrics of a line from its items, and where each item stands across the line.
// A line's BaselineMode says where the base line of items lies (0 bottom, 1 centre, 2 top); an
// item's VerticalAlign where the item sits against it (0, 1, 2).

#include <cstdint>
#include <span>

#include "control/layout/line_records.h"
#include "control/layout/measure_context.h"

namespace vlk {

// Raises the line's Height, Ascent, NativeHeight, DraftHeight and DraftAscent to what its items
// need; a new line starts them from the standard height. The items end at an end-of-text item
// that is not the first. context answers the offsets of objects' frames; null: none.
void ComputeLineMetrics(CALayoutLine& line, std::span<const CALineItem> items, IMeasureContext* context);

// The base position of an item, from the start edge of the line's box across the lines.
int32_t GetItemBaseline(const CALineItem& item, const CALayoutLine& line);
// The top of an item whose base position is baseline.
int32_t GetItemTop(const CALineItem& item, const CALayoutLine& line, int32_t baseline);

}  // namespace vlk
