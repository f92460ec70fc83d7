#include "control/view/objects/frame_clip.h"

#include "control/frames/doc_frame_table.h"
#include "control/view/canvas/rir_canvas.h"
#include "platform/gfx/device.h"

namespace vlk {

namespace gfx = plat::gfx;

plat::ModuleWord CCanvasOutlinePath::CanvasWord() const {
    return reinterpret_cast<plat::ModuleWord>(canvas_.GetDevice());
}

bool CCanvasOutlinePath::BeginPath() { return canvas_.BeginPath() != 0; }

// Forced: the path is the device's, also while a device context is attached.
void CCanvasOutlinePath::Rectangle(const gfx::Rect& rect) { static_cast<void>(canvas_.DrawRectangle(rect, true)); }

void CCanvasOutlinePath::Polygon(std::span<const gfx::Point> points) {
    static_cast<void>(canvas_.DrawPolygon(points, true));
}

void CCanvasOutlinePath::Ellipse(const gfx::Rect& rect) { static_cast<void>(canvas_.DrawEllipseRect(rect, true)); }

void CCanvasOutlinePath::EndPath() {
    gfx::ObjectHandle handle = 0;
    if (canvas_.EndPathToRegion(handle) == 0) return;
    gfx::Device* device = canvas_.GetDevice();
    if (const gfx::Region* made = device != nullptr ? device->FindRegion(handle) : nullptr) region_ = *made;
    static_cast<void>(canvas_.DeleteObjectHandle(handle, true));  // copied above
}

FrameClipScope::FrameClipScope(CRirCanvas& canvas, const CDocFrameTable& table, int32_t frameIndex,
                               const gfx::Rect& unitRect)
    : canvas_(canvas) {
    // The path and the clip are the canvas's own device's: while a device context is attached
    // the drawing goes there, and the frame is drawn unclipped.
    gfx::Device* device = canvas.GetDevice();
    if (device == nullptr || canvas.GetDC() != nullptr) return;
    CCanvasOutlinePath path(canvas);
    // The table answers the frame's index when it drew, which for frame 0 is 0 too: the region
    // the path closed into tells.
    static_cast<void>(
        table.DrawFrameOutline(frameIndex, path, {unitRect.left, unitRect.top, unitRect.right, unitRect.bottom}));
    if (!path.Region()) return;
    gfx::Region clip = *path.Region();
    if (const gfx::Region* current = device->ClipRegion()) {
        former_ = *current;
        if (!gfx::CombineRegions(*current, *path.Region(), gfx::RegionCombine::kAnd, clip)) return;
    }
    device->SelectClipRegion(&clip);
    set_ = true;
}

FrameClipScope::~FrameClipScope() {
    if (!set_) return;
    if (gfx::Device* device = canvas_.GetDevice()) device->SelectClipRegion(former_ ? &*former_ : nullptr);
}

}  // namespace vlk
