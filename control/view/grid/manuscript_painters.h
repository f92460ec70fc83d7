#pragma once
// The manuscript grid painters: cells for writing one character each (pattern 3), and columns
// of such cells inside a frame (pattern 4). Only whole cells of the text body are drawn; in
// horizontal writing the columns are spread over the rest of the line the characters leave.

#include "control/view/grid/grid_painter.h"

namespace vlk {

class CManuscriptPainter : public CGridPainter {
public:
    CManuscriptPainter(const CGridSettings& grid, const CGridTextArea& area);

    void DrawInRect(CRirCanvas& canvas, const plat::gfx::Rect& paperRect, const plat::gfx::Rect& bodyRect,
                    const plat::gfx::Rect& updateRect) override;

protected:
    // A column position spread over the rest of the line (horizontal writing), else unchanged.
    int64_t Spread(int64_t x) const;
    // The text body cut to whole cells across the lines (its far edge one device pixel in).
    plat::gfx::Rect WholeCells(CRirCanvas& canvas, const plat::gfx::Rect& bodyRect) const;

    void DrawMain(CRirCanvas& canvas, const CGridIteration& at) override;
    void DrawMinor(CRirCanvas& /*canvas*/, const CGridIteration& /*at*/) override {}

    int32_t cellX_;
    int32_t cellY_;
    int32_t pitchX_;  // the text area's measures on the page's axes
    int32_t pitchY_;
    int32_t usedWidth_;
    int32_t restWidth_;
    int64_t lineStart_ = 0;  // where the lines start: the text body's left edge
};

class CFramedManuscriptPainter final : public CManuscriptPainter {
public:
    CFramedManuscriptPainter(const CGridSettings& grid, const CGridTextArea& area, const CGridPageFrame& page);

    void DrawInRect(CRirCanvas& canvas, const plat::gfx::Rect& paperRect, const plat::gfx::Rect& bodyRect,
                    const plat::gfx::Rect& updateRect) override;

protected:
    void DrawMain(CRirCanvas& canvas, const CGridIteration& at) override;

private:
    void DrawFrame(CRirCanvas& canvas);

    CGridPageFrame page_;
    int32_t previousCellX_;
    int32_t previousCellY_;
    plat::gfx::Rect frame_;   // the manuscript area
    plat::gfx::Rect paper_;
    bool bindingOnLeft_ = false;  // the text body lies nearer the paper's right edge
};

}  // namespace vlk
