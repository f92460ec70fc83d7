#pragma once
// The stacking order of frames: the selected frames (or one frame) brought to the front, sent to
// the back, moved one step past the nearest frame that overlaps them, or put in front of or
// behind the text. Character-anchored frames stand in their line and keep their place. Making
// the object opens one undo step of the document; the order and layer changes are journaled.
// Each frame changed takes its new place in its page's lists and is drawn again.

#include <cstdint>
#include <vector>

namespace vlk {

class CFrameController;

class CFrameOrderEdit {
public:
    explicit CFrameOrderEdit(CFrameController& controller);

    // The selected frames to the top, keeping their order among themselves.
    void BringToFront();
    // The selected frames to the bottom, keeping their order among themselves.
    void SendToBack();
    // The selected frames past the nearest frame above the topmost of them that overlaps it,
    // keeping their order among themselves; nothing when there is none.
    void BringForward();
    // The selected frames past the nearest frame below the bottommost of them that overlaps it,
    // keeping their order among themselves; nothing when there is none.
    void SendBackward();
    // The selected frames behind the text come in front of it, and the other way round.
    void BringInFrontOfText();
    void SendBehindText();

    // The same for one frame; forward and backward exchange its place with the nearest frame
    // above or below that overlaps it.
    void BringFrameToFront(int32_t frame);
    void SendFrameToBack(int32_t frame);
    void BringFrameForward(int32_t frame);
    void SendFrameBackward(int32_t frame);
    void BringFrameInFrontOfText(int32_t frame);
    void SendFrameBehindText(int32_t frame);

private:
    // The selected frames that may move, sorted by their stacking positions.
    std::vector<int32_t> MovableSelection(bool descending) const;
    bool IsMovable(int32_t frame) const;
    // The frames' places made anew and the selection's marks drawn again.
    void Settle(const std::vector<int32_t>& frames);
    // Every frame of the selection (or the one frame) to a layer.
    void ToLayer(const std::vector<int32_t>& frames, bool front);
    // The frames (the first one nearest the neighbour) moved to the place of the nearest
    // overlapping frame above or below the first of them.
    void StepPast(const std::vector<int32_t>& frames, bool upward);
    // One movable frame exchanges its place with the nearest overlapping frame above or below it.
    void SwapPast(int32_t frame, bool upward);

    CFrameController& controller_;
};

}  // namespace vlk
