#pragma once
// The text position under a point of a page: the text box at the point, the line whose span
// holds it and the item of that line whose extent holds it; under a point of the draft view's
// running column: the line of the pane's text at its draft offset and the item nearest it.

#include <cstdint>

#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CParaCursor;
class CTextAccess;

// The id of the text that the box with the key on the page shows: the body's for a body box,
// else the area id the box carries (the body's when it carries none).
uint16_t TextIdOfBox(CTextAccess& access, const CALayoutKey& key, int32_t page);

// The position of the item under a page point: its text, line, page, item and the character
// index of the item's start. 1; 0 when no text box, line or item with text lies under the
// point. The cursor is left on the box's text.
[[nodiscard]] int PositionAtPagePoint(CParaCursor& cursor, int32_t page, CALayoutPoint point, CTextPos& out);
// The line of the cursor's text at a point in the text's coordinates (y the offset along the
// lines: the box's span offset, or the draft offset in the draft view), made the cursor's current
// line, and in `item` its item nearest the point's x: the line, or -1 when no line lies there.
int32_t LineAtTextPoint(CParaCursor& cursor, CALayoutPoint local, int32_t& item);
// The text a draft pane shows, by the pane's kind (the page of a draft point): the footnote
// text in the footnote pane (kind 1), the body in the main text's pane and every other.
uint16_t DraftTextOfPane(int32_t paneKind);
// The position under a draft point of a text (its lines in one running column: the inline
// offset and the draft offset): the text's line there and its item nearest the point, as the
// caret places itself at it. 1; 0 when no line lies there. The cursor is left on the line.
[[nodiscard]] int PositionAtDraftPoint(CParaCursor& cursor, uint16_t textId, CALayoutPoint point, CTextPos& out);
// The line of the text of the box with the key whose span across the lines holds the page point,
// whatever lies over the point (a frame, or no item where the text flows around one), made the
// cursor's current line, with the point in the text's coordinates: the line, or -1 when the box
// is not on the page or no line lies there.
int32_t LineInBoxAtPagePoint(CParaCursor& cursor, int32_t page, const CALayoutKey& key, CALayoutPoint point,
                             CALayoutPoint& local);

}  // namespace vlk
