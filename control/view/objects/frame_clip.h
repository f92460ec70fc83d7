#pragma once
// The clip of a frame's contents to the frame's shape: the frame table draws a wrapping frame's
// outline, as the ruled-line library gives it, into a path on the canvas, and the path's region
// cuts the canvas's clip region while the contents draw.

#include <cstdint>
#include <optional>
#include <span>

#include "control/frames/frame_outline_graphics.h"
#include "platform/gfx/region.h"

namespace vlk {

class CDocFrameTable;
class CRirCanvas;

// The outline's path on a canvas, closed into a region of the canvas's device.
class CCanvasOutlinePath final : public IFrameOutlineGraphics {
public:
    explicit CCanvasOutlinePath(CRirCanvas& canvas) : canvas_(canvas) {}
    plat::ModuleWord CanvasWord() const override;
    [[nodiscard]] bool BeginPath() override;
    void Rectangle(const plat::gfx::Rect& rect) override;
    void Polygon(std::span<const plat::gfx::Point> points) override;
    void Ellipse(const plat::gfx::Rect& rect) override;
    void EndPath() override;
    // The region the path closed into (device pixels); nullopt before EndPath or when the path
    // covered nothing.
    const std::optional<plat::gfx::Region>& Region() const { return region_; }

private:
    CRirCanvas& canvas_;
    std::optional<plat::gfx::Region> region_;
};

// While it lives, the canvas's clip region is the frame's shape, intersected with the clip
// region in force; the former clip region comes back at its end. Nothing changes for a frame
// that needs no clipping (no wrap outline, no shape from the library), nor while a device
// context is attached to the canvas.
class FrameClipScope {
public:
    FrameClipScope(CRirCanvas& canvas, const CDocFrameTable& table, int32_t frameIndex, const plat::gfx::Rect& unitRect);
    ~FrameClipScope();
    FrameClipScope(const FrameClipScope&) = delete;
    FrameClipScope& operator=(const FrameClipScope&) = delete;
    bool IsSet() const { return set_; }

private:
    CRirCanvas& canvas_;
    std::optional<plat::gfx::Region> former_;
    bool set_ = false;
};

}  // namespace vlk
