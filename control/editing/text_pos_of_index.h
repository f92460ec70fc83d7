#pragma once
// Positions of a text made from character indices and line ends, over a line cursor.

#include <cstdint>

#include "control/editing/text_pos.h"

namespace vlk {

class CParaCursor;

// The position of the end of a line of a text (after its last item); false when the line cannot
// be had.
bool TextPosOfLineEnd(CParaCursor& cursor, uint16_t textId, int32_t line, CTextPos& out);
// The position of a character index of a text; in the end form an index at the start of a later
// line stands at the end of the line before. False when the index has no line.
bool TextPosOfIndex(CParaCursor& cursor, uint16_t textId, int32_t index, bool asEnd, CTextPos& out);

}  // namespace vlk
