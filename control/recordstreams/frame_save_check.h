#pragma once
// Which frames of the document a save in the record streams keeps, and which frames the format
// cannot keep at all. Every frame gets a state: -1 left out of the pass (no such frame, or a
// figure under format code 3 or 8), 0 to be written. A frame that the format cannot keep stops
// the save before any stream is written, with its code (-163 ... -169, -202).

#include <cstdint>
#include <functional>
#include <vector>

namespace vlk {

class CDocFrameTable;

namespace frame_state {
inline constexpr int16_t kLeftOut = -1;
inline constexpr int16_t kToWrite = 0;
}  // namespace frame_state

// The page layout's object of a frame, as far as the check needs it: the layout kind of the
// object's child and, for a child of kind 4, what that child holds.
struct FrameLayoutObject {
    enum class Inner { kNone, kMissing, kPresent };
    int32_t childKind = 0;
    Inner inner = Inner::kNone;  // the child's own child
    int32_t innerKind = 0;       // its layout kind when present
};

// Finds the layout object of a frame: 1 with it, -202 when the frame has none, -1 when its
// child is missing, or another failure.
using FrameLayoutLookup = std::function<int32_t(int32_t frameIndex, FrameLayoutObject& out)>;

// Fills states (one per slot of the table) and answers 1, -7, or the first frame's refusal.
[[nodiscard]] int32_t CheckFramesForSave(const CDocFrameTable& frames, int32_t formatCode,
                                         const FrameLayoutLookup& layout, std::vector<int16_t>& states);

}  // namespace vlk
