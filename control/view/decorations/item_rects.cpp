/*
 * Outlines the boxes that Offer has collected for a line. Draw converts them to device points,
 * draws them with one pen and empties the list, which happens without a canvas too, so no box is
 * carried into the next line.
 */
#include "control/view/decorations/item_rects.h"

#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/deco_geometry.h"
#include "control/view/decorations/deco_item.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

CItemRectList::CItemRectList(const CLineDrawContext& context) : context_(context) {}

void CItemRectList::Offer(const CDecoItem& item) {
    if (context_.wantItemRects && item.kind == deco_kind::kSecond) rects_.push_back(item.Rect());
}

void CItemRectList::Draw() {
    CRirCanvas* canvas = context_.canvas;
    if (canvas && !rects_.empty()) {
        const plat::gfx::Colour colour = context_.settings ? context_.settings->Current().betweenLineColor : 0xC0C0C0;
        CRirBrush hollow;
        hollow.hollow = true;
        // The hollow brush keeps DrawRectangle from filling the box over what is already drawn.
        // Brush and pen are popped in reverse order, each only if it was selected.
        if (canvas->SelectPen(CRirPen{0, 1, colour, false}, true) != 0) {
            if (canvas->SelectBrush(hollow, true) != 0) {
                for (const plat::gfx::Rect& rect : rects_) {
                    const plat::gfx::Point a = ToDevice(context_, {rect.left, rect.top});
                    const plat::gfx::Point b = ToDevice(context_, {rect.right, rect.bottom});
                    // Normalised puts the corners back in order when the conversion has swapped
                    // them.
                    static_cast<void>(canvas->DrawRectangle(plat::gfx::Rect{a.x, a.y, b.x, b.y}.Normalised(), true));
                }
                static_cast<void>(canvas->PopBrush(true));
            }
            static_cast<void>(canvas->PopPen(true));
        }
    }
    rects_.clear();
}

}  // namespace vlk
