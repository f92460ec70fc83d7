#pragma once
// Where a text position stands on its page.

#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CParaCursor;

// The page point of the origin of the position's item (of its half cell 2 x item + 1 + column
// half while the control's function mode is the ruled-line cursor's, 2): the cursor selects the
// position's text and seeks its line. 1, or 0 when the text or line cannot be had; a line
// without a key keeps its box-local point.
[[nodiscard]] int GetPageOrigin(const CTextPos& pos, CParaCursor& cursor, CALayoutPoint& out);

}  // namespace vlk
