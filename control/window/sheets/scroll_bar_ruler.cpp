/*
 * Keeps a scroll bar in step with a sheet in the same tile and sends the bar's messages on to that
 * sheet. State flows one way, from sheet to bar: SyncScrollBar reads the sheet and writes the bar,
 * while a user's scroll goes to the sheet as a message. The sheet is looked up at each use and may
 * be missing. Derived rulers place the bar and the split box in LayOut, which runs on creation and
 * on resizing.
 */
#include "control/window/sheets/scroll_bar_ruler.h"

#include <new>
#include <optional>
#include <string>

#include "control/view/panes/view_settings.h"
#include "control/window/sheets/ruler_layout.h"
#include "control/window/sheets/scroll_bar_sync.h"
#include "control/window/sheets/tile_bottom_ruler.h"
#include "control/window/sheets/tile_right_ruler.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/tile_split_box.h"
#include "platform/util/word_packing.h"
#include "platform/win/cursors.h"
#include "platform/win/scroll_bar.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// WM_SIZE's wParam for a window made an icon.
constexpr uintptr_t kSizeMinimized = 1;

}  // namespace

// The digits are plain ASCII, so widening them one by one gives valid UTF-16; 12 becomes "12ページ".
std::u16string PageTipText(int64_t pageNumber) {
    const std::string digits = std::to_string(pageNumber);
    return std::u16string(digits.begin(), digits.end()) + u"ページ";
}

CScrollBarRuler::CScrollBarRuler(CVireViewPacket* packet, bool vertical) : CTilePane(packet), vertical_(vertical) {}

CScrollBarRuler::~CScrollBarRuler() = default;

CTileSheet* CScrollBarRuler::FollowedSheet() const {
    const plat::win::WindowHandle tile = plat::win::GetParent(GetHandle());
    const plat::win::WindowHandle sheet = tile != 0 ? plat::win::GetDlgItem(tile, GetPartnerId()) : 0;
    return dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(sheet));
}

// Writes only when the bar differs from the sheet, and redraw is no more than a request. Along the
// page flow small moves are stored but not drawn: with a range of 0 to 10000 and an unchanged page
// size, a move of 100 to position 3000 is neither over 128 nor over a twentieth of the range
// (500), so the thumb is not repainted.
void CScrollBarRuler::SyncScrollBar(int32_t redraw) {
    CTileSheet* sheet = FollowedSheet();
    if (bar_ == 0 || sheet == nullptr) return;
    const CTileSheet::ScrollAxis axis = sheet->GetScrollAxis(vertical_);
    const std::optional<plat::win::ScrollInfo> shown = plat::win::GetScrollInfo(bar_);
    if (!shown) return;
    const bool pagesFlowAcross = sheet->GetPanAxis() == CTileSheet::PanAxis::kHorizontal;
    const CViewSettings* settings = GetViewSettings();
    // A vertical bar runs along the flow unless pages pan horizontally; for a horizontal bar it is
    // the reverse.
    const ScrollBarWrite write =
        PlanScrollBarWrite({axis.min, axis.max, axis.page, axis.pos}, {shown->min, shown->max, shown->page, shown->pos},
                           vertical_ != pagesFlowAcross, redraw != 0, settings != nullptr && settings->IsPaintSuspended());
    if (!write.changed) return;
    const ScrollBarState& state = write.state;
    static_cast<void>(plat::win::SetScrollInfo(bar_, state.min, state.max, state.page, state.pos, write.redraw));
}

void CScrollBarRuler::ScrollTo(int32_t x, int32_t y, int32_t flag) {
    CTilePane::ScrollTo(x, y, flag);
    // The bar takes its position from the sheet, not from x and y.
    SyncScrollBar(1);
}

void CScrollBarRuler::ShowPageTip(uint32_t code, int32_t page) {
    if (code == plat::win::SB_ENDSCROLL) {
        tip_.reset();
        // No page counted from 0 equals -1, so the first thumb track of the next drag names its
        // page.
        lastTipPage_ = -1;
        return;
    }
    try {
        ShowTipText(code, page);
    } catch (const std::bad_alloc&) {
        // A tip that cannot be made or named is dropped; the scroll goes on.
        tip_.reset();
        lastTipPage_ = -1;
    }
}

void CScrollBarRuler::ShowTipText(uint32_t code, int32_t page) {
    const auto client = plat::win::GetClientRect(GetHandle());
    // The tip is made with an empty text for any code that gets here, even a line scroll; only the
    // two thumb codes go on to name a page.
    if (tip_ == nullptr && client) tip_ = std::make_unique<plat::win::TipControl>(GetHandle(), *client, u"");
    if (tip_ == nullptr || (code != plat::win::SB_THUMBPOSITION && code != plat::win::SB_THUMBTRACK)) return;
    const std::optional<plat::gfx::Point> point = plat::win::ScreenToClient(GetHandle(), plat::win::GetCursorPos());
    if (!point) return;
    // A final thumb position sets the text even for the same page; repeated tracks within one page
    // leave it alone. Page 4 is shown as 5.
    if (tip_->HitTest(*point) && (code != plat::win::SB_THUMBTRACK || page != lastTipPage_)) {
        tip_->SetText(PageTipText(int64_t{page} + 1));
        lastTipPage_ = page;
    }
    // The mouse move is relayed only when the tip's visibility disagrees with the pointer's place.
    // It comes after SetText, so the tip already names the page when it appears.
    if (tip_->HitTest(*point) != tip_->IsShown()) {
        tip_->RelayEvent(plat::win::Message{GetHandle(), plat::win::WM_MOUSEMOVE, 0, plat::win::PackPointParam(*point)});
    }
}

