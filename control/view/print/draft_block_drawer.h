#pragma once
// The block drawer of the draft view: the lines of one text area flowed into a target
// rectangle, line after line, each taking a slot of its draft height plus a spacing. The
// print composition flows each stretch of the draft column into its page body with it.
//
// It walks the draft column over the source band, skips what the flow skips (continuation
// lines, lines of hidden paragraphs, lines not below the last placed one), records for every
// placed line where its slot ends on the target and where the line ends in the source, and,
// when it has somewhere to draw, draws the text of each placed line whose slot meets the paint
// rectangle with the line drawing of the page views, and a table row's ruled lines with theirs.
// Boxes and ruled-line objects of the flowed lines are not drawn yet.

#include <cstdint>
#include <vector>

#include "control/layout/pages/layout_keys.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutManager;
class CRirCanvas;
class CALayoutPlacedLine;
class CStageDecorations;
class CViewSettings;
class CVireonControl;

// Where a block drawer draws: the canvas, the settings read (their current block's text switch
// and character colour) and where the target's (0, 0) lies on the canvas (logical units).
struct CDraftBlockCanvas {
    CVireonControl* control = nullptr;
    CRirCanvas* canvas = nullptr;
    CViewSettings* settings = nullptr;
    plat::gfx::Point corner;
};

class CDraftBlockDrawer {
public:
    // draw: where the placed lines' text goes; null places the lines and draws nothing.
    explicit CDraftBlockDrawer(CALayoutManager& manager, const CDraftBlockCanvas* draw = nullptr)
        : manager_(manager), draw_(draw) {}

    // Flows the lines of the source band (draft coordinates) into the target, starting at the
    // target's top (its left in vertical writing): the running position advances by each
    // line's draft height plus spacing. The flow runs along y, or along x in vertical writing,
    // where flow position f lies at x = target.Right - f (right to left). `rect` is the paint
    // rectangle in the flow's frame: its top and bottom are the flow range, its left and right
    // the range across (x, or y in vertical writing). A line whose slot meets its flow range
    // (touching counts) is drawn. The position arrays start with (running
    // position, top of the first line) and get (slot end, line bottom) for every placed line.
    // Returns the number of lines whose slot meets the paint rectangle.
    int32_t PaintBlock(const CALayoutRect& rect, const CALayoutRect& source, int32_t vertical,
                       const CALayoutRect& target, int32_t spacing, int32_t footnoteSide);

    // Target and source positions of the placed lines, pairwise (first pair = start of block).
    const std::vector<int32_t>& TargetPositions() const { return targetPositions_; }
    const std::vector<int32_t>& SourcePositions() const { return sourcePositions_; }

private:
    // Draws the text of line n of the area, and its ruled lines when it is a table row's (what
    // joins the row below waits in rows, drawn through rulesLine), in its slot starting at `slot`
    // on the flow axis.
    void DrawText(int16_t areaId, int32_t n, int64_t slot, const CALayoutRect& rect, const CALayoutRect& target,
                  int32_t vertical, CALayoutPlacedLine& rulesLine, CStageDecorations& rows);

    CALayoutManager& manager_;
    const CDraftBlockCanvas* draw_;
    std::vector<int32_t> targetPositions_;
    std::vector<int32_t> sourcePositions_;
};

}  // namespace vlk
