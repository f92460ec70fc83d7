// The line decorations: underline, overline, strike-through, the marker lines of marked items
// and the two overflow marks.

#include <array>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_text.h"
#include "control/view/decorations/deco_geometry.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/decoration.h"

namespace vlk {

namespace {

// Marker lines: the pen kind is the low byte of the packed style.
constexpr int32_t PenKindOf(int32_t packed) { return packed & 0xFF; }
// The gap each side leaves between two marker runs of one pen kind and colour.
constexpr int32_t kMarkerGapHalf = 30;

// A character type with its packed style and colour. In 0x1001 the pen kind is 1 and the style
// above it is 0x10.
struct MarkerStyle {
    int16_t charType;
    int32_t packed;
    plat::gfx::Colour colour;
};

// Searched from the front by character type, each of which occurs once. Types 14 and 15 have the
// same style and colour, so their neighbouring items can merge into one run. Type 53 is not listed
// because its style also depends on a flag.
constexpr std::array<MarkerStyle, 14> kMarkerStyles{{
    {5, 0x201, 0xFF00FF},  {7, 0x101, 0xFF00FF},  {10, 0x301, 0xFF0000}, {11, 0x501, 0x00FF00},
    {13, 0x401, 0x00FF00}, {14, 0x601, 0xFF0000}, {15, 0x601, 0xFF0000}, {17, 0xD01, 0x0000FF},
    {49, 0x701, 0x404040}, {50, 0x801, 0x404040}, {51, 0x901, 0x404040}, {52, 0xA01, 0x404040},
    {54, 0xC01, 0x404040}, {70, 0x1001, 0x8080FF},
}};

}  // namespace

plat::gfx::Rect CDecoUnderLine::RunRect(const CDecoItem& item) const {
    // Asks for a sixteenth of the item's height, so 1600 gives 100, which moves the line away from
    // the characters as far as Thicken allows.
    return Thicken(BaseRect(item), item.height / 16, item.height);
}

void CDecoUnderLine::DrawRun(int32_t, plat::gfx::Colour, const plat::gfx::Rect& rect) {
    DrawEdgeLine(rect, Context().vertical ? LineEdge::kTop : LineEdge::kBottom);
}

plat::gfx::Rect CDecoUpperLine::RunRect(const CDecoItem& item) const {
    return Thicken(BaseRect(item), item.height / 16, item.height);
}

void CDecoUpperLine::DrawRun(int32_t, plat::gfx::Colour, const plat::gfx::Rect& rect) {
    DrawEdgeLine(rect, Context().vertical ? LineEdge::kBottom : LineEdge::kTop);
}

void CDecoCenterLine::DrawRun(int32_t, plat::gfx::Colour, const plat::gfx::Rect& rect) {
    DrawEdgeLine(rect, LineEdge::kMiddle);
}

bool CDecoCFrameLine::ItemStyle(const CDecoItem& item, int32_t& kind, plat::gfx::Colour& colour) const {
    // Cleared first, so that every false return leaves kind 0, which AddRun takes as no run.
    kind = 0;
    colour = 0;
    if (item.charType == 53) {
        // Returns at once, so an item of this type with the flag gets no line even when a marker
        // flag is set as well.
        if ((item.flags & deco_flag::kNoStyleMark) != 0) return false;
        kind = 0xB01;
        colour = 0x404040;
        return true;
    }
    for (const MarkerStyle& style : kMarkerStyles) {
        if (style.charType == item.charType) {
            kind = style.packed;
            colour = style.colour;
            return true;
        }
    }
    // The marker flags count only for character types without a style of their own, and the plain
    // one wins when both are set.
    if ((item.flags & deco_flag::kMarkerPlain) != 0) {
        kind = 0xE01;
        colour = 0xFF00FF;
    } else if ((item.flags & deco_flag::kMarkerRed) != 0) {
        kind = 0xF04;
        colour = 0xFF0000;
    }
    return kind != 0;
}

// Replaces the base rule, because runs here may have to stay apart: an item with the no-join flag
// opens a new run even when kind and colour are equal. A call with kind 0 stores the pending run
// and leaves none.
void CDecoCFrameLine::AddRun(int32_t kind, plat::gfx::Colour colour, const CDecoItem* item) {
    plat::gfx::Rect rect = kind != 0 && item ? RunRect(*item) : plat::gfx::Rect{};
    CDecoRun& pending = Pending();
    const bool noJoin = item && (item->flags & deco_flag::kNoJoin) != 0;
    if (kind == pending.kind && colour == pending.colour && !noJoin) {
        if (kind != 0) pending.rect = UnionRect(pending.rect, rect);
        return;
    }
    if (HasPendingRun()) {
        // Runs of one pen kind and colour that do not join keep a gap between them.
        if (kind != 0 && PenKindOf(pending.kind) == PenKindOf(kind) && pending.colour == colour) {
            // Each run gives up 30 units. An item of type 5 (0x201) followed by one of type 7
            // (0x101) has the same pen kind and colour but another style, so edges that met at 500
            // become 470 and 530. Both edges must be moved before StoreRun takes the pending run.
            pending.rect.right = ClampedSum(pending.rect.right, -kMarkerGapHalf);
            rect.left = ClampedSum(rect.left, kMarkerGapHalf);
        } else if (Butt() == 1 && kind != 0) {
            pending.rect.right = rect.left;
        }
        StoreRun();
    }
    Pending() = {kind, rect, colour};
}

plat::gfx::Rect CDecoCFrameLine::RunRect(const CDecoItem& item) const {
    plat::gfx::Rect rect = BaseRect(item);
    // 7.5 per cent of the height, so 1000 gives 75. It moves top and bottom inwards, unlike the
    // underline. The product is formed in 64 bits because it could overflow 32 bits for a very
    // large height.
    const int32_t inset = static_cast<int32_t>(int64_t{item.height} * 75 / 1000);
    rect.top = ClampedSum(rect.top, inset);
    rect.bottom = ClampedSum(rect.bottom, -int64_t{inset});
    return rect;
}

// The style has to be stripped here: 0x201 as a whole is 513, far outside the pen kinds 1-16.
// While Flush draws, the pending run is the selected one.
bool CDecoCFrameLine::SelectPen(CRirCanvas& canvas) { return SelectLinePen(canvas, PenKindOf(PendingRun().kind)); }

void CDecoKeiOverflowLine::DrawRun(int32_t, plat::gfx::Colour, const plat::gfx::Rect& rect) {
    CRirCanvas* canvas = Context().canvas;
    if (!canvas) return;
    const CRirMode opaque{plat::gfx::kRopCopy, 0, 0, 0xFFFFFF};
    if (canvas->PushMode(opaque, true) == 0) return;
    CRirText text;
    static_cast<void>(text.Init(0, Context().baseCharSize, 0));  // always 1
    text.SetAlignment(kAlignBottom);
    text.SetTextColor(Context().defaultColour);
    text.SetBackColor(0x0000FF);
    text.SetFontFlag(Context().vertical ? 1 : 0);
    if (canvas->SelectFont(text, true) != 0) {
        // Only the right bottom corner of the run is used, so items merged into one run get a
        // single mark at their end. The run's kind and colour play no part; the text takes the
        // default colour.
        const plat::gfx::Point at = ToDevice(Context(), {rect.right, rect.bottom});
        static_cast<void>(canvas->TextOut(at.x, at.y, kDecoTextOption, nullptr, u">", {}, {}, 0, true));
        static_cast<void>(canvas->PopFont(true));
    }
    static_cast<void>(canvas->PopMode(true));
}

}  // namespace vlk
