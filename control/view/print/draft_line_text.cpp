/*
 * Draws single lines of the draft column and fills the background behind them. The text and the
 * ruled lines take the same path: a placed line is stood on the line index at the caller's point,
 * a keisen line context is made from it, and the drawing of the page views does the rest. The text
 * drawer uses a placed line of its own that ends with the call, while the ruled-line drawer works
 * through the caller's, because rows goes on using it afterwards.
 */
#include "control/view/print/draft_line_text.h"

#include <algorithm>

#include "control/layout/line_records.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/view/canvas/prn_canvas.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/deco_line_builder.h"
#include "control/view/decorations/keisen_line_context.h"
#include "control/view/decorations/line_decorator.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/decorations/view_keisen.h"
#include "control/view/paint/paint_settings.h"
#include "control/view/panes/view_settings.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/units/view_draw_context.h"

namespace vlk {

namespace {

// Load flags of a line's items: for a printer canvas, and for the print screen type.
constexpr int32_t kItemsForPrinter = 512;
constexpr int32_t kItemsForPrintScreen = 1024;

}  // namespace

void FillDraftBackground(const CDraftBlockCanvas& draw, const plat::gfx::Rect& clip) {
    if (draw.canvas == nullptr || draw.settings == nullptr || (draw.settings->Image().markFlags & kMarkBackground) == 0) {
        return;
    }
    static_cast<void>(draw.canvas->FillRectColour(clip, draw.settings->GetBackgroundColorForType(kTargetCurrent), 0, false, false));
}

int32_t DrawDraftLineText(CALayoutManager& manager, const CDraftBlockCanvas& draw, int16_t areaId, int32_t n,
                          CALayoutPoint at, const plat::gfx::Rect& clip, int32_t vertical) {
    if (draw.canvas == nullptr || draw.settings == nullptr) return INT32_MIN;
    CViewSettings& settings = *draw.settings;
    if ((settings.Current().lineFlags & kLineText) == 0) return INT32_MIN;
    CALayoutPlacedLine line(manager, areaId);
    if (line.StandOnLine(n, at, vertical) == 0) return INT32_MIN;

    int32_t loadFlags = 0;
    // The two flags are independent: one follows the run-time type of the canvas, the other the
    // screen type of the view. A printer canvas in a print-type view loads with 512 | 1024 = 1536.
    if (dynamic_cast<CPrnCanvas*>(draw.canvas) != nullptr) loadFlags |= kItemsForPrinter;
    if (settings.GetScreenType() == kScreenPrint) loadFlags |= kItemsForPrintScreen;
    CALineItemArray* items = line.LoadLineItems(loadFlags);
    // A line whose items hold no text answers the same INT32_MIN as a failure, so a caller cannot
    // tell the two apart.
    if (items == nullptr || items->TextItemCount <= 0) return INT32_MIN;
    CDecoLine decoLine;
    BuildDecoLine(*items, decoLine);
    const CKeisenLineContext lineContext = CKeisenLineContext::ForLine(line);
    const CALayoutLine& record = *line.Record();
    // Two opposite corners of the line's box, in the line's own coordinates, go through the
    // placement. The box takes in the space before the line: Y 100, SpaceBefore 50 and Height 400
    // put the far corner at 550.
    const CALayoutPoint from = line.TransformPoint(0, record.Y);
    const CALayoutPoint to = line.TransformPoint(record.UsedWidth, record.Y + record.SpaceBefore + record.Height);
    // The placement may turn the box round, so the corners are put in order here. From (900, 100)
    // and to (400, 2100) give left 400, top 100, right 900, bottom 2100.
    const plat::gfx::Rect lineRect{std::min(from.X, to.X), std::min(from.Y, to.Y), std::max(from.X, to.X),
                                   std::max(from.Y, to.Y)};
    // The context only points at line, decoLine and lineContext, which are locals of this call, so
    // it must not be kept beyond DrawLine.
    CLineDrawContext context;
    context.control = draw.control;
    context.canvas = draw.canvas;
    context.layout = &line;
    context.items = items;
    context.lineRect = lineRect;
    context.settings = &settings;
    context.charColour = settings.GetCharColor(kTargetCurrent);
    context.line = &decoLine;
    context.lineContext = &lineContext;
    context.vertical = lineContext.IsVertical(0);
    context.clipRect = clip;
    // Copied from charColour, which therefore has to be set first.
    context.defaultColour = context.charColour;
    CLineDecorator::DrawLine(context, true, true, false, nullptr);
    // This edge comes from the line's used width and is not cut to clip, so it can lie to the
    // right of the clip rectangle.
    return lineRect.right;
}

void DrawDraftLineRules(CALayoutPlacedLine& line, const CDraftBlockCanvas& draw, int32_t n, CALayoutPoint at,
                        const plat::gfx::Rect& clip, int32_t vertical, CStageDecorations& rows) {
    if (draw.canvas == nullptr || draw.settings == nullptr) return;
    if ((draw.settings->Current().lineFlags & kLineRuledLines) == 0) return;
    // The order matters: LineHasCells asks about the line that StandOnLine has just moved to.
    if (line.StandOnLine(n, at, vertical) == 0 || line.LineHasCells() == 0) return;
    // The row's points are the line's box coordinates, which the placed line turns into the
    // canvas's as it does for the text.
    CKeisenLineContext lineContext = CKeisenLineContext::ForLine(line);
    // The context is a local copy, so marking it as draft affects this drawing alone. It has to be
    // done before Draw reads it.
    lineContext.kind = CKeisenLineContext::Interface::kDraft;
    const CanvasClipScope clipped(*draw.canvas, clip, kClipContext);
    CAViewKeisen rules(draw.control, draw.canvas, &line, draw.settings, &rows);
    static_cast<void>(rules.Draw(lineContext, n));  // drawing reports nothing
}

}  // namespace vlk
