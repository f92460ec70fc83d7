#pragma once
// Queries of the line loaded into a table's item buffer, for drawing: the current item's origin,
// depth and character format, the loaded line's cells, metrics items and segments, and where its
// text starts and ends. Every query answers 0 when the buffer holds no laid-out line (or has no current item
// where one is asked for); outputs are then 0 too.

#include <cstdint>

#include "control/layout/line_records.h"

namespace vlk {

class IMeasureContext;

// FormatA from the table's base character format (its size halved while ruby text is loaded,
// HalfSize 1), valid for the whole line; 0 when no line is loaded or the table has no format.
[[nodiscard]] int LoadLineFormat(CALineItemArray& items);
// The format of the current item, also left in CurrentFormat: break and end items take FormatB,
// the line format in the item's font without metrics or second value; items without local
// attributes FormatA in the item's font; others FormatB from the context's local attributes at
// the item. Null when there is no current item or no line format.
const CALineCharFormat* LoadItemFormat(CALineItemArray& items, IMeasureContext& context);

// 1 with the current item's X (plus half its Width for a squeezed glyph, ClassMark 1) and its
// Baseline.
int GetItemOrigin(CALineItemArray& items, int32_t& x, int32_t& baseline);
// 1 when the current item is the last text item, a word space, and either the last item or not
// followed by the end mark.
int IsLastWordSpace(CALineItemArray& items);
int LoadedLineHasCells(CALineItemArray& items);
int LoadedLineHasMetricsItems(CALineItemArray& items);
int32_t LoadedLineSegmentCount(CALineItemArray& items);
// The alignment the table's context source gives at the loaded line's start (0-4); 0 without a
// context source.
int32_t LoadedLineAlignment(CALineItemArray& items);
// For a text segment its TextLeft and FrameLeft, answering 1 for alignments 1 and 2 (2 when the
// alignment comes from its cell), else 0; 0 for an obstacle segment or an index out of range.
int GetSegmentPlacement(CALineItemArray& items, int32_t segment, int32_t& textLeft, int32_t& frameLeft);
// The Right of the last text segment with room (Left < Right); 1 when it lies inside the free
// stretch (Right differs from FrameLeft + FrameWidth).
int GetTextEnd(CALineItemArray& items, int32_t& right);
// The Left of the first text segment with room, or of the last text segment; 1 when it differs
// from the segment's FrameLeft.
int GetTextStart(CALineItemArray& items, int32_t& left);
// The loaded line's Depth plus the current item's field nesting.
int32_t CurrentItemDepth(CALineItemArray& items);

}  // namespace vlk