CScrollBarRuler* ScrollBarRulerOf(plat::win::WindowHandle bar, bool vertical) {
    if (bar == 0) return nullptr;
    auto* ruler = dynamic_cast<CScrollBarRuler*>(plat::win::WindowObject::FromHandle(plat::win::GetParent(bar)));
    if (ruler == nullptr) return nullptr;
    // The concrete class decides the axis, so asking for the vertical ruler with the bottom
    // ruler's bar gives null.
    const bool ofAxis = vertical ? dynamic_cast<CTileRightRuler*>(ruler) != nullptr
                                 : dynamic_cast<CTileBottomRuler*>(ruler) != nullptr;
    return ofAxis ? ruler : nullptr;
}

intptr_t CScrollBarRuler::WindowProc(const plat::win::Message& message) {
    switch (message.message) {
        case plat::win::WM_CREATE: {
            // The base class handles creation and sizing first, and its result is returned after
            // the children are placed.
            const intptr_t result = CTilePane::WindowProc(message);
            LayOut();
            return result;
        }
        case plat::win::WM_SIZE: {
            const intptr_t result = CTilePane::WindowProc(message);
            const int32_t width = plat::LowHalf(message.lParam);
            const int32_t height = plat::HighHalf(message.lParam);
            // An iconic or empty window leaves the children as they are instead of laying them out
            // in no space.
            if (message.wParam != kSizeMinimized && width > 0 && height > 0) LayOut();
            return result;
        }
        case plat::win::WM_MOVE: OnMoved(); return 0;
        case plat::win::WM_HSCROLL:
        case plat::win::WM_VSCROLL: RelayScroll(message); return 0;
        // The tip was made for this window, so it goes before the window does; the message still
        // reaches the base class.
        case plat::win::WM_DESTROY: tip_.reset(); break;
        default: break;
    }
    return CTilePane::WindowProc(message);
}

uint32_t CScrollBarRuler::MarkFlags() const {
    const CViewSettings* settings = GetViewSettings();
    return settings != nullptr ? settings->Current().markFlags : 0;
}

void CScrollBarRuler::PlaceScrollBar(const plat::gfx::Rect& rect) {
    // The stored handle may outlive its window, so it is tested before use; a dead bar is made
    // again below.
    const bool live = bar_ != 0 && plat::win::IsWindow(bar_);
    if (rect.IsEmpty()) {
        if (live) static_cast<void>(plat::win::DestroyWindow(bar_));  // our own child
        bar_ = 0;
        return;
    }
    if (!live) {
        bar_ = plat::win::CreateScrollBar(GetHandle(), rect, vertical_, ruler_child::kScrollBar);
    } else if (const auto now = plat::win::GetWindowRect(bar_); !now || !(*now == rect)) {
        static_cast<void>(plat::win::MoveWindow(bar_, rect));
    }
    // A newly made bar knows nothing of the sheet yet, so the sync follows each placement. It does
    // nothing if bar_ is 0.
    SyncScrollBar(1);
}

void CScrollBarRuler::PlaceSplitBox(const plat::gfx::Rect& rect, bool keep) {
    if (rect.IsEmpty() && keep) return;
    // The qualifier is needed: the member of the same name hides the free function that does the
    // work.
    vlk::PlaceSplitBox(*this, vertical_ ? CTileSplitBox::kRightRulerBox : CTileSplitBox::kBottomRulerBox, rect);
}

void CScrollBarRuler::OnMoved() {
    for (const int32_t id : {ruler_child::kScrollBar, ruler_child::kSplitBox}) {
        const plat::win::WindowHandle child = plat::win::GetDlgItem(GetHandle(), id);
        if (child != 0) static_cast<void>(plat::win::InvalidateRect(child, nullptr));
    }
}

// The ruler's own axis picks the message sent, and wParam goes on unchanged with its scroll code
// and thumb position. Without a sheet the scroll is dropped.
void CScrollBarRuler::RelayScroll(const plat::win::Message& message) {
    CTileSheet* sheet = FollowedSheet();
    if (sheet == nullptr) return;
    // The bar is brought in step with the sheet before a thumb track reaches it.
    if (vertical_ && plat::LowHalf(message.wParam) == plat::win::SB_THUMBTRACK) SyncScrollBar(1);
    const auto bar = static_cast<plat::win::WindowHandle>(message.lParam);
    // Tested after the sync above; a bar that no longer exists is passed on as 0, not as a stale
    // handle.
    const intptr_t live = bar != 0 && plat::win::IsWindow(bar) ? bar : 0;
    static_cast<void>(plat::win::SendMessage(sheet->GetHandle(), vertical_ ? plat::win::WM_VSCROLL : plat::win::WM_HSCROLL,
                                             message.wParam, live));
}

}  // namespace vlk
