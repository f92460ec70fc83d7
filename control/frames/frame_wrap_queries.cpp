// The wrap queries of the frame table: outline, wrap kind, the free part beside a wrap region
// and the request to draw an outline.

#include "control/core/runtime/runtime_library_entries.h"
#include "control/frames/doc_frame_table.h"
#include "control/styles/frame_text_format.h"

namespace vlk {
namespace {

// The drawing request the ruled-line library reads: the canvas, the request kind and size, and
// the rectangle to draw within.
struct FrameOutlineDrawRequest {
    static constexpr int32_t kDrawOutline = 2;
    static constexpr int32_t kRequestSize = 20;

    plat::ModuleWord canvas = 0;
    int32_t kind = kDrawOutline;
    int32_t size = kRequestSize;
    FrameRect rect;
};

// The inner margins of a frame's box (top, bottom, left, right); zeros for frames without one.
struct BoxInnerMargins {
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;
};

BoxInnerMargins InnerMarginsOf(CDocFrame& frame) {
    const CFrameTextFormat* box = frame.GetBoxRecord();
    if (box == nullptr) return {};
    return {box->FrameValues[0], box->FrameValues[1], box->FrameValues[2], box->FrameValues[3]};
}

}  // namespace

int32_t CDocFrameTable::GetFrameOutline(int32_t index, FrameOutlineInfo& out) const {
    const CDocFrame* frame = IsValidIndex(index) ? GetFrame(index) : nullptr;
    return frame != nullptr ? frame->GetOutline(out) : 0;
}

int32_t CDocFrameTable::GetFrameWrapKind(int32_t index) const {
    const CDocFrame* frame = IsValidIndex(index) ? GetFrame(index) : nullptr;
    return frame != nullptr ? frame->GetWrapKind() : 0;
}

int32_t CDocFrameTable::GetWrapRect(int32_t index, int32_t side, FrameRect& out, const FrameRect& rect) const {
    CDocFrame* frame = IsValidIndex(index) ? GetFrame(index) : nullptr;
    if (frame == nullptr) return 0;
    const BoxInnerMargins margins = InnerMarginsOf(*frame);
    FrameRect free;
    if (side != 0) {
        if (frame->GetFreeRect(free, ShiftFrameRect(rect, margins.left, margins.top), side) == 0) return 0;
        out = ShiftFrameRect(free, -margins.left, -margins.top);
        return 1;
    }
    const int32_t height = frame->GetHeight();
    const FrameRect turned = ShiftFrameRect(RotateIntoFrame(rect, height), margins.right, margins.top);
    if (frame->GetFreeRect(free, turned, side) == 0) return 0;
    out = RotateOutOfFrame(ShiftFrameRect(free, -margins.right, -margins.top), height);
    return 1;
}

int32_t CDocFrameTable::DrawFrameOutline(int32_t index, plat::ModuleWord canvas, const FrameRect& rect) const {
    const CDocFrame* frame = IsValidIndex(index) ? GetFrame(index) : nullptr;
    FrameOutlineInfo outline;
    if (frame == nullptr || frame->GetWrapKind() == 0 || frame->GetOutline(outline) == 0) return 0;
    FrameOutlineDrawRequest request;
    request.canvas = canvas;
    request.rect = rect;
    static_cast<void>(rtlib::DspWkKzr(&request));  // prepares the outline; the drawing is display's
    return 0;  // no graphics interface accepts the canvas
}

}  // namespace vlk
