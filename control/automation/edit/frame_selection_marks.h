#pragma once
// The marks of the frame selection on the sheets: each marked frame's outline with its eight
// handles, and the anchor mark of the current frame, kept in one feedback mark of the control's
// list while frames are marked.

#include <cstdint>
#include <span>
#include <vector>

#include "control/frameobjects/frame_operation.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CAFrameTracker;
class CVireonControl;
struct CFrameMarkRecord;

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
    // While an operation moves or resizes the frames, their outlines and handles follow the
    // rectangles it gives them, on the pages they stand on.
    void FollowOperation(std::span<const CFrameOperation::Item> items);
    // The handle of a shown frame at a point of a page: its bit, with the frame; 0 when the
    // point holds no handle.
    int32_t HandleAt(int32_t page, const CALayoutPoint& point, int32_t& frame) const;
    void Drop();

private:
    // A frame shown by the mark.
    struct ShownFrame {
        int32_t frame = -1;
        int32_t page = -1;
        CFrameMarkRecord* record = nullptr;
    };

    CVireonControl& control_;
    CAFrameTracker* mark_ = nullptr;
    std::vector<ShownFrame> shown_;
};

}  // namespace vlk
