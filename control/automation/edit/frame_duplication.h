#pragma once
// Copies of the selected frames within their own document: a duplicate, or a copy dragged with
// Control held. The frames travel through a transfer document as their copy to the clipboard
// writes it (the clipboard is left alone) and come back in with their anchors beside the first
// frame's anchor; copy k then stands k steps away from the frames it copies. All copies are one
// undo step. One frame can also be copied to a place in another box.

#include <cstdint>
#include <vector>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CEditPublic;

struct CFrameCopySteps {
    int32_t count = 1;  // the copies to make
    int32_t dx = 0;     // one step (layout units)
    int32_t dy = 0;
    bool withBoxText = true;  // a layout box's copy takes its text; otherwise it starts empty
};

namespace frame_copy_code {
// The copies do not fit: a copy would leave its page, or far too many were asked for.
inline constexpr int32_t kCopiesDoNotFit = 0x01011400;
// The copy could not be carried out; nothing changed.
inline constexpr int32_t kFailed = 0x0101000A;
}  // namespace frame_copy_code

// The most copies one duplicate makes.
inline constexpr int32_t kMaxFrameCopies = 1000;

// The frame command rules for a duplicate of the selected frames (command 29: no
// character-anchored frame, the copy rule): 0, or the code that refuses it (kFailed without a
// frame controller).
[[nodiscard]] int32_t CheckDuplicateRules(CEditPublic& root);

// Makes the copies of the selected frames: 0, or with the document as it was the code that
// refuses them: the frame command rules' (command 29: no character-anchored frame, the copy
// rule), kCopiesDoNotFit, or kFailed. `copies` (when given) receives the new frames that stand
// in the text, copy by copy in the order of the frames they copy.
[[nodiscard]] int32_t DuplicateSelectedFrames(CEditPublic& root, const CFrameCopySteps& steps,
                                              std::vector<int32_t>* copies = nullptr);

// Copies one frame, whatever is selected, into the box of the key on the page with its top left
// corner at (left, top) on that page, as one undo step, its anchor in the box's text where that
// point meets it. The copy's index, or -1 with the document as it was (the frame or the box not
// laid out, or the copy not carried out).
[[nodiscard]] int32_t CopyFrameIntoBox(CEditPublic& root, int32_t frame, const CALayoutKey& box, int32_t page,
                                       int32_t left, int32_t top);

}  // namespace vlk
