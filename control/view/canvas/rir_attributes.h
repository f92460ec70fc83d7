#pragma once
// The attribute objects a canvas selects and pushes: drawing mode, pen and brush descriptions,
// and the text state of a text object as the canvases use it.

#include <array>
#include <cstdint>

#include "platform/gfx/colour.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/gfx/raster_op.h"

namespace vlk {

// A drawing mode: raster operation (0xCC copy, 0x66 exclusive or, 0x88 and, 0xEE or, 0xFF
// white), transparent background, a third mode value and the background colour.
struct CRirMode {
    uint8_t rasterOp = plat::gfx::kRopCopy;
    int32_t backgroundTransparent = 1;  // 1 transparent, 0 opaque
    int32_t thirdValue = 0;
    plat::gfx::Colour background = 0xFFFFFF;
    friend bool operator==(const CRirMode&, const CRirMode&) = default;
};

// A pen: style 1 dot, 2 dash, 3 dash-dot, 4 dash-dot-dot, anything else solid; a hollow pen
// draws no outline. Width in logical units (0 is one pixel).
struct CRirPen {
    int32_t style = 0;
    int32_t width = 0;
    plat::gfx::Colour colour = 0;
    bool hollow = false;
};

// A brush: a colour with its kind (16 solid; 0 to 5 hatches: horizontal, vertical, rising,
// falling, cross, diagonal cross; 6 to 15 dot screens from light to dense; another kind fills
// nothing), or hollow (fills nothing).
struct CRirBrush {
    plat::gfx::Colour colour = 0xFFFFFF;
    bool hollow = false;
    int32_t kind = plat::gfx::kBrushSolid;
};

// The printer text state of a text object: three 32-bit words and six blocks, applied part by
// part to a printer device.
struct CRirTextState {
    std::array<int32_t, 3> words{};
    std::array<uint8_t, 104> block4{};
    std::array<uint8_t, 32> block5{};
    std::array<uint8_t, 56> block6{};
    std::array<uint8_t, 8> block7{};
    std::array<uint8_t, 28> block8{};
    std::array<uint8_t, 28> block9{};
    friend bool operator==(const CRirTextState&, const CRirTextState&) = default;
};

// What a text object hands a canvas to select: the font it is drawn with and its printer state
// (the same font as a printer page keeps it, plat::gfx text_state.h).
struct CRirTextObject {
    plat::gfx::Font font;
    CRirTextState state;
    friend bool operator==(const CRirTextObject&, const CRirTextObject&) = default;
};

// The canvas's text attributes: text colour, background colour and the vertical flag.
struct CRirTextAttributes {
    plat::gfx::Colour textColour = 0;
    plat::gfx::Colour backColour = 0xFFFFFF;
    int32_t vertical = 0;
    friend bool operator==(const CRirTextAttributes&, const CRirTextAttributes&) = default;
};

// The graphics pen a pen description makes.
plat::gfx::Pen MakeGfxPen(const CRirPen& pen);
plat::gfx::Brush MakeGfxBrush(const CRirBrush& brush);

}  // namespace vlk
