#pragma once
// What the frame controller asks of the caret, which lies above it: whether and how a new frame
// is anchored at the caret, and the selection of a frame on its page in the frame function mode.
// The editing engine implements it; without one installed there is no caret.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class IFrameCaretSite {
public:
    virtual ~IFrameCaretSite() = default;

    // 0 when a frame of the anchor type (0 character, 1 paragraph, 2 page) may be anchored at
    // the caret; else the user-level code that refuses it.
    virtual uint32_t CheckAnchorAtCaret(int32_t type) = 0;
    // Places the caret at the page point in the text of the box with the key (the anchor box a
    // frame tracker found): false when the caret cannot go there.
    [[nodiscard]] virtual bool PlaceCaretInBox(int32_t page, const CALayoutPoint& point, const CALayoutKey& box) = 0;
    // Anchors the frame at the caret by the anchor type and lays the text out again: true when
    // the anchor went in.
    [[nodiscard]] virtual bool AnchorAtCaret(int32_t frame, int32_t type) = 0;
    // Marks the frame on its page in the frame function mode, the mode entered when needed:
    // with toggle a selected frame leaves the selection and another joins it, without it the
    // frame is selected alone. false when the frame is not laid out.
    [[nodiscard]] virtual bool MarkFrameOnPage(int32_t frame, bool toggle) = 0;
};

}  // namespace vlk
