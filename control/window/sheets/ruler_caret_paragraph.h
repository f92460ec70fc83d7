#pragma once
// What a ruler gauge reads of the editing engine at the caret: the layout object and page the
// caret stands in with the object's inner rectangle, the writing direction, and the caret
// paragraph's line extent, character pitch, indents and tab stops (ruler_markers.h).

#include <cstdint>

#include "control/layout/pages/layout_keys.h"
#include "control/window/sheets/ruler_markers.h"

namespace vlk {

class CEditPublic;

struct RulerCaretPlace {
    CALayoutKey key;
    int32_t page = -1;
    int32_t para = -1;        // the first line of the caret's paragraph
    int32_t line = -1;        // the caret's line
    uint16_t textId = 0;      // the caret's text
    CALayoutRect area;        // the layout object's inner rectangle, page coordinates
    bool verticalText = false;

    friend bool operator==(const RulerCaretPlace&, const RulerCaretPlace&) = default;
};

// Fills both from the caret; false (both left as they were) when the caret's text, line, layout
// object or paragraph context cannot be had. The indents show only when the text's direction
// runs along the ruler (in the draft view `draft`: every text along the horizontal ruler) and the paragraph is no ruled-line table row nor the object line of a
// section or page mark.
[[nodiscard]] bool ReadRulerCaret(CEditPublic& edit, bool verticalRuler, bool draft, RulerCaretPlace& place,
                                  RulerParagraph& paragraph);

}  // namespace vlk
