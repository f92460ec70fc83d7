// The wrap queries of the frame table: outline, wrap kind, the free part beside a wrap region
// and the request to draw an outline.

#include "control/core/runtime/runtime_library_entries.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_outline_graphics.h"
#include "control/styles/frame_text_format.h"

namespace vlk {
namespace {

// The drawing request the ruled-line library reads: the canvas, the request kind and size, and
// the rectangle to draw within; the library answers with the shape after them.
struct FrameOutlineDrawRequest {
    static constexpr int32_t kDrawOutline = 2;
    static constexpr int32_t kRequestSize = 20;

    plat::ModuleWord canvas = 0;
    int32_t kind = kDrawOutline;
    int32_t size = kRequestSize;
    FrameRect rect;
    FrameOutlineShape shape;
};

plat::gfx::Rect RectBetween(plat::gfx::Point a, plat::gfx::Point b) { return plat::gfx::Rect{a.x, a.y, b.x, b.y}.Normalised(); }

// Draws the library's shape into an open path; false for a shape that is none or does not hold
// together (a count outside what the shape holds, fewer than three polygon points).
bool DrawShape(IFrameOutlineGraphics& graphics, const FrameOutlineShape& shape) {
    const bool corners = shape.count == 2;
    switch (shape.kind) {
        case FrameOutlineShape::kRectangle:
            if (!corners) return false;
            graphics.Rectangle(RectBetween(shape.points[0], shape.points[1]));
            return true;
        case FrameOutlineShape::kPolygon:
            if (shape.count < 3 || shape.count > FrameOutlineShape::kMaxPoints) return false;
            graphics.Polygon(std::span(shape.points, static_cast<size_t>(shape.count)));
            return true;
        case FrameOutlineShape::kEllipse:
            if (!corners) return false;
            graphics.Ellipse(RectBetween(shape.points[0], shape.points[1]));
            return true;
        default:
            return false;
    }
}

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

int32_t CDocFrameTable::DrawFrameOutline(int32_t index, IFrameOutlineGraphics& graphics, const FrameRect& rect) const {
    const CDocFrame* frame = IsValidIndex(index) ? GetFrame(index) : nullptr;
    FrameOutlineInfo outline;
    if (frame == nullptr || frame->GetWrapKind() == 0 || frame->GetOutline(outline) == 0) return 0;
    FrameOutlineDrawRequest request;
    request.canvas = graphics.CanvasWord();
    request.rect = rect;
    // Without the library the request is dropped and the shape stays none.
    if (rtlib::DspWkKzr(&request) == 0 || request.shape.kind == FrameOutlineShape::kNone) return 0;
    if (!graphics.BeginPath()) return 0;
    const bool drawn = DrawShape(graphics, request.shape);
    graphics.EndPath();
    return drawn ? index : 0;
}

}  // namespace vlk
