// The frame controller's services on the frame selection: the kind and size of what is
// selected, its bounds, and the zoom conversions of an embedded object's frame (see
// frame_controller.h).

#include <algorithm>
#include <cstdint>

#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/util/saturate.h"

namespace vlk {

void CFrameController::RefreshSelection() { selection_.Refresh(View()); }

// A frame of -1 stands for the selected frame, and only when exactly one is selected: none or
// several give kNoKind.
int32_t CFrameController::GetSelectionKind(int32_t frame) const {
    if (frame == -1) {
        if (selection_.GetCount() != 1) return kNoKind;
        frame = selection_.GetFrameId(0);
    }
    const uint16_t kind = frames_.GetFrameKind(frame);
    return kind;
}

// The first selected frame alone decides whether the rule for embedded objects applies. Corner
// handles 8 to 11 keep the proportions in either mode, edge handles 4 to 7 only in the sub mode:
// handle 5 gives false without it and true with it, handle 8 gives true both ways.
bool CFrameController::KeepsProportionsForHandle(int32_t handle, bool operationSubMode) const {
    if (selection_.GetCount() == 0 || frames_.GetFrameKind(selection_.GetFrameId(0)) != CDocFrame::kEmbeddedObject) {
        return false;
    }
    constexpr int32_t kFirstEdge = 4;
    constexpr int32_t kFirstCorner = 8;
    constexpr int32_t kLastCorner = 11;
    return (handle >= kFirstCorner && handle <= kLastCorner) ||
           (operationSubMode && handle >= kFirstEdge && handle < kFirstCorner);
}

// Measures the first selected frame. Both sizes keep kUnplacedExtent when there is no such frame
// or the layout has no rectangle for it.
void CFrameController::GetFrameSize(int32_t& width, int32_t& height) const {
    width = kUnplacedExtent;
    height = kUnplacedExtent;
    const int32_t frame = selection_.GetFrameId(0);
    CALayoutRect rect;
    if (frame < 0 || layout_.GetFrameRect(frame, rect) == 0) return;
    const CDocFrame* object = frames_.GetFrame(frame);
    const uint16_t kind = frames_.GetFrameKind(frame);
    // These kinds take their size from the frame itself plus the text margin on both sides, not
    // from the laid out rectangle: a width of 3000 with a margin of 100 gives 3200. The sum is
    // made in 64 bits and then clamped.
    if (object != nullptr && (kind == CDocFrame::kLayoutBox || kind == CDocFrame::kMergeField)) {
        const int64_t margins = 2 * static_cast<int64_t>(object->GetTextMargin());
        width = plat::SaturateInt32(object->GetWidth() + margins);
        height = plat::SaturateInt32(object->GetHeight() + margins);
        return;
    }
    width = plat::SaturateInt32(int64_t{rect.Right} - rect.Left);
    height = plat::SaturateInt32(int64_t{rect.Bottom} - rect.Top);
}

// One selected frame without a rectangle fails the whole call, and bounds may by then hold the
// union of the frames before it, so it counts only when the result is 1. An empty selection gives
// 0.
int CFrameController::GetSelectionBounds(CALayoutRect& bounds) const {
    bool first = true;
    for (const int32_t frame : selection_.Ids()) {
        CALayoutRect rect;
        if (layout_.GetFrameRect(frame, rect) == 0) return 0;
        // The first rectangle replaces whatever the caller left in bounds, which would otherwise
        // widen the union.
        if (first) {
            bounds = rect;
            first = false;
            continue;
        }
        bounds.Left = std::min(bounds.Left, rect.Left);
        bounds.Top = std::min(bounds.Top, rect.Top);
        bounds.Right = std::max(bounds.Right, rect.Right);
        bounds.Bottom = std::max(bounds.Bottom, rect.Bottom);
    }
    return first ? 0 : 1;
}

// False unless the frame is an embedded object that has an item. The six values are filled in by
// position, so their order must match the fields of ZoomExtents.
bool CFrameController::GetZoomExtents(int32_t frame, ZoomExtents& out) const {
    const auto* object = dynamic_cast<const CEmbedDocFrame*>(frames_.GetFrameOfKind(frame, CDocFrame::kEmbeddedObject));
    const CVadFrameInfo* item = object != nullptr ? object->GetOleItem(false) : nullptr;
    if (item == nullptr) return false;
    const plat::gfx::Size natural = item->GetNaturalExtent();
    const plat::gfx::Size saved = item->GetSavedExtent();
    out = ZoomExtents{object->GetWidth(), object->GetHeight(), natural.width, natural.height, saved.width, saved.height};
    return true;
}

// The zoom is a percentage and the frame's present width is scaled by natural over saved extent.
// With zoomX 50, width 2000, natural 3000 and saved 1500 this is 300000000 / 150000 = 2000.
int CFrameController::ZoomToSize(int32_t frame, int32_t zoomX, int32_t zoomY, int32_t& width, int32_t& height) const {
    ZoomExtents e;
    if (!GetZoomExtents(frame, e)) return 0;
    width = plat::DivideOrZero(int64_t{zoomX} * e.width * e.naturalX, int64_t{e.savedX} * 100);
    height = plat::DivideOrZero(int64_t{zoomY} * e.height * e.naturalY, int64_t{e.savedY} * 100);
    return 1;
}

// The inverse of ZoomToSize, so both formulas must change together. With the same extents, a width
// of 2000 gives 300000000 / 6000000 = 50.
int CFrameController::SizeToZoom(int32_t frame, int32_t width, int32_t height, int32_t& zoomX, int32_t& zoomY) const {
    ZoomExtents e;
    if (!GetZoomExtents(frame, e)) return 0;
    zoomX = plat::DivideOrZero(int64_t{e.savedX} * width * 100, int64_t{e.width} * e.naturalX);
    zoomY = plat::DivideOrZero(int64_t{e.savedY} * height * 100, int64_t{e.height} * e.naturalY);
    return 1;
}

}  // namespace vlk
