// The rectangle decorations: reversed, patterned, shaded and summary backgrounds and macro
// buttons, each run filled with a brush.

#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/deco_geometry.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/decoration.h"
#include "control/view/decorations/shading_colour.h"

namespace vlk {

namespace {

// The width of a macro button's bevels.
constexpr int32_t kBevel = 50;

}  // namespace

plat::gfx::Rect CDecoRect::RunRect(const CDecoItem& item) const {
    // Eleven per cent of the height, so 1000 gives 110 above and below before Thicken's cap. The
    // product is formed in 64 bits to avoid overflow.
    return Thicken(BaseRect(item), static_cast<int32_t>(int64_t{item.height} * 11 / 100), item.height);
}

plat::gfx::Rect CDecoRect::DeviceRect(const plat::gfx::Rect& rect) const {
    const plat::gfx::Point a = ToDevice(Context(), {rect.left, rect.top});
    const plat::gfx::Point b = ToDevice(Context(), {rect.right, rect.bottom});
    // The corners are put in order before the box grows, since the pixel is added to right and
    // bottom and would shrink a box whose edges were swapped. Without a canvas, or when the pixel
    // size cannot be had, the box keeps its size.
    plat::gfx::Rect out = plat::gfx::Rect{a.x, a.y, b.x, b.y}.Normalised();
    plat::gfx::Size pixel;
    if (Context().canvas && Context().canvas->DeviceToLogicalSize({1, 1}, pixel) != 0) {
        out.right = ClampedSum(out.right, pixel.width);
        out.bottom = ClampedSum(out.bottom, pixel.height);
    }
    return out;
}

int32_t CDecoRect::BrushKind() const { return PendingRun().kind - 1; }

plat::gfx::Colour CDecoRect::BrushColour() const { return RunColour(PendingRun().colour); }

// After true, the caller owes exactly one RestoreBrush; after false nothing is left pushed, so it
// must not be called. Kind and colour come from virtual methods, so a derived class changes the
// fill without repeating the pushes and their undoing.
bool CDecoRect::SelectBrush(CRirCanvas& canvas) {
    const int32_t kind = BrushKind();
    if (kind < 0 || kind > plat::gfx::kBrushSolid) return false;  // outside the brush table
    if (canvas.PushMode(kCopyTransparent, true) == 0) return false;
    CRirBrush brush;
    brush.colour = BrushColour();
    brush.kind = kind;
    if (canvas.SelectBrush(brush, true) == 0) {
        static_cast<void>(canvas.PopMode(true));  // undoing our own push
        return false;
    }
    return true;
}

void CDecoRect::RestoreBrush(CRirCanvas& canvas) {
    static_cast<void>(canvas.PopBrush(true));  // drawing reports no errors
    static_cast<void>(canvas.PopMode(true));
}

void CDecoRect::FillRun(const plat::gfx::Rect& deviceRect) {
    CRirCanvas* canvas = Context().canvas;
    if (!canvas || !SelectBrush(*canvas)) return;
    // EndFill is paired only with a fill that began, while the brush is restored in either case.
    if (canvas->BeginFill(0, false) != 0) {
        static_cast<void>(canvas->DrawRectangle(deviceRect, true));
        static_cast<void>(canvas->EndFill());
    }
    RestoreBrush(*canvas);
}

void CDecoRect::DrawRun(int32_t, plat::gfx::Colour, const plat::gfx::Rect& rect) { FillRun(DeviceRect(rect)); }

// The run kind is a density here, not a brush number: 250 would become brush 249 in the base class
// and be refused.
int32_t CDecoDensity::BrushKind() const { return plat::gfx::kBrushSolid; }

plat::gfx::Colour CDecoDensity::BrushColour() const {
    // The density is in tenths of a per cent and the division drops the rest, so 250 and 255 both
    // give 25 per cent.
    return ShadingColour(RunColour(PendingRun().colour), PendingRun().kind / 10);
}

void CDecoMacroButton::DrawRun(int32_t, plat::gfx::Colour, const plat::gfx::Rect& rect) {
    CRirCanvas* canvas = Context().canvas;
    if (!canvas) return;
    const plat::gfx::Rect box = DeviceRect(rect);
    // The face goes first, because the bevels and then the outline are painted over it.
    FillRun(box);
    const auto strip = [&](plat::gfx::Rect part, plat::gfx::Colour colour) {
        // Cut to the box, so that a button narrower than a bevel is not overpainted outside: in a
        // box 30 wide, the left strip of 50 is cut to 30.
        static_cast<void>(canvas->FillRectColour(part.Intersect(box), colour, 0, false, true));
    };
    strip({box.left, box.top, box.right, ClampedSum(box.top, kBevel)}, colours_.highlight);
    strip({box.left, box.top, ClampedSum(box.left, kBevel), box.bottom}, colours_.highlight);
    // The shadow strips come after the highlights and cover them where they cross, in the top
    // right and bottom left corners.
    strip({box.left, ClampedSum(box.bottom, -kBevel), box.right, box.bottom}, colours_.shadow);
    strip({ClampedSum(box.right, -kBevel), box.top, box.right, box.bottom}, colours_.shadow);
    CRirBrush hollow;
    // A hollow brush lets the rectangle draw its outline alone and keeps the face and bevels just
    // painted. Each later exit pops only what was pushed.
    hollow.hollow = true;
    if (canvas->SelectPen(CRirPen{0, 0, 0, false}, true) == 0) return;
    if (canvas->SelectBrush(hollow, true) != 0) {
        static_cast<void>(canvas->DrawRectangle(box, true));
        static_cast<void>(canvas->PopBrush(true));
    }
    static_cast<void>(canvas->PopPen(true));
}

}  // namespace vlk
