// The print-image sheet's zoom: the rectangle a zoom code asks to show, the scale corrected
// for the character step, the zoom recorded from a scale, the current paper of the view and
// the initial position.

#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/body_area_context.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Point;
using plat::gfx::Rect;
using plat::gfx::Size;

namespace {

// Zoom codes of the current block.
constexpr int32_t kZoomFree = 0;
// Width and height codes fit one axis with a border; the other axis follows the client's
// proportions.
constexpr int32_t kZoomPaperWidth = 1;
constexpr int32_t kZoomBodyWidth = 2;
constexpr int32_t kZoomPaperHeight = 3;
constexpr int32_t kZoomBodyHeight = 4;
// The two whole codes are resolved in ComputeFitRect to the width or height code, whichever axis
// is the tighter one.
constexpr int32_t kZoomWholePaper = 5;
constexpr int32_t kZoomWholeBody = 6;
constexpr int32_t kZoomWholeDocument = 7;
// Yields no rectangle: ComputeFitRect answers it with a result code alone.
constexpr int32_t kZoomLargest = 8;
// Fits like kZoomBodyWidth, but only once: SetZoomFromScale turns it into the free zoom.
constexpr int32_t kZoomBodyWidthAlt = 9;

// A rectangle in 64 bits while it is placed.
struct Box {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
    int64_t Width() const { return right - left; }
    int64_t Height() const { return bottom - top; }
    void MoveX(int64_t dx) { left += dx, right += dx; }
    void MoveY(int64_t dy) { top += dy, bottom += dy; }
    static Box Of(const CALayoutRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
    static Box Centred(int64_t cx, int64_t cy, int64_t width, int64_t height) {
        // The far edges are computed from the near ones, so odd sizes keep their full length:
        // centre 10 and width 5 give 8..13.
        return {cx - width / 2, cy - height / 2, cx - width / 2 + width, cy - height / 2 + height};
    }
};

// Moves the box along x so that the rectangle of the paper is shown from the side the text
// starts at.
void PlaceHorizontally(Box& box, const Box& paper, const Box& body, bool vertical) {
    if (box.Width() >= paper.Width()) {
        // The border is added only when the box has more than 700 to spare, so the shift cannot
        // push the paper's far side out of view. For a paper 0..21000, a box of 21500 starts at 0
        // and one of 22000 starts at -700 and ends at 21300.
        const int64_t slack = box.Width() > paper.Width() + 700 ? 700 : 0;
        if (vertical) {
            box.MoveX(paper.right + slack - box.right);
        } else {
            box.MoveX(paper.left - slack - box.left);
        }
        return;
    }
    if (vertical) {
        if (box.Height() < body.Height()) {
            // The limit lies halfway across the right margin: paper edge 21000 and body edge 18000
            // give 19500. A box reaching further right is pulled back, so the view is not spent on
            // empty margin.
            const int64_t limit = (paper.right + body.right) / 2;
            if (box.right > limit) box.MoveX(limit - box.right);
        } else {
            box.MoveY((body.top + body.bottom) / 2 - (box.top + box.bottom) / 2);
        }
        return;
    }
    // A box too narrow for the body may start no further left than the middle of the left margin:
    // with paper.left 0 and body.left 3000, a box at 400 moves to 1500. A box that can hold the
    // body is centred on it.
    if (box.Width() < body.Width()) {
        const int64_t limit = (paper.left + body.left) / 2;
        if (box.left < limit) box.MoveX(limit - box.left);
    } else {
        box.MoveX((body.left + body.right) / 2 - (box.left + box.right) / 2);
    }
}

// Text direction plays no part here: the paper is shown from its top. A box shorter than the paper
// is only kept from starting too high and otherwise stays where it is.
void PlaceVertically(Box& box, const Box& paper, const Box& body) {
    if (box.Height() < paper.Height()) {
        // Halfway down the top margin, so 0 and 3000 give 1500. When body and paper start together
        // there is no margin to halve, and 625 above the paper is allowed, though not above the
        // sheet's own top at 0.
        const int64_t lowest = std::max<int64_t>(0, paper.top == body.top ? paper.top - 625 : (paper.top + body.top) / 2);
        if (box.top < lowest) box.MoveY(lowest - box.top);
        return;
    }
    const int64_t slack = box.Height() > paper.Height() + 700 ? 700 : 0;
    box.MoveY(paper.top - slack - box.top);
}

}  // namespace

// Chooses the paper a zoom refers to, without storing it. The current paper stays as long as any
// part of it is visible, even if the point lies on another; this keeps the choice from jumping
// between neighbours. In the in-place frame mode it is fixed.
int32_t CVireSheet::ChooseCurrentPage(Point point) {
    const CVireonControl* control = GetControl();
    if (control != nullptr && control->GetFunctionMode() == kModeInPlaceFrame) return currentPage_;
    std::vector<DrawHint> visible;
    CollectVisiblePages(visible);
    int32_t chosen = currentPage_;
    const bool shown = std::any_of(visible.begin(), visible.end(), [&](const DrawHint& h) { return h.page == chosen; });
    if (!shown && !visible.empty()) chosen = visible.front().page;
    if (chosen != currentPage_) {
        Point device;
        DrawHint hit;
        // PageAtPoint takes device pixels, hence the conversion. Only a result of 1 counts as a
        // hit; otherwise the first visible paper remains.
        if (LogicalToDevicePoint(point, device) != 0 && PageAtPoint(device.x, device.y, hit) == 1) chosen = hit.page;
    }
    return chosen;
}

// Starts from the whole paper and takes off the margin only on the sides the arrangement keeps; on
// a side whose margin is hidden, body and paper share the edge. With left and right margins of
// 3000 kept, a paper 0..21000 gives a body 3000..18000. If the body context does not run the
// callback, the result is still true and the rectangle is the whole paper.
bool CVireSheet::GetPaperBodyRect(int32_t paper, CALayoutRect& out) {
    CALayoutPoint offset;
    if (arrangement_ == nullptr || !arrangement_->GetPaperRect(paper, out, offset)) return false;
    const uint32_t kept = arrangement_->GetParams().keptSides;
    CALayoutManager* manager = GetLayoutManager();
    (void)WithBodyContext(manager, [&](CTextAreaContext& context) {
        (void)context.UsePageStyleOfPage(manager->PaperToPage(paper));
        // The margins depend on the page style chosen just before, so they must be read after it.
        const PageMargins margins = context.GetMargins();
        if ((kept & kKeepTop) != 0) out.Top = SheetClamp32(int64_t{out.Top} + margins.Top);
        if ((kept & kKeepLeft) != 0) out.Left = SheetClamp32(int64_t{out.Left} + margins.Left);
        if ((kept & kKeepBottom) != 0) out.Bottom = SheetClamp32(int64_t{out.Bottom} - margins.Bottom);
        if ((kept & kKeepRight) != 0) out.Right = SheetClamp32(int64_t{out.Right} - margins.Right);
    });
    return true;
}

// Works out which area the zoom code asks to show, in the coordinates of the paper named by the
// hint. The result is 0 for no rectangle, 1 for a placed one and 2 for a free zoom-in about the
// centre. The largest-scale code returns before hint and rect are written.
int32_t CVireSheet::ComputeFitRect(DrawHint& hint, Rect& rect, int32_t flag) {
    CViewSettings* settings = GetViewSettings();
    const auto client = plat::win::GetClientRect(GetHandle());
    if (settings == nullptr || !client || client->IsEmpty() || arrangement_ == nullptr) return 0;
    int32_t code = settings->GetZoomSpecial(kTargetCurrent);
    // Zoom is in per cent and canvas scales are in thousandths, so 150 becomes 1500 before the
    // correction for the character step.
    const int64_t s = ScaleValue(SheetClamp32(int64_t{settings->Current().zoom} * 10));
    const int32_t canvasScale = GetScale().first;
    if (code == kZoomLargest) {
        EmptyBitmapCache();
        return canvasScale >= kMaxFitScale ? kFitPastLargest : (flag != 0 ? 3 : 0);
    }
    Rect logicalClient;
    if (s <= 0 || DeviceToLogicalRect(*client, logicalClient) == 0) return 0;
    const int64_t docWidth = GetDocumentExtent().width;
    // The right side stops at the document's width, so empty space beside a narrow document does
    // not shift the centre: a view 0..30000 over a width of 21000 gives 10500.
    const int64_t cx = (int64_t{logicalClient.left} + std::min<int64_t>(logicalClient.right, docWidth)) / 2;
    const int64_t cy = (int64_t{logicalClient.top} + logicalClient.bottom) / 2;
    const int32_t paper = ChooseCurrentPage({SheetClamp32(cx), SheetClamp32(cy)});
    hint = DrawHint{0, paper};
    CALayoutRect paperRect;
    CALayoutRect bodyRect;
    CALayoutPoint offset;
    if (!arrangement_->GetPaperRect(paper, paperRect, offset) || !GetPaperBodyRect(paper, bodyRect)) return 0;
    const Box r = Box::Of(paperRect);
    const Box b = Box::Of(bodyRect);
    const int64_t cw = client->Width();
    const int64_t ch = client->Height();
    const int64_t clientWidth = logicalClient.Width();

    Box box;
    int32_t result = 1;
    bool horizontal = true;
    bool vertical = true;
    if (IsFreeZoom(code)) {
        if (cacheDisabled_ != 0) EmptyBitmapCache();
        // The logical width the client will show at the new scale: at canvas scale 1000, a client
        // width of 20000 and s of 2000 give 10000. The height keeps the client's proportions.
        const int64_t w = int64_t{canvasScale} * clientWidth / s;
        box = Box::Centred(cx, cy, w, ch * w / cw);
        if (flag != 0 && w < clientWidth) {
            EmptyBitmapCache();
            result = 2;
        } else if (!(cx >= b.left && cx < b.right && cy >= b.top && cy < b.bottom)) {
            // The view's centre lies outside the body, in a margin or a gap, so the box is centred
            // on the visible part of the paper instead. If none of the paper is visible, the box
            // stays about the old centre.
            const Box shown{std::max<int64_t>(r.left, logicalClient.left), std::max<int64_t>(r.top, logicalClient.top),
                            std::min<int64_t>(r.right, logicalClient.right),
                            std::min<int64_t>(r.bottom, logicalClient.bottom)};
            if (shown.Width() > 0 && shown.Height() > 0) {
                box = Box::Centred((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2, box.Width(), box.Height());
            }
        }
    } else {
        EmptyBitmapCache();
        // Compares the proportions by cross-multiplying, without division. A paper of 21000 by
        // 29700 in a client of 1200 by 800 gives 35640000 against 16800000, so the height is the
        // tighter side. The replaced code then takes the ordinary branch below.
        if (code == kZoomWholePaper) code = r.Height() * cw > r.Width() * ch ? kZoomPaperHeight : kZoomPaperWidth;
        if (code == kZoomWholeBody) code = b.Height() * cw > b.Width() * ch ? kZoomBodyHeight : kZoomBodyWidth;
        if (code == kZoomPaperWidth || code == kZoomBodyWidth || code == kZoomBodyWidthAlt) {
            const Box& x = code == kZoomPaperWidth ? r : b;
            // The 700 is a border of 350 on each side. A paper 21000 wide makes a box of 21700,
            // and a client of 1240 by 800 makes it 14000 high. Its x is final, so only the
            // vertical placement still runs.
            const int64_t o = x.Width() + 700;
            const int64_t height = ch * o / cw;
            box = {x.left - 350, cy - height / 2, x.left - 350 + o, cy - height / 2 + height};
            horizontal = false;
        } else if (code == kZoomPaperHeight || code == kZoomBodyHeight) {
            const Box& x = code == kZoomPaperHeight ? r : b;
            // The same with the axes exchanged: a height of 29700 becomes 30400, and a client of
            // 1200 by 800 makes the box 45600 wide.
            const int64_t v = x.Height() + 700;
            const int64_t width = cw * v / ch;
            box = {cx - width / 2, x.top - 350, cx - width / 2 + width, x.top - 350 + v};
            vertical = false;
        } else if (code == kZoomWholeDocument) {
            const Size extent = GetDocumentExtent();
            // Fits the document's extent across the flow, not its length: the height in column
            // form, otherwise the width. The position along the flow stays at the view's centre.
            if (arrangement_->IsColumnForm() != 0) {
                const int64_t height = extent.height;
                box = Box::Centred(cx, height / 2, cw * height / ch, height);
            } else {
                const int64_t width = extent.width;
                box = Box::Centred(width / 2, cy, width, ch * width / cw);
            }
            horizontal = vertical = false;
        } else {
            return 0;
        }
    }
    // Result 2 skips the placement, so zooming in keeps the centre of the view where it was.
    if (result == 1) {
        CEditPublic* root = GetViewPacket() != nullptr ? GetViewPacket()->GetEditRoot() : nullptr;
        const bool verticalText = root != nullptr && root->GetCaret().IsVerticalWriting();
        if (horizontal) PlaceHorizontally(box, r, b, verticalText);
        if (vertical) PlaceVertically(box, r, b);
    }
    Point a;
    Point z;
    // The hint is passed on because the chosen paper may differ from currentPage_, which a null
    // hint would use.
    SheetToPaperPoint(&hint, {SheetClamp32(box.left), SheetClamp32(box.top)}, a);
    SheetToPaperPoint(&hint, {SheetClamp32(box.right), SheetClamp32(box.bottom)}, z);
    rect = Rect{a.x, a.y, z.x, z.y};
    return result;
}

// Corrects a scale for the rounding of one character step to whole pixels. If one step gives 8
// pixels and 500 steps give 3900, scale 1000 becomes 500 * 8 * 1000 / 3900 = 1025. When nothing
// can be measured the scale comes back unchanged; a step that rounds to 0 pixels gives 0, which
// the callers refuse.
int32_t CVireSheet::ScaleValue(int32_t scale) {
    int32_t savedX = 1000;
    int32_t savedY = 1000;
    if (canvas_ == nullptr || scale < 1 || charStep_ <= 0 || GetCanvasScale(savedX, savedY) == 0) return scale;
    if (canvas_->SetScale(scale, scale) == 0) return scale;
    Size one;
    Size many;
    const int32_t steps = SheetClamp32(int64_t{charStep_} * 500);
    // Both lengths must be converted while the trial scale is set; the saved scale is put back
    // before any result is tested, so a failure does not leave the canvas changed.
    const bool ok = LogicalToDeviceSize({charStep_, charStep_}, one) != 0 && LogicalToDeviceSize({steps, steps}, many) != 0;
    (void)canvas_->SetScale(savedX, savedY);
    if (!ok || many.width <= 0 || one.width < 0) return scale;
    const uint64_t value = uint64_t{500} * static_cast<uint64_t>(one.width) * static_cast<uint64_t>(scale) /
                           static_cast<uint64_t>(many.width);
    return static_cast<int32_t>(std::min<uint64_t>(value, INT32_MAX));
}

// Records the percentage that a fit code led to; a free zoom already holds its own and is left
// alone. ScaleValue(1000) is the corrected scale of 100 per cent, so with 1025 a scale of 1500 is
// recorded as 146.
void CVireSheet::SetZoomFromScale(int32_t scale) {
    CViewSettings* settings = GetViewSettings();
    if (settings == nullptr) return;
    const int32_t code = settings->GetZoomSpecial(kTargetCurrent);
    if (IsFreeZoom(code)) return;
    if (code == kZoomBodyWidthAlt) settings->SetZoomSpecial(kZoomFree, kTargetCurrent);
    const int32_t unit = ScaleValue(1000);
    if (unit <= 0 || scale < 0) return;
    settings->Current().zoom = static_cast<int32_t>(std::min<uint64_t>(
        static_cast<uint64_t>(scale) * 100 / static_cast<uint64_t>(unit), INT32_MAX));
}

// Reads back the percentages RememberPosition measured on the same body rectangle. It does nothing
// while positionMemoEnabled_ is 0, as it is while ToggleMarginArea applies its packet.
void CVireSheet::ScrollToInitialPosition() {
    CTileChild* tile = GetTile();
    CALayoutManager* manager = GetLayoutManager();
    if (positionMemoEnabled_ == 0 || tile == nullptr || manager == nullptr || arrangement_ == nullptr) return;
    const TileReadingMemo& memo = tile->GetReadingMemo();
    const int64_t p1 = memo.crossPercent;
    const int64_t p2 = memo.flowPercent;
    const int32_t paper = std::max(0, manager->PageToPaper(memo.page));
    CALayoutRect body;
    if (!GetPaperBodyRect(paper, body)) return;
    const Box b = Box::Of(body);
    int64_t x = 0;
    int64_t y = 0;
    if (arrangement_->IsColumnForm() == 0) {
        // For a body 3000..18000, 50 per cent gives 10500. Zero means at or before the body's
        // edge, so the view starts 700 ahead of it, at 2300.
        x = p1 == 0 ? b.left - 700 : b.left + p1 * b.Width() / 100;
        // RememberPosition stores 0..100, so a negative flow does not come from it; on the first
        // paper it means the very top of the sheet.
        y = p2 < 0 && paper == 0 ? 0 : (p2 == 0 ? b.top - 700 : b.top + p2 * b.Height() / 100);
    } else {
        const int64_t clientWidth = GetClientExtent().width;
        CALayoutRect first;
        CALayoutPoint offset;
        if (p2 < 0 && paper == 0 && arrangement_->GetPaperRect(0, first, offset)) {
            x = int64_t{first.Right} - clientWidth + 325;
        } else {
            // The flow was measured leftwards from the view's right edge, so the client width is
            // taken off to get its left edge. With b.right -3000, a width of 15000, 20 per cent
            // and a client of 10000, x is -16000.
            x = p2 == 0 ? b.right - clientWidth + 700 : b.right - p2 * b.Width() / 100 - clientWidth;
        }
        y = p1 == 0 ? b.top - 700 : b.top + p1 * b.Height() / 100;
    }
    Point device;
    if (LogicalToDevicePoint({SheetClamp32(x), SheetClamp32(y)}, device) == 0) return;
    const Point origin = GetOrigin();
    // The converted point is relative to the present view; adding the origin makes it an absolute
    // scroll position.
    ScrollToSynced(SheetClamp32(int64_t{device.x} + origin.x), SheetClamp32(int64_t{device.y} + origin.y), 0, 1);
}

void CVireSheet::OnLayoutFailed() {
    CTileSheet::OnLayoutFailed();
    // The largest-scale code would ask again at every redraw: the zoom stays as it is, free.
    CViewSettings* settings = GetViewSettings();
    // Other fit codes are kept, and the zoom value itself is not touched, so the next fit works
    // from that percentage.
    if (settings != nullptr && settings->GetZoomSpecial(kTargetCurrent) == kZoomLargest) {
        settings->SetZoomSpecial(kZoomFree, kTargetCurrent);
    }
}

}  // namespace vlk
