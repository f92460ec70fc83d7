/*
 * Draws manuscript paper, either as separate cell rectangles or as ruled columns or rows inside a
 * frame. Each DrawInRect cuts the text body to whole cells, intersects it with the update
 * rectangle and hands the result to DrawGrid with an origin; DrawMain turns the positions of a
 * CGridIteration into shapes. DrawInRect must run first, because it stores the line start, and for
 * the framed form the frame and paper rectangles, that the drawing methods read later.
 */
#include "control/view/grid/manuscript_painters.h"

#include <algorithm>
#include <vector>

#include "control/view/canvas/canvas_scopes.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/grid/grid_line_painters.h"

namespace vlk {

namespace {

// One device pixel in logical units, at least 1 each way; 1 by 1 when the canvas cannot say.
plat::gfx::Size DevicePixel(CRirCanvas& canvas) {
    plat::gfx::Size pixel;
    if (canvas.DeviceToLogicalSize({1, 1}, pixel) == 0) return {1, 1};
    // The mapping may give negative extents, hence the absolute values. The minimum of 1 keeps the
    // insets and margins built from this size from vanishing.
    return {std::max(std::abs(pixel.width), 1), std::max(std::abs(pixel.height), 1)};
}

// The length cut down to whole pitches; unchanged for a pitch below 1.
int64_t WholePitches(int64_t length, int32_t pitch) { return pitch < 1 ? length : length / pitch * pitch; }

constexpr CRirBrush kHollowBrush{plat::gfx::kWhite, true};

}  // namespace

// ---- manuscript cells ----

CManuscriptPainter::CManuscriptPainter(const CGridSettings& grid, const CGridTextArea& area)
    : CGridPainter(grid, area),
      cellX_(metrics_.cellX),
      cellY_(metrics_.cellY),
      pitchX_(area.vertical ? area.linePitch : area.charPitch),
      pitchY_(area.vertical ? area.charPitch : area.linePitch),
      usedWidth_(area.usedWidth),
      restWidth_(area.restWidth) {}

// The shift grows with the distance from the line start. With lineStart_ 1000, usedWidth_ 8000 and
// restWidth_ 400, a column at 5000 moves by 4000 * 400 / 8000 = 200 to 5200. The test on
// usedWidth_ also keeps the division from a zero divisor.
int64_t CManuscriptPainter::Spread(int64_t x) const {
    if (metrics_.vertical || usedWidth_ < 1) return x;
    return x + (x - lineStart_) * restWidth_ / usedWidth_;
}

// Vertical writing keeps the right edge and moves the left one, while horizontal writing keeps the
// top and moves the bottom. A body 1000 high with pitch 300 and a pixel of 10 ends at top + 900 -
// 10 = top + 890.
plat::gfx::Rect CManuscriptPainter::WholeCells(CRirCanvas& canvas, const plat::gfx::Rect& bodyRect) const {
    const plat::gfx::Size pixel = DevicePixel(canvas);
    plat::gfx::Rect area = bodyRect;
    if (metrics_.vertical) {
        area.left = GridCoordinate(int64_t{bodyRect.right} - WholePitches(bodyRect.Width(), pitchX_) + pixel.width);
    } else {
        area.bottom = GridCoordinate(int64_t{bodyRect.top} + WholePitches(bodyRect.Height(), pitchY_) - pixel.height);
    }
    return area;
}

void CManuscriptPainter::DrawInRect(CRirCanvas& canvas, const plat::gfx::Rect& paperRect,
                                    const plat::gfx::Rect& bodyRect, const plat::gfx::Rect& updateRect) {
    // Spread measures from this value, so it has to be set before DrawGrid.
    lineStart_ = bodyRect.left;
    const plat::gfx::Rect rect = WholeCells(canvas, bodyRect).Intersect(updateRect);
    if (rect.IsEmpty()) return;
    plat::gfx::Point origin = OriginOf(paperRect, bodyRect);
    // DrawMain draws a cell rightwards from its position, so the origin moves right by the gap
    // between cells. With step 500, cell 400 and origin 10000, it becomes 10100, and the position
    // one step to the left, 9600, gives a cell that ends exactly at 10000.
    if (metrics_.vertical) origin.x = GridCoordinate(int64_t{origin.x} + metrics_.stepX - cellX_);
    DrawGrid(canvas, rect, origin);
}

void CManuscriptPainter::DrawMain(CRirCanvas& canvas, const CGridIteration& at) {
    // The cells go to the canvas in one call, so that a screen paints their outlines at once.
    std::vector<plat::gfx::Rect> cells;
    ForEachGridPosition(at.x0, at.x1, at.stepX, 1, [&](int64_t column, bool) {
        const int64_t x = Spread(column);
        ForEachGridPosition(at.y0, at.y1, at.stepY, 1, [&](int64_t y, bool) {
            // Only the left edge is spread; the width stays cellX_, so the spare room widens the
            // gaps and not the cells.
            cells.push_back({GridCoordinate(x), GridCoordinate(y), GridCoordinate(x + cellX_), GridCoordinate(y + cellY_)});
        });
    });
    const CanvasPenScope pen(canvas, GridPen(0));
    static_cast<void>(canvas.DrawRectangleOutlines(cells, false));  // nothing to report from a paint
}

// ---- framed manuscript ----

CFramedManuscriptPainter::CFramedManuscriptPainter(const CGridSettings& grid, const CGridTextArea& area,
                                                   const CGridPageFrame& page)
    : CManuscriptPainter(grid, area), page_(page), previousCellX_(cellX_), previousCellY_(cellY_) {
    // The cells become squares of the smaller step: steps of 500 and 400 give 400 by 400. The
    // initializer list has already saved the base class's sizes, which DrawInRect needs to
    // recentre the area.
    cellX_ = cellY_ = std::min(metrics_.stepX, metrics_.stepY);
}

void CFramedManuscriptPainter::DrawInRect(CRirCanvas& canvas, const plat::gfx::Rect& paperRect,
                                          const plat::gfx::Rect& bodyRect, const plat::gfx::Rect& updateRect) {
    lineStart_ = bodyRect.left;
    paper_ = paperRect;
    const plat::gfx::Size pixel = DevicePixel(canvas);
    plat::gfx::Rect area = WholeCells(canvas, bodyRect);
    if (metrics_.vertical) {
        // The last row boundary above the text body's bottom.
        area.bottom = GridCoordinate(int64_t{bodyRect.top} + WholePitches(bodyRect.Height(), metrics_.stepY));
    }
    // Half the size difference keeps the resized cells centred on the old ones: going from 300 to
    // 400 moves the area by -50.
    area = area.Moved((int64_t{previousCellX_} - cellX_) / 2, (int64_t{previousCellY_} - cellY_) / 2);
    // The update rectangle grows by a cell and two pixels on both sides across the lines, so that
    // a column or row whose position lies just outside it, but which reaches into it, still
    // counts.
    plat::gfx::Rect update = updateRect;
    if (metrics_.vertical) {
        area.left = GridCoordinate(int64_t{area.left} - 2 * pixel.width);
        update.left = GridCoordinate(int64_t{update.left} - cellX_ - 2 * pixel.width);
        update.right = GridCoordinate(int64_t{update.right} + cellX_ + 2 * pixel.width);
    } else {
        area.right = GridCoordinate(int64_t{area.right} + 2 * pixel.width);
        update.top = GridCoordinate(int64_t{update.top} - cellY_ - 2 * pixel.height);
        update.bottom = GridCoordinate(int64_t{update.bottom} + cellY_ + 2 * pixel.height);
    }
    plat::gfx::Point origin = OriginOf(paperRect, bodyRect);
    if (metrics_.vertical) {
        // The origin follows the moved area instead of the text body. With a right edge of 10000,
        // step 500 and cell 400, a column at the origin spans 9500 to 9900 and leaves a gap of 100
        // before the frame.
        origin.x = GridCoordinate(int64_t{area.right} - metrics_.stepX);
        // The narrower margin decides: with 3000 free on the left and 2000 on the right, the
        // binding side is the left.
        bindingOnLeft_ = int64_t{paperRect.right} - bodyRect.right < int64_t{bodyRect.left} - paperRect.left;
    } else {
        // Raises the top by the gap between rows, 100 for step 500 and cell 400.
        area.top = GridCoordinate(int64_t{area.top} + cellY_ - metrics_.stepY);
    }
    // Stored before the cut to the update rectangle, because DrawMain rules its long lines from
    // edge to edge of the frame and DrawFrame outlines all of it.
    frame_ = area;
    const plat::gfx::Rect rect = area.Intersect(update);
    if (rect.IsEmpty()) return;
    DrawGrid(canvas, rect, origin);
}

void CFramedManuscriptPainter::DrawMain(CRirCanvas& canvas, const CGridIteration& at) {
    {
        // The inner block ends the grid pen's scope before DrawFrame selects its own pens.
        const CanvasPenScope pen(canvas, GridPen(0));
        const auto line = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
            static_cast<void>(canvas.DrawLine(GridCoordinate(x0), GridCoordinate(y0), GridCoordinate(x1),
                                              GridCoordinate(y1), false));
        };
        if (metrics_.vertical) {
            // Each column: its two sides and the cell dividers inside it.
            ForEachGridPosition(at.x0, at.x1, at.stepX, 1, [&](int64_t x, bool) {
                line(x, frame_.top, x, frame_.bottom);
                line(x + cellX_, frame_.top, x + cellX_, frame_.bottom);
                ForEachGridPosition(at.y0, at.y1, at.stepY, 1, [&](int64_t y, bool) { line(x, y, x + cellX_, y); });
            });
        } else {
            // Each row: its top and bottom lines and the cell dividers, spread over the line.
            ForEachGridPosition(at.y0, at.y1, at.stepY, 1, [&](int64_t y, bool) {
                line(frame_.left, y, frame_.right, y);
                line(frame_.left, y + cellY_, frame_.right, y + cellY_);
                ForEachGridPosition(at.x0, at.x1, at.stepX, 1, [&](int64_t column, bool) {
                    const int64_t x = Spread(column);
                    // The dividers alone are spread; the row lines above already reach both frame
                    // edges.
                    line(x, y, x, y + cellY_);
                });
            });
        }
    }
    DrawFrame(canvas);
}

