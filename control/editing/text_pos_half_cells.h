#pragma once
// A text position set from a half cell of the ruled-line cursor.

#include <cstdint>

#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CEditLayoutState;

// Fills the position for half cell (item, columnHalf) and edge lineHalf of a line of the text of
// the box with the key on the page: element 0, the item, the halves, the line, the page, the
// text's id and the character index of the item under the half cell (the start of the line's
// last item when the half cell lies past the line's items). 1; 0 with the position unchanged
// when the box has no text or the line is not in that text.
[[nodiscard]] int SetHalfLinePos(CTextPos& pos, CEditLayoutState& state, int32_t line, int32_t item, int32_t lineHalf,
                                 int32_t columnHalf, const CALayoutKey& key, int32_t page);

}  // namespace vlk
