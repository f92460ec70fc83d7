#pragma once
// The grid painters of lines (pattern 0), crosses (pattern 1) and points (pattern 2).

#include "control/view/grid/grid_painter.h"

namespace vlk {

// Solid lines along every main grid line, of the width the style code gives; dotted lines at
// the minor positions of an axis whose division is above 1.
class CGridLinePainter final : public CGridPainter {
public:
    CGridLinePainter(const CGridSettings& grid, const CGridTextArea& area) : CGridPainter(grid, area) {}

    // Style codes 0 to 4 give the widths 0, 10, 20, 75 and 150; any other code is the width,
    // held within 0 and kWidestGridLine (a damaged document's code paints no page over).
    static constexpr int32_t kWidestGridLine = 500;
    static int32_t LineWidthOf(int32_t lineStyle);

protected:
    void DrawMain(CRirCanvas& canvas, const CGridIteration& at) override;
    void DrawMinor(CRirCanvas& canvas, const CGridIteration& at) override;
};

// Dots where minor rows meet main columns and where main rows meet minor columns.
class CGridDotsPainter : public CGridPainter {
protected:
    using CGridPainter::CGridPainter;
    void DrawMinor(CRirCanvas& canvas, const CGridIteration& at) override;
};

// A cross at every grid intersection: strokes from a device pixels before to a + 1 after it.
class CGridCrossPainter final : public CGridDotsPainter {
public:
    CGridCrossPainter(const CGridSettings& grid, const CGridTextArea& area) : CGridDotsPainter(grid, area) {}

    // Style codes 0 to 4 give 1, 2, 3, 5 and 7 device pixels; any other code 0.
    static int32_t ArmPixelsOf(int32_t lineStyle);

protected:
    void DrawMain(CRirCanvas& canvas, const CGridIteration& at) override;
};

// A dot at every grid intersection.
class CGridPointPainter final : public CGridDotsPainter {
public:
    CGridPointPainter(const CGridSettings& grid, const CGridTextArea& area) : CGridDotsPainter(grid, area) {}

protected:
    void DrawMain(CRirCanvas& canvas, const CGridIteration& at) override;
};

// A grid position held within 32 bits for the canvas.
int32_t GridCoordinate(int64_t position);

}  // namespace vlk
