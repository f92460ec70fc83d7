#pragma once
// The block drawer of the draft view: the lines of one text area flowed into a target
// rectangle, line after line, each taking a slot of its draft height plus a spacing. The
// print composition flows each stretch of the draft column into its page body with it.
//
// This start places the lines: it walks the draft column over the source band, skips what the
// flow skips (continuation lines, lines of hidden paragraphs, lines not below the last placed
// one) and records, for every placed line, where its slot ends on the target and where the line
// ends in the source. Drawing the text of the placed lines comes with the draft line drawing.

#include <cstdint>
#include <vector>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CALayoutManager;

class CDraftBlockDrawer {
public:
    explicit CDraftBlockDrawer(CALayoutManager& manager) : manager_(manager) {}

    // Flows the lines of the source band (draft coordinates) into the target, starting at the
    // target's top (its left in vertical writing): the running position advances by each
    // line's draft height plus spacing. `rect` is the paint rectangle on the target's flow
    // axis; a line whose slot meets it (touching counts) counts as drawn. The position arrays
    // start with (running position, top of the first line) and get (slot end, line bottom) for
    // every placed line. Returns the number of lines whose slot meets the paint rectangle.
    int32_t PaintBlock(const CALayoutRect& rect, const CALayoutRect& source, int32_t vertical,
                       const CALayoutRect& target, int32_t spacing, int32_t footnoteSide);

    // Target and source positions of the placed lines, pairwise (first pair = start of block).
    const std::vector<int32_t>& TargetPositions() const { return targetPositions_; }
    const std::vector<int32_t>& SourcePositions() const { return sourcePositions_; }

private:
    CALayoutManager& manager_;
    std::vector<int32_t> targetPositions_;
    std::vector<int32_t> sourcePositions_;
};

}  // namespace vlk
