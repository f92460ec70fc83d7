/*
 * Flows accepted draft lines one after another along a single axis and keeps the slot boundaries
 * for the getters. Each call empties both arrays first, so they describe only the latest block.
 * Positions run in 64 bits and are clamped when stored, so a long run does not wrap.
 */
#include "control/panes/draft/draft_block_drawer.h"

#include <cstdint>

#include "control/areas/area_geometry.h"
#include "control/layout/pages/layout_draft_interface.h"

namespace vlk {

int32_t CDraftBlockDrawer::PaintBlock(const CALayoutRect& rect, const CALayoutRect& source, int32_t vertical,
                                      const CALayoutRect& target, int32_t spacing, int32_t footnoteSide) {
    targetPositions_.clear();
    sourcePositions_.clear();
    const int32_t paintStart = vertical != 0 ? rect.Left : rect.Top;
    const int32_t paintEnd = vertical != 0 ? rect.Right : rect.Bottom;
    int64_t running = vertical != 0 ? target.Left : target.Top;
    int64_t lastBottom = INT64_MIN;
    int32_t drawn = 0;
    CALayoutDraftInterface walk(manager_, {source, static_cast<int16_t>(footnoteSide != 0 ? 1 : 0)});
    for (int more = walk.First(); more != 0; more = walk.Next()) {
        if (walk.IsContinuation() != 0 || walk.AtEnd() != 0 || walk.IsHiddenParagraph()) continue;
        const int64_t top = walk.DraftY();
        const int64_t bottom = top + walk.DraftLineHeight();
        // With a last bottom of 500, a line from 300 to 500 is skipped, while one from 450 to 650
        // is placed at its full height.
        if (bottom <= lastBottom) continue;
        const int64_t slot = int64_t{walk.DraftLineHeight()} + spacing;
        if (running <= paintEnd && running + slot >= paintStart) ++drawn;
        // The opening pair waits for an accepted line: a band without one leaves both arrays
        // empty, and n lines give n + 1 pairs.
        if (targetPositions_.empty()) {
            targetPositions_.push_back(ClampToInt32(running));
            sourcePositions_.push_back(ClampToInt32(top));
        }
        running += slot;
        targetPositions_.push_back(ClampToInt32(running));
        sourcePositions_.push_back(ClampToInt32(bottom));
        lastBottom = bottom;
    }
    return drawn;
}

}  // namespace vlk
