#pragma once
// Frames that a paste put in at the caret, found by their anchors, and placed by their rectangles
// on the page: what the copies of a duplicate and dropped frames need once they are in.

#include <cstdint>
#include <optional>
#include <vector>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CEditPublic;
class CFrameController;
class CTextStore;

// The frames whose anchors stand in units [start, end) of the text, in text order; nullopt when
// an element there does not read.
[[nodiscard]] std::optional<std::vector<int32_t>> AnchoredFramesIn(CTextStore& text, int32_t start, int32_t end);
// The caret's text, or null when it has none.
[[nodiscard]] CTextStore* CaretText(CEditPublic& root);
// The same for the caret's text from `start` to the caret (a paste leaves the caret after what
// went in); empty without the text.
[[nodiscard]] std::vector<int32_t> FramesAnchoredBeforeCaret(CEditPublic& root, int32_t start);
// Moves the frame by what lies between its rectangle on the page and `left`, `top` (its offsets
// change by that much, one undo record), and lays it out there. False when it is not laid out.
[[nodiscard]] bool PlaceFrameAt(CEditPublic& root, CFrameController& controller, int32_t frame, int32_t left,
                                int32_t top);

}  // namespace vlk
