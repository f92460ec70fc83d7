/*
 * Places draft lines one after another in a target and draws those that reach the paint rectangle.
 * PaintBlock walks the source band once and gives each accepted line a slot at a running position,
 * so a line's place depends on the lines accepted before it, not on gaps in the source. Slots in
 * range go to DrawText, which turns flow positions into canvas coordinates. The position arrays
 * are rebuilt on each call, and ruled lines still waiting when the walk ends are flushed last.
 */
#include "control/view/print/draft_block_drawer.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "control/layout/pages/layout_draft_interface.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/decorations/stage_decorations.h"
#include "control/view/print/draft_line_text.h"
#include "control/view/print/draft_separators.h"
#include "platform/util/saturate.h"

namespace vlk {

int32_t CDraftBlockDrawer::PaintBlock(const CALayoutRect& rect, const CALayoutRect& source, int32_t vertical,
                                      const CALayoutRect& target, int32_t spacing, int32_t footnoteSide) {
    targetPositions_.clear();
    sourcePositions_.clear();
    // Both stay empty without a canvas, so lines can be placed without drawing; otherwise the
    // modes hold until the function returns, the final Flush included.
    std::optional<CanvasModeScope> mode;
    std::optional<CanvasModeScope> forcedMode;
    if (draw_ != nullptr && draw_->canvas != nullptr) {
        const CRirMode copy{plat::gfx::kRopCopy, 1, 0, plat::gfx::kWhite};
        mode.emplace(*draw_->canvas, copy, false);
        forcedMode.emplace(*draw_->canvas, copy, true);
    }
    int64_t running = vertical != 0 ? target.Left : target.Top;
    int64_t lastBottom = INT64_MIN;
    int32_t drawn = 0;
    const int16_t areaId = static_cast<int16_t>(footnoteSide != 0 ? 1 : 0);
    // What a table row leaves for the row below it (its lower lines) waits in rows, drawn through
    // the one line interface that stands on each row in turn.
    CALayoutPlacedLine rulesLine(manager_, areaId);
    CStageDecorations rows;
    CALayoutDraftInterface walk(manager_, {source, areaId});
    const CViewSettings* settings = draw_ != nullptr ? draw_->settings : nullptr;
    for (int more = walk.First(); more != 0; more = walk.Next()) {
        if (walk.IsContinuation() != 0 || walk.AtEnd() != 0) continue;
        if (settings != nullptr ? IsDraftHiddenParagraph(walk.LineFlags(), *settings) : walk.IsHiddenParagraph()) continue;
        const int64_t top = walk.DraftY();
        const int64_t bottom = top + walk.DraftLineHeight();
        // A line must reach below the last placed one: after a bottom of 500, another line ending
        // at 500 gets no slot and no position pair.
        if (bottom <= lastBottom) continue;
        const int64_t slot = int64_t{walk.DraftLineHeight()} + spacing;
        // Both ends are inclusive: with rect.Top 1000, a slot from 700 with height 250 and spacing
        // 50 ends at 1000 and is drawn. Lines outside the range still advance the running
        // position.
        if (running <= rect.Bottom && running + slot >= rect.Top) {
            ++drawn;
            DrawText(areaId, walk.LineIndex(), running, rect, target, vertical, rulesLine, rows);
        }
        // N placed lines give N + 1 pairs, and no lines give none. Two adjoining lines of height
        // 400 from source 2000, with spacing 100 and target start 0, give targets 0, 500, 1000 and
        // sources 2000, 2400, 2800.
        if (targetPositions_.empty()) {
            targetPositions_.push_back(plat::SaturateInt32(running));
            sourcePositions_.push_back(plat::SaturateInt32(top));
        }
        running += slot;
        targetPositions_.push_back(plat::SaturateInt32(running));
        sourcePositions_.push_back(plat::SaturateInt32(bottom));
        lastBottom = bottom;
    }
    if (draw_ != nullptr && draw_->canvas != nullptr && draw_->settings != nullptr) rows.Flush(*draw_->canvas, *draw_->settings);
    return drawn;
}

void CDraftBlockDrawer::DrawText(int16_t areaId, int32_t n, int64_t slot, const CALayoutRect& rect,
                                 const CALayoutRect& target, int32_t vertical, CALayoutPlacedLine& rulesLine,
                                 CStageDecorations& rows) {
    if (draw_ == nullptr || draw_->canvas == nullptr || draw_->settings == nullptr) return;
    // The line's start lands on the slot's start: along y, or in vertical writing along x from
    // the target's right edge leftwards.
    const plat::gfx::Point corner = draw_->corner;
    CALayoutPoint at;
    plat::gfx::Rect clip;
    if (vertical != 0) {
        at = {plat::SaturateInt32(int64_t{corner.x} + target.Right - slot), plat::SaturateInt32(int64_t{corner.y} + target.Top)};
        // Mirroring swaps the flow ends, so rect.Bottom gives the left edge: with corner.x 0,
        // target.Right 10000 and a flow range of 1000 to 3000, the clip spans x 7000 to 9000.
        clip = {plat::SaturateInt32(int64_t{corner.x} + target.Right - rect.Bottom), plat::SaturateInt32(int64_t{corner.y} + rect.Left),
                plat::SaturateInt32(int64_t{corner.x} + target.Right - rect.Top), plat::SaturateInt32(int64_t{corner.y} + rect.Right)};
    } else {
        at = {plat::SaturateInt32(int64_t{corner.x} + target.Left), plat::SaturateInt32(int64_t{corner.y} + slot - target.Top)};
        clip = {plat::SaturateInt32(int64_t{corner.x} + rect.Left), plat::SaturateInt32(int64_t{corner.y} + rect.Top - target.Top),
                plat::SaturateInt32(int64_t{corner.x} + rect.Right), plat::SaturateInt32(int64_t{corner.y} + rect.Bottom - target.Top)};
    }
    static_cast<void>(DrawDraftLineText(manager_, *draw_, areaId, n, at, clip, vertical));
    DrawDraftLineRules(rulesLine, *draw_, n, at, clip, vertical, rows);
}

}  // namespace vlk
