#pragma once
// Frames for the frame table tests: a frame of any kind, chainable or not, that records what
// its virtual operations were asked.

#include <cstdint>
#include <vector>

#include "control/frames/doc_frame.h"

namespace vlk::test {

class TestFrame : public CDocFrame {
public:
    explicit TestFrame(int16_t kind = kFigure, bool chainable = true) {
        SetKind(kind);
        SetChainable(chainable);
    }

    // The line rectangles that ClipToShape was given.
    int32_t ClipToShape(FrameRect& rect, const FrameRect& clip) const override {
        clips.push_back(clip);
        return CDocFrame::ClipToShape(rect, clip);
    }

    mutable std::vector<FrameRect> clips;
};

// A frame with the given size at the given offsets, not yet in a table.
inline std::unique_ptr<TestFrame> MakeFrame(int16_t kind, FrameRect rect, bool chainable = true) {
    auto frame = std::make_unique<TestFrame>(kind, chainable);
    frame->SetRect(rect);
    return frame;
}

}  // namespace vlk::test
