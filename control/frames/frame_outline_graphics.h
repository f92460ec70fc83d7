#pragma once
// What a frame's wrap outline is drawn through: the graphics interface's path bracket and the
// three shapes the ruled-line library answers with. Display implements it over its canvas; the
// frame table only asks the library for the shape and draws what it answers.

#include <cstdint>
#include <span>

#include "platform/gfx/geometry.h"
#include "platform/modules/module_table.h"

namespace vlk {

// The shape the ruled-line library answers an outline drawing request with.
struct FrameOutlineShape {
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kRectangle = 1;  // points[0] and points[1] are opposite corners
    static constexpr int32_t kPolygon = 2;    // points[0 .. count) in order
    static constexpr int32_t kEllipse = 3;    // the ellipse inside the rectangle of points[0], points[1]
    static constexpr int32_t kMaxPoints = 104;

    int32_t kind = kNone;
    int32_t count = 0;
    plat::gfx::Point points[kMaxPoints] = {};
};

class IFrameOutlineGraphics {
public:
    // The canvas word the library's request names.
    virtual plat::ModuleWord CanvasWord() const = 0;
    // Opens a path on the canvas; false when the canvas takes none (nothing is drawn then).
    [[nodiscard]] virtual bool BeginPath() = 0;
    virtual void Rectangle(const plat::gfx::Rect& rect) = 0;
    virtual void Polygon(std::span<const plat::gfx::Point> points) = 0;
    virtual void Ellipse(const plat::gfx::Rect& rect) = 0;
    // Closes the path BeginPath opened.
    virtual void EndPath() = 0;

protected:
    ~IFrameOutlineGraphics() = default;
};

}  // namespace vlk
