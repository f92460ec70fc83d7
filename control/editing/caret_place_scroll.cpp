// Scrolling the active sheet by a page or a line and keeping the caret inside the window: a
// caret the scroll left behind is placed 8 pixels inside the edge it left.

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/text_access.h"

namespace vlk {

namespace {

constexpr int32_t kScrollLineBack = 0;
constexpr int32_t kScrollLineOn = 1;
constexpr int32_t kScrollPageBack = 2;
constexpr int32_t kScrollPageOn = 3;
// How far inside the window's edge the caret is put, in pixels.
constexpr int32_t kEdgeInset = 8;

bool Contains(const plat::gfx::Rect& rect, plat::gfx::Point point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

plat::gfx::Point Middle(const plat::gfx::Rect& rect) {
    return {static_cast<int32_t>(rect.left + rect.Width() / 2), static_cast<int32_t>(rect.top + rect.Height() / 2)};
}

}  // namespace

int32_t CEditCaret::PlaceAtClientPoint(int32_t x, int32_t y) {
    int32_t page = -1;
    CALayoutPoint point;
    if (!root_.ViewSite().ClientToPage({x, y}, page, point)) return 0;
    if (kind_ == caret_kind::kNone) return PlacePagePoint(point, page);
    return MoveToPaperPoint(point.X, point.Y, GetCursor().GetTextAccess().GetPaperOfPage(page));
}

int32_t CEditCaret::PageScroll(int32_t direction) {
    if (direction != 0 && direction != 1) return 0;
    IEditViewSite& view = root_.ViewSite();
    const bool vertical = IsVerticalWriting();
    plat::gfx::Point caret;
    const bool caretShown = view.PageToClient(position_.Page, point_, caret);
    // In vertical writing the pages run right to left.
    const int32_t code = vertical ? (direction == 0 ? kScrollPageOn : kScrollPageBack)
                                  : (direction == 0 ? kScrollPageBack : kScrollPageOn);
    // A view that did not move leaves the caret where it is.
    if (!view.ScrollActiveSheet(vertical, code)) return 0;
    plat::gfx::Rect client;
    if (view.GetActiveSheetClient(client) && !client.IsEmpty()) {
        // Back: the last line of the new view; on: its first line.
        plat::gfx::Point target = caretShown ? caret : Middle(client);
        if (vertical) {
            target.x = direction == 0 ? client.left + kEdgeInset : client.right - kEdgeInset;
        } else {
            target.y = direction == 0 ? client.bottom - kEdgeInset : client.top + kEdgeInset;
        }
        // The view has moved already: the placement does not scroll it again.
        const CNoScrollScope noScroll(*this, true);
        static_cast<void>(PlaceAtClientPoint(target.x, target.y));
    }
    return 1;
}

int32_t CEditCaret::LineScroll(int32_t direction) {
    if (direction < 0 || direction > 3) return 0;
    IEditViewSite& view = root_.ViewSite();
    const bool horizontal = direction >= 2;
    plat::gfx::Rect client;
    const bool hasClient = view.GetActiveSheetClient(client) && !client.IsEmpty();
    plat::gfx::Point caret;
    const bool insideBefore = hasClient && view.PageToClient(position_.Page, point_, caret) && Contains(client, caret);
    if (!view.ScrollActiveSheet(horizontal, direction % 2 == 0 ? kScrollLineBack : kScrollLineOn)) return 0;
    if (hasClient && !(view.PageToClient(position_.Page, point_, caret) && Contains(client, caret))) {
        plat::gfx::Point target = insideBefore ? caret : Middle(client);
        switch (direction) {
            case 0: target.y = client.bottom - kEdgeInset; break;
            case 1: target.y = client.top + kEdgeInset; break;
            case 2: target.x = client.right - kEdgeInset; break;
            default: target.x = client.left + kEdgeInset; break;
        }
        const CNoScrollScope noScroll(*this, true);
        static_cast<void>(PlaceAtClientPoint(target.x, target.y));
    }
    return horizontal ? point_.X : point_.Y;
}

}  // namespace vlk
