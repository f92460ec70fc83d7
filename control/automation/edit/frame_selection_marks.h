#pragma once
// The marks of the frame selection on the sheets: each marked frame's outline with its eight
// handles, and the anchor mark of the current frame, kept in one feedback mark of the control's
// list while frames are marked.

#include <cstdint>
#include <span>

namespace vlk {

class CAFrameTracker;
class CVireonControl;

class CFrameSelectionMarks {
public:
    explicit CFrameSelectionMarks(CVireonControl& control) : control_(control) {}
    // Hides the marks and gives the mark back to the list.
    ~CFrameSelectionMarks();
    CFrameSelectionMarks(const CFrameSelectionMarks&) = delete;
    CFrameSelectionMarks& operator=(const CFrameSelectionMarks&) = delete;

    // Shows the frames where they are laid out now (a frame not laid out is left out), with the
    // anchor mark of the current one, in place of what was shown; no frames drop the mark.
    void ShowFrames(std::span<const int32_t> frames, int32_t current);
    void Drop();

private:
    CVireonControl& control_;
    CAFrameTracker* mark_ = nullptr;
};

}  // namespace vlk
