/*
 * Decides how frames near a line can be expressed in stored text. Each box is given a side,
 * ClassifyFrames collects at most one box per side or gives up with complex, and the two line
 * helpers turn tops and heights into whole-line counts. Nothing is kept between calls.
 */
#include "control/recordstreams/stored_frame_lines.h"

#include "control/frames/doc_frame.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int16_t kFrameAlignLeft = 0;
constexpr int16_t kFrameAlignCentre = 1;
constexpr int16_t kFrameAlignRight = 2;

}  // namespace

FrameSide SideOfFrame(const FrameLineBox& box) {
    if (box.hAlign == kFrameAlignCentre && box.textAlign == CDocFrame::kWrapNone) {
        return FrameSide::kCentre;
    }
    if (box.textAlign == CDocFrame::kWrapAfter && (!box.embedded || (box.hOffset == 0 && box.hAlign == kFrameAlignLeft))) {
        return FrameSide::kLeft;
    }
    if (box.textAlign == CDocFrame::kWrapBefore && (!box.embedded || (box.hOffset == 0 && box.hAlign == kFrameAlignRight))) {
        return FrameSide::kRight;
    }
    return FrameSide::kOther;
}

// The result points into boxes, so the span's storage must outlive it. Sides met before an early
// complex return stay filled, so test complex first.
FramesBeforeLine ClassifyFrames(std::span<const FrameLineBox> boxes) {
    FramesBeforeLine frames;
    for (const FrameLineBox& box : boxes) {
        const FrameLineBox** slot = nullptr;
        switch (SideOfFrame(box)) {
            case FrameSide::kCentre:
                slot = &frames.centre;
                break;
            case FrameSide::kLeft:
                slot = &frames.left;
                break;
            case FrameSide::kRight:
                slot = &frames.right;
                break;
            case FrameSide::kOther:
                frames.complex = true;
                return frames;
        }
        if (*slot != nullptr) {
            frames.complex = true;
            return frames;
        }
        *slot = &box;
    }
    if (frames.centre != nullptr && (frames.left != nullptr || frames.right != nullptr)) {
        frames.complex = true;
    }
    if (frames.left != nullptr && frames.right != nullptr) {
        const int64_t rightLeft = frames.right->left;
        const int64_t leftRight = int64_t{frames.left->left} + frames.left->width;
        // Overlap alone is allowed: left 0 to 100 with right 80 to 130 passes, but a left frame
        // ending at 130 or beyond is complex.
        if (frames.left->left >= rightLeft || leftRight >= int64_t{rightLeft} + frames.right->width) {
            frames.complex = true;
        }
    }
    return frames;
}

int32_t BlankLinesAbove(int32_t lineTop, int32_t pitch, int32_t highestTop) {
    if (pitch <= 0) {
        return 0;
    }
    // A part line counts as a whole one: top 100, pitch 20 and highest top 45 give 74 / 20 = 3.
    const int32_t lines = plat::DivideOrZero(int64_t{lineTop} + pitch - highestTop - 1, pitch);
    return lines < 1 ? 0 : lines;
}

int32_t LinesOfHeight(int32_t height, int32_t pitch) {
    return pitch <= 0 || height <= 0 ? 0 : plat::DivideOrZero(int64_t{height} + pitch - 1, pitch);
}

}  // namespace vlk
