#pragma once
// What the caret keeps between placements: the frames it entered and left (their frames are
// redrawn once the placement is shown), the size of the pane caret it made last, the class of
// text area it stands in and its movement-rule bits.

#include <cstdint>

#include "control/layout/pages/layout_point.h"

namespace vlk {

// Bits of the movement rule word.
namespace caret_rule {
inline constexpr uint16_t kSamePitch = 0x01;     // the same double pitch and advance on the way
inline constexpr uint16_t kNoHiddenLines = 0x02; // lines not shown in the page view are not crossed
inline constexpr uint16_t kKeepLine = 0x04;      // the target stays on the caret's line
inline constexpr uint16_t kKeepItem = 0x08;      // the target stays on the caret's item
inline constexpr uint16_t kShownOnly = 0x10;     // only shown lines are crossed
inline constexpr uint16_t kStayOnPage = 0x20;         // a point stays on the caret's page
inline constexpr uint16_t kNoNoteBoxes = 0x1000;      // boxes of kinds 3 and 17 refuse the caret
inline constexpr uint16_t kNoKind4Boxes = 0x2000;     // boxes of kind 4 refuse the caret
inline constexpr uint16_t kNoPageBoundBoxes = 0x4000; // boxes in a page-bound container refuse it
}  // namespace caret_rule

// The frames the caret entered and left since the last placement was shown.
class CFrameChangeRecord {
public:
    static constexpr int32_t kNothing = 0;
    static constexpr int32_t kEntered = 1;
    static constexpr int32_t kLeft = 2;
    static constexpr int32_t kChanged = 3;  // from one frame to another

    // The caret left the area it stood in.
    void NoteLeft() {
        if (current_ >= 0 && state_ != kChanged) state_ = kLeft;
    }
    // The caret entered the frame.
    void NoteEntered(int32_t frame) {
        if (state_ == kLeft && current_ == frame) {
            state_ = kNothing;
        } else if (current_ >= 0 && current_ != frame && (state_ == kLeft || state_ == kChanged)) {
            previous_ = current_;
            state_ = kChanged;
        } else {
            state_ = kEntered;
        }
        current_ = frame;
    }
    // Hands the frames to redraw to fn (the current one, and the previous one after a change)
    // and returns to nothing to do; a frame that was left is forgotten.
    template <class Fn>
    void Flush(Fn&& redraw) {
        if (state_ == kEntered || state_ == kLeft || state_ == kChanged) redraw(current_);
        if (state_ == kChanged && previous_ >= 0) redraw(previous_);
        if (state_ == kLeft) current_ = -1;
        previous_ = -1;
        state_ = kNothing;
    }
    int32_t GetState() const { return state_; }
    int32_t GetCurrent() const { return current_; }

private:
    int32_t state_ = kNothing;
    int32_t current_ = -1;
    int32_t previous_ = -1;
};

struct CCaretPlacementState {
    CFrameChangeRecord FrameChange;
    CALayoutPoint LastSize{0, 0};  // width and height of the pane caret made last
    int32_t AreaClass = 0;         // the pane caret's area word
};

}  // namespace vlk
