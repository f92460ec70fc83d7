/*
 * Decides what a draft line adds to a paint band and draws the rules between lines. The separator
 * drawer reads the walk's current line, picks either the page-divide rule or the between-line
 * rules, and hands each to one helper that drops a rule lying outside the band. Positions stay in
 * draft coordinates until that helper adds the canvas corner.
 */
#include "control/view/print/draft_separators.h"

#include "control/layout/line_records.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/view/canvas/canvas_scopes.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/view_settings.h"
#include "control/view/print/draft_block_drawer.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The page-divide line's colour (red).
constexpr plat::gfx::Colour kPageDivideColour = 0x0000FF;

// A thin solid rule across the band at draft y `y`, when the band holds it.
void DrawRule(const CDraftBlockCanvas& draw, const CALayoutRect& band, int64_t y, plat::gfx::Colour colour) {
    // Both edges count as inside, so a line ending exactly at the band's top still gets its lower
    // rule.
    if (y < band.Top || y > band.Bottom) return;
    CRirCanvas& canvas = *draw.canvas;
    const CanvasPenScope pen(canvas, CRirPen{0, 1, colour, false});
    if (!pen.IsSet()) return;
    const int32_t at = plat::SaturateInt32(y + draw.corner.y);
    static_cast<void>(canvas.DrawLine(plat::SaturateInt32(int64_t{band.Left} + draw.corner.x), at,
                                      plat::SaturateInt32(int64_t{band.Right} + draw.corner.x), at, false));  // drawing reports nothing
}

}  // namespace

uint32_t DraftLineVisibility(int32_t top, int32_t height, const CALayoutRect& band) {
    const int64_t bottom = int64_t{top} + height;
    // With a band from 1000 to 2000, a line at 600 that is 400 high ends at 1000 and gives
    // separators only, while one 300 high gives nothing. A line starting at 2000 gives every part,
    // one starting at 2001 none.
    if (bottom > band.Top && top <= band.Bottom) return draft_line_part::kAll;
    return bottom == band.Top ? draft_line_part::kSeparators : 0;
}

bool IsDraftHiddenParagraph(uint32_t lineFlags, const CViewSettings& settings) {
    if ((lineFlags & line_flag::kDraftHidden) != 0) return true;
    return (lineFlags & line_flag::kCommentParagraph) != 0 && (settings.Current().markFlags & kMarkCommentLine) == 0;
}

void DrawDraftSeparators(const CDraftBlockCanvas& draw, const CALayoutDraftInterface& walk, const CALayoutRect& band) {
    if (draw.canvas == nullptr || draw.settings == nullptr || walk.AtEnd() != 0) return;
    const CViewSettings& settings = *draw.settings;
    const int64_t bottom = int64_t{walk.DraftY()} + walk.DraftLineHeight();
    // Tested before the hidden-paragraph check, so a page end shows even on a hidden line. The
    // return keeps the between-line rule from being drawn over the red one.
    if ((settings.Draft().draftFlags & kDraftPageDivideLine) != 0 && walk.IsPageEndLine()) {
        DrawRule(draw, band, bottom, kPageDivideColour);
        return;
    }
    if ((settings.Current().lineFlags & kLineBetweenLine) == 0 || IsDraftHiddenParagraph(walk.LineFlags(), settings)) return;
    const plat::gfx::Colour colour = settings.Current().betweenLineColor;
    // The first line has no line above it whose lower rule could serve as its upper edge.
    if (walk.LineIndex() == 0) DrawRule(draw, band, walk.DraftY(), colour);
    DrawRule(draw, band, bottom, colour);
}

}  // namespace vlk