void CFramedManuscriptPainter::DrawFrame(CRirCanvas& canvas) {
    // One step of room around the frame, held to the paper, lets the marks below reach outside the
    // frame but never beyond the sheet.
    const plat::gfx::Rect room =
        plat::gfx::Rect{GridCoordinate(int64_t{frame_.left} - metrics_.stepX), GridCoordinate(int64_t{frame_.top} - metrics_.stepY),
                        GridCoordinate(int64_t{frame_.right} + metrics_.stepX),
                        GridCoordinate(int64_t{frame_.bottom} + metrics_.stepY)}
            .Intersect(paper_);
    if (room.IsEmpty()) return;
    const CanvasClipScope clip(canvas, room, ClipKind());
    {
        const CanvasPenScope pen(canvas, page_.framePen);
        const CanvasBrushScope brush(canvas, kHollowBrush);
        static_cast<void>(canvas.DrawRectangle(frame_, false));
    }
    if (!metrics_.vertical || page_.paperPageCount < 2) return;
    // The side towards the binding in the grid's pen, with a mark outward at each end.
    const int32_t side = bindingOnLeft_ ? frame_.left : frame_.right;
    // The marks run one step away from the frame: a left side at 2000 with step 500 gives marks
    // from 2000 to 1500.
    const int32_t outward = GridCoordinate(bindingOnLeft_ ? int64_t{side} - metrics_.stepX : int64_t{side} + metrics_.stepX);
    {
        // This has to follow the rectangle, which has just drawn the same side in the frame pen.
        const CanvasPenScope pen(canvas, GridPen(0));
        static_cast<void>(canvas.DrawLine(side, frame_.top, side, frame_.bottom, false));
    }
    const CanvasPenScope pen(canvas, page_.framePen);
    static_cast<void>(canvas.DrawLine(side, frame_.top, outward, frame_.top, false));
    static_cast<void>(canvas.DrawLine(side, frame_.bottom, outward, frame_.bottom, false));
}

}  // namespace vlk
