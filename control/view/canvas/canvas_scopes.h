#pragma once
// Scope guards for the canvas's paired pushes (clip, mode, pen, brush) and its coordinates:
// whatever a painter pushes is popped when the painter's step ends, an exception included. A
// push that failed pops nothing.

#include <cstdint>

#include "control/view/canvas/rir_canvas.h"

namespace vlk {

class CanvasClipScope {
public:
    CanvasClipScope(CRirCanvas& canvas, const plat::gfx::Rect& rect, int32_t kind)
        : canvas_(canvas), kind_(kind),
          set_(canvas.SetClipRectLogical(rect, plat::gfx::ClipMode::kIntersect, false, kind) != 0) {}
    ~CanvasClipScope() {
        if (set_) static_cast<void>(canvas_.PopClip(kind_));  // nothing to report from a destructor
    }
    CanvasClipScope(const CanvasClipScope&) = delete;
    CanvasClipScope& operator=(const CanvasClipScope&) = delete;
    bool IsSet() const { return set_; }

private:
    CRirCanvas& canvas_;
    int32_t kind_;
    bool set_;
};

class CanvasModeScope {
public:
    CanvasModeScope(CRirCanvas& canvas, const CRirMode& mode, bool forced)
        : canvas_(canvas), forced_(forced), set_(canvas.PushMode(mode, forced) != 0) {}
    ~CanvasModeScope() {
        if (set_) static_cast<void>(canvas_.PopMode(forced_));
    }
    CanvasModeScope(const CanvasModeScope&) = delete;
    CanvasModeScope& operator=(const CanvasModeScope&) = delete;

private:
    CRirCanvas& canvas_;
    bool forced_;
    bool set_;
};

class CanvasPenScope {
public:
    CanvasPenScope(CRirCanvas& canvas, const CRirPen& pen)
        : canvas_(canvas), set_(canvas.SelectPen(pen, false) != 0) {}
    ~CanvasPenScope() {
        if (set_) static_cast<void>(canvas_.PopPen(false));
    }
    CanvasPenScope(const CanvasPenScope&) = delete;
    CanvasPenScope& operator=(const CanvasPenScope&) = delete;
    bool IsSet() const { return set_; }

private:
    CRirCanvas& canvas_;
    bool set_;
};

class CanvasBrushScope {
public:
    CanvasBrushScope(CRirCanvas& canvas, const CRirBrush& brush)
        : canvas_(canvas), set_(canvas.SelectBrush(brush, false) != 0) {}
    ~CanvasBrushScope() {
        if (set_) static_cast<void>(canvas_.PopBrush(false));
    }
    CanvasBrushScope(const CanvasBrushScope&) = delete;
    CanvasBrushScope& operator=(const CanvasBrushScope&) = delete;

private:
    CRirCanvas& canvas_;
    bool set_;
};

// The canvas in plain device pixels (origin 0, pixel mapping, scale 1000) while it lives;
// what it held is put back.
class CanvasPixelScope {
public:
    explicit CanvasPixelScope(CRirCanvas& canvas) : canvas_(canvas) {
        saved_ = canvas.GetOrigin(origin_) != 0 && canvas.GetMappingDescriptor(mapping_) != 0 &&
                 canvas.GetScale(scaleX_, scaleY_) != 0;
        ready_ = saved_ && canvas.SetMapping(kMappingPixel) != 0 && canvas.SetScale(1000, 1000) != 0 &&
                 canvas.SetOrigin(0, 0, true) != 0;
    }
    ~CanvasPixelScope() {
        if (!saved_) return;
        static_cast<void>(canvas_.SetMappingDescriptor(mapping_));  // the values were the canvas's own
        static_cast<void>(canvas_.SetScale(scaleX_, scaleY_));
        static_cast<void>(canvas_.SetOrigin(origin_.x, origin_.y, true));
    }
    CanvasPixelScope(const CanvasPixelScope&) = delete;
    CanvasPixelScope& operator=(const CanvasPixelScope&) = delete;
    bool IsReady() const { return ready_; }

private:
    CRirCanvas& canvas_;
    plat::gfx::Point origin_;
    plat::gfx::MappingDescriptor mapping_;
    int32_t scaleX_ = 1000;
    int32_t scaleY_ = 1000;
    bool saved_ = false;
    bool ready_ = false;
};

}  // namespace vlk
