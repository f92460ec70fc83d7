/*
 * Draws the margin lines and crop marks of a page or frame as polylines on the canvas. A painter
 * takes its colours, patterns and part bits when it is built, and Draw then runs the margin lines
 * and after them the crop marks. Both first work out which parts are wanted and visible, and
 * return without touching the canvas when none is. Otherwise they set mode and pen through PartPen
 * and feed the parts to a Polyline in an order that lets neighbouring strokes join. The clip and
 * the grid settings are held by pointer and must outlive the painter.
 */
#include "control/view/decorations/margin_painter.h"

#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/panes/view_settings.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr uint32_t kBlack = 0;

// The copy mode and a pen for one part, popped again at the end of the scope.
class PartPen {
public:
    PartPen(CRirCanvas& canvas, int32_t pattern, uint32_t colour)
        : mode_(canvas, CRirMode{plat::gfx::kRopCopy, 1, 0, plat::gfx::kWhite}, false),
          pen_(canvas, CRirPen{pattern, 0, colour, false}) {}

private:
    // Declared before the pen on purpose: members are built in this order and destroyed in
    // reverse, so the pen is popped before the mode it was pushed over.
    CanvasModeScope mode_;
    CanvasPenScope pen_;
};

// A polyline that moves only where it does not continue from the last point.
class Polyline {
public:
    explicit Polyline(CRirCanvas& canvas) : canvas_(canvas) {}
    void Segment(plat::gfx::Point from, plat::gfx::Point to) {
        // The first segment moves too, whatever its start, because at_ means nothing until open_
        // is set.
        if (!open_ || !(from == at_)) static_cast<void>(canvas_.MoveTo(from.x, from.y, false));
        static_cast<void>(canvas_.LineTo(to.x, to.y, false));
        at_ = to;
        open_ = true;
    }

private:
    CRirCanvas& canvas_;
    plat::gfx::Point at_;
    bool open_ = false;
};

}  // namespace

CMarginPainter::CMarginPainter(const CPageLine& line, const CPageLine& crop, int32_t parts, const CGridSettings& grid,
                               const plat::gfx::Rect* clip)
    : lineColor_(line.color),
      linePattern_(line.pattern),
      cropColor_(crop.color),
      cropPattern_(crop.pattern),
      parts_(parts),
      clip_(clip),
      grid_(&grid) {}

CMarginPainter::CMarginPainter(const CViewSettings& settings, int32_t parts, const plat::gfx::Rect* clip)
    : CMarginPainter(settings.GetMarginLine(kTargetCurrent), settings.GetTombo(kTargetCurrent), parts, settings.Grid(),
                     clip) {}

CMarginPainter CMarginPainter::ForFrame(const CViewSettings& settings) {
    int32_t parts = 0;
    // One setting turns on all four sides, the other all eight arms. With neither, parts stays 0
    // and Draw does nothing.
    if (settings.HasPageDeco(kDecoMarginLine2, kTargetCurrent)) parts |= margin_part::kSides;
    if (settings.HasPageDeco(kDecoTombo2, kTargetCurrent)) parts |= margin_part::kArms;
    return CMarginPainter(settings.GetPageLine2(kTargetCurrent), settings.GetTombo2(kTargetCurrent), parts,
                          settings.Grid(), nullptr);
}

// The comparisons include equality, so a side passed as a rectangle without width or height still
// counts when it lies exactly on the clip's edge: a side at x = 100 meets a clip whose left is
// 100.
bool CMarginPainter::MeetsClip(const plat::gfx::Rect& rect) const {
    if (clip_ == nullptr) return true;
    return rect.left <= clip_->right && clip_->left <= rect.right && rect.top <= clip_->bottom &&
           clip_->top <= rect.bottom;
}

uint32_t CMarginPainter::ShownColour(uint32_t colour) const {
    // With a grid shown in 0xC0C0C0, a line of exactly 0xC0C0C0 becomes 0; a hidden grid leaves it
    // as it is.
    return grid_ != nullptr && grid_->display != 0 && colour == grid_->color ? kBlack : colour;
}

void CMarginPainter::Draw(CRirCanvas& canvas, const plat::gfx::Rect& outer, const plat::gfx::Rect& inner) {
    try {
        // Both parts share one try block, so an exception in the margin lines leaves out the crop
        // marks as well.
        if ((parts_ & margin_part::kSides) != 0) DrawMarginLines(canvas, outer, inner);
        if ((parts_ & margin_part::kArms) != 0) DrawCropMarks(canvas, outer, inner);
    } catch (const plat::CException&) {
        // A failure of the class library ends the drawing; the rest of the page goes on.
    }
}

