#pragma once
// What the drawing primitives need of the window they draw on (a sheet window): its canvas and
// its client rectangle. Sheets implement it.

#include <optional>

#include "platform/gfx/geometry.h"

namespace vlk {

class CRirCanvas;

class IDrawTarget {
public:
    virtual ~IDrawTarget() = default;
    // Null while the window has no canvas.
    virtual CRirCanvas* Canvas() = 0;
    // The client rectangle in the canvas's device pixels; nothing while the window has none.
    virtual std::optional<plat::gfx::Rect> ClientRect() const = 0;
};

}  // namespace vlk
