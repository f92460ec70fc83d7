#include "control/view/objects/frame_marks.h"

#include <algorithm>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/decorations/margin_painter.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr gfx::Colour kOverflowRed = 0x0000FF;
constexpr int32_t kCaretOutlinePixels = 3;
constexpr int32_t kCaretOutlineMinimum = 64;

// One straight line with a pen of the style and colour, width 0, popped again.
void DrawPenLine(CRirCanvas& canvas, int32_t style, int32_t width, gfx::Colour colour, gfx::Point from, gfx::Point to) {
    const CanvasPenScope pen(canvas, CRirPen{style, width, colour, false});
    if (!pen.IsSet()) return;
    // Drawing reports nothing a caller could act on.
    static_cast<void>(canvas.DrawLine(from.x, from.y, to.x, to.y, false));
}

// The mark along the side where the chain goes on: along the bottom edge ending at the right
// corner, or in vertical writing down the left edge ending at the bottom corner; `parts` of the
// side long.
void DrawEndMark(CRirCanvas& canvas, const CFrameMarkPlace& place, int32_t parts, int32_t style, gfx::Colour colour) {
    const gfx::Rect& r = place.rect;
    if (place.vertical) {
        const auto length = static_cast<int32_t>(r.Height() / parts);
        DrawPenLine(canvas, style, 0, colour, {r.left, r.bottom - length}, {r.left, r.bottom});
    } else {
        const auto length = static_cast<int32_t>(r.Width() / parts);
        DrawPenLine(canvas, style, 0, colour, {r.right - length, r.bottom}, {r.right, r.bottom});
    }
}

// The mark where the chain comes from: along the top edge from the left corner, or in vertical
// writing down the right edge from the top; a third of the side long.
void DrawStartMark(CRirCanvas& canvas, const CFrameMarkPlace& place, int32_t style, gfx::Colour colour) {
    const gfx::Rect& r = place.rect;
    if (place.vertical) {
        DrawPenLine(canvas, style, 0, colour, {r.right, r.top}, {r.right, r.top + static_cast<int32_t>(r.Height() / 3)});
    } else {
        DrawPenLine(canvas, style, 0, colour, {r.left, r.top}, {r.left + static_cast<int32_t>(r.Width() / 3), r.top});
    }
}

void DrawOutline(CRirCanvas& canvas, const CFrameDisplayRecord& record, const CFrameMarkPlace& place,
                 const CViewSettings& settings) {
    const gfx::Colour colour = settings.GetBackgroundColorForType(kTargetCurrent) == 0 ? gfx::kWhite : record.lineColor;
    const CanvasPenScope pen(canvas, CRirPen{FrameOutlineStyle(place.frameType, record), place.outlineWidth, colour, false});
    if (!pen.IsSet()) return;
    const gfx::Rect& r = place.rect;
    // Drawing reports nothing a caller could act on.
    static_cast<void>(canvas.MoveTo(r.left, r.top, false));
    static_cast<void>(canvas.LineTo(r.right, r.top, false));
    static_cast<void>(canvas.LineTo(r.right, r.bottom, false));
    static_cast<void>(canvas.LineTo(r.left, r.bottom, false));
    static_cast<void>(canvas.LineTo(r.left, r.top, false));
}

}  // namespace

int32_t FrameOutlineStyle(int16_t frameType, const CFrameDisplayRecord& record) {
    switch (frameType) {
        case 0: return 1;
        case 1: return 0;
        case 2: return 2;
        default: return record.lineKind;
    }
}

int32_t CaretFrameOutlineWidth(CRirCanvas& canvas) {
    gfx::Size logical;
    if (canvas.DeviceToLogicalSize({kCaretOutlinePixels, kCaretOutlinePixels}, logical) == 0) return kCaretOutlineMinimum;
    const int32_t even = logical.width + (logical.width & 1);
    return std::max(even, kCaretOutlineMinimum);
}

void DrawFrameOutlineAndMarks(CRirCanvas& canvas, const CFrameDisplayRecord& record, const CFrameMarkPlace& place,
                              const CViewSettings& settings) {
    const CanvasModeScope mode(canvas, CRirMode{gfx::kRopCopy, 1, 0, gfx::kWhite}, false);
    if (!place.outlinedBySelection) DrawOutline(canvas, record, place, settings);
    if (place.hasPrevLink) DrawStartMark(canvas, place, record.linkLineKind, record.linkColor);
    if (place.hasNextLink) {
        DrawEndMark(canvas, place, 3, record.linkLineKind, record.linkColor);
    } else if (place.textContinues) {
        DrawEndMark(canvas, place, 5, record.linkLineKind, kOverflowRed);
    }
    if (!(place.rect == place.textRect)) CMarginPainter::ForFrame(settings).Draw(canvas, place.rect, place.textRect);
}

}  // namespace vlk