void CMarginPainter::DrawMarginLines(CRirCanvas& canvas, const plat::gfx::Rect& outer,
                                     const plat::gfx::Rect& inner) {
    const int32_t l = inner.left;
    const int32_t t = inner.top;
    const int32_t r = inner.right;
    const int32_t b = inner.bottom;
    const auto shown = [&](int32_t bit, bool offOuter, const plat::gfx::Rect& side) {
        return (parts_ & bit) != 0 && offOuter && MeetsClip(side);
    };
    // A side that coincides with the outer rectangle is dropped: with both tops at 0 no top line
    // is drawn, while the other three sides are judged on their own.
    const bool top = shown(margin_part::kTop, t != outer.top, {l, t, r, t});
    const bool right = shown(margin_part::kRight, r != outer.right, {r, t, r, b});
    const bool bottom = shown(margin_part::kBottom, b != outer.bottom, {l, b, r, b});
    const bool left = shown(margin_part::kLeft, l != outer.left, {l, t, l, b});
    if (!top && !right && !bottom && !left) return;
    const PartPen pen(canvas, linePattern_, ShownColour(lineColor_));
    Polyline line(canvas);
    // Clockwise from the top left corner, each side starts where the one before ended, so four
    // visible sides take one move and four lines. If the bottom is missing, the left side makes
    // its own move to (l, b).
    if (top) line.Segment({l, t}, {r, t});
    if (right) line.Segment({r, t}, {r, b});
    if (bottom) line.Segment({r, b}, {l, b});
    if (left) line.Segment({l, b}, {l, t});
}

int32_t CMarginPainter::VisibleArms(const plat::gfx::Rect& outer, const plat::gfx::Rect& inner) const {
    struct Corner {
        plat::gfx::Rect rect;
        int32_t arms;
    };
    // For an outer rectangle 0, 0, 100, 100 and an inner one 10, 10, 90, 90 the top left corner is
    // 0, 0, 10, 10. Its two arms are kept or dropped together.
    const Corner corners[] = {
        {{outer.left, outer.top, inner.left, inner.top}, margin_part::kTopLeftVertical | margin_part::kTopLeftHorizontal},
        {{inner.right, outer.top, outer.right, inner.top}, margin_part::kTopRightVertical | margin_part::kTopRightHorizontal},
        {{inner.right, inner.bottom, outer.right, outer.bottom},
         margin_part::kBottomRightVertical | margin_part::kBottomRightHorizontal},
        {{outer.left, inner.bottom, inner.left, outer.bottom},
         margin_part::kBottomLeftVertical | margin_part::kBottomLeftHorizontal},
    };
    // Side bits are masked off here, so a result of 0 means that no arm is to be drawn.
    int32_t arms = parts_ & margin_part::kArms;
    for (const Corner& corner : corners) {
        if (corner.rect.IsEmpty() || !MeetsClip(corner.rect)) arms &= ~corner.arms;
    }
    return arms;
}

void CMarginPainter::DrawCropMarks(CRirCanvas& canvas, const plat::gfx::Rect& outer, const plat::gfx::Rect& inner) {
    const int32_t arms = VisibleArms(outer, inner);
    if (arms == 0) return;
    struct Arm {
        int32_t bit;
        plat::gfx::Point from;
        plat::gfx::Point to;
    };
    // In drawing order; an arm that starts where the previous one ended continues it.
    const Arm order[] = {
        {margin_part::kTopLeftHorizontal, {outer.left, inner.top}, {inner.left, inner.top}},
        {margin_part::kTopLeftVertical, {inner.left, inner.top}, {inner.left, outer.top}},
        {margin_part::kTopRightVertical, {inner.right, outer.top}, {inner.right, inner.top}},
        {margin_part::kTopRightHorizontal, {inner.right, inner.top}, {outer.right, inner.top}},
        {margin_part::kBottomRightHorizontal, {outer.right, inner.bottom}, {inner.right, inner.bottom}},
        {margin_part::kBottomRightVertical, {inner.right, inner.bottom}, {inner.right, outer.bottom}},
        {margin_part::kBottomLeftVertical, {inner.left, outer.bottom}, {inner.left, inner.bottom}},
        {margin_part::kBottomLeftHorizontal, {inner.left, inner.bottom}, {outer.left, inner.bottom}},
    };
    const PartPen pen(canvas, cropPattern_, ShownColour(cropColor_));
    Polyline line(canvas);
    // The two arms of a corner meet at the inner rectangle's corner and follow each other in the
    // table, so a full corner is one bent stroke. A lone arm or the next corner starts with a
    // move.
    for (const Arm& arm : order) {
        if ((arms & arm.bit) != 0) line.Segment(arm.from, arm.to);
    }
}

}  // namespace vlk
