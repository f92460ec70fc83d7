#pragma once
// The pen, the end knobs and the base of the objects that draw the lines of ruled-line objects
// (diagonals and connectors) and drawn lines.

#include <cstdint>

#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CRirCanvas;
class CRirExtPen;
class CViewSettings;

// The pen of a ruled-line object or a drawn line; copied by value.
struct CObjectLinePen {
    int32_t styleCode = 0;          // 0 to 15
    int32_t width = 0;              // layout units
    plat::gfx::Colour color = 0;
    plat::gfx::Colour backColor = 0;  // the pane background

    // A ruled-line object's pen: style 1 while markFlags bit 0x4000 of the current block is set,
    // else the object's style; the object's colour, or the character colour (target 2) when
    // that is 0; the item's line width; the background of the current screen type.
    static CObjectLinePen ForRuledObject(int32_t objectStyle, plat::gfx::Colour objectColour, int32_t lineWidth,
                                         const CViewSettings& settings);
    // A drawn line's pen: the item's style code in the character colour.
    static CObjectLinePen ForDrawnLine(int32_t styleCode, int32_t width, const CViewSettings& settings);

    // The canvas line style: {0, 1, 2, 3, 1, 2, 3, 7, 1, 2, 1, 2, 1, 2, 7, 3} over codes 0 to 15;
    // 0 (nothing) for a code outside the table.
    int32_t GetCanvasLineStyle() const;
    // Style 15 on any canvas but a printer canvas: the colour mixed with the background at 60;
    // else the colour.
    plat::gfx::Colour GetDrawColor(const CRirCanvas& canvas) const;
    // Style 15: width x 4 / 3; else the width.
    int32_t GetDrawWidth() const;
};

// The square marks at the ends of a ruled-line object.
struct CLineEndKnob {
    plat::gfx::Colour color = 0xFF00FF;
    int32_t width = 0;
    int32_t height = 0;
    // The rectangle (x - width/2, y - height/2, x + width/2, y + height/2) drawn with a pen of
    // style 0, width 0 and filled, both in the knob colour.
    void Draw(CRirCanvas& canvas, int32_t x, int32_t y) const;
};

class CObjectLineDrawer {
public:
    virtual ~CObjectLineDrawer() = default;

    // Under the copy mode {0xCC, transparent, 0, backColor}: the line (DrawLine) when withLine,
    // the knobs at (x1, y1) and (x2, y2) when withKnobs; the mode is restored.
    void Draw(CRirCanvas& canvas, bool withLine, bool withKnobs);
    // As Draw with the pen colour and the knob colour set to -1 (0xFFFFFFFF) for the duration.
    void DrawHidden(CRirCanvas& canvas, bool withLine, bool withKnobs);

    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    CObjectLinePen pen;
    CLineEndKnob knob;
    plat::gfx::Colour backColor = 0xFFFFFF;

protected:
    CObjectLineDrawer() = default;
    virtual void DrawLine(CRirCanvas& canvas) = 0;

    // The extended pen of the line pen itself: its style code, colour and width.
    CRirExtPen LinePen() const;
};

}  // namespace vlk
