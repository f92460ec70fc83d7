#include "control/window/sheets/scroll_bar_ruler.h"

#include <new>
#include <optional>
#include <string>

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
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

// The control id of a ruler's scroll bar among the ruler's children.
constexpr int32_t kScrollBarId = 1;
// markFlags bit of the current block: the tile shows its split boxes; their length along the bar.
constexpr uint32_t kSplitBoxMarkBit = 0x200000;
constexpr int32_t kSplitBoxLength = 8;

}  // namespace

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

void CScrollBarRuler::SyncScrollBar(int32_t redraw) {
    CTileSheet* sheet = FollowedSheet();
    if (bar_ == 0 || sheet == nullptr) return;
    const CTileSheet::ScrollAxis axis = sheet->GetScrollAxis(vertical_);
    static_cast<void>(plat::win::SetScrollInfo(bar_, axis.min, axis.max, axis.page, axis.pos, redraw != 0));
}

void CScrollBarRuler::ScrollTo(int32_t x, int32_t y, int32_t flag) {
    CTilePane::ScrollTo(x, y, flag);
    SyncScrollBar(1);
}

void CScrollBarRuler::ShowPageTip(uint32_t code, int32_t page) {
    if (code == plat::win::SB_ENDSCROLL) {
        tip_.reset();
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
    if (tip_ == nullptr && client) tip_ = std::make_unique<plat::win::TipControl>(GetHandle(), *client, u"");
    if (tip_ == nullptr || (code != plat::win::SB_THUMBPOSITION && code != plat::win::SB_THUMBTRACK)) return;
    const std::optional<plat::gfx::Point> point = plat::win::ScreenToClient(GetHandle(), plat::win::GetCursorPos());
    if (!point) return;
    if (tip_->HitTest(*point) && (code != plat::win::SB_THUMBTRACK || page != lastTipPage_)) {
        tip_->SetText(PageTipText(int64_t{page} + 1));
        lastTipPage_ = page;
    }
    if (tip_->HitTest(*point) != tip_->IsShown()) {
        tip_->RelayEvent(plat::win::Message{GetHandle(), plat::win::WM_MOUSEMOVE, 0, plat::win::PackPointParam(*point)});
    }
}

CScrollBarRuler* ScrollBarRulerOf(plat::win::WindowHandle bar, bool vertical) {
    if (bar == 0) return nullptr;
    auto* ruler = dynamic_cast<CScrollBarRuler*>(plat::win::WindowObject::FromHandle(plat::win::GetParent(bar)));
    if (ruler == nullptr) return nullptr;
    const bool ofAxis = vertical ? dynamic_cast<CTileRightRuler*>(ruler) != nullptr
                                 : dynamic_cast<CTileBottomRuler*>(ruler) != nullptr;
    return ofAxis ? ruler : nullptr;
}

intptr_t CScrollBarRuler::WindowProc(const plat::win::Message& message) {
    switch (message.message) {
        case plat::win::WM_CREATE: {
            const intptr_t result = CTilePane::WindowProc(message);
            PlaceScrollBar();
            return result;
        }
        case plat::win::WM_SIZE: {
            const intptr_t result = CTilePane::WindowProc(message);
            PlaceScrollBar();
            return result;
        }
        case plat::win::WM_HSCROLL:
        case plat::win::WM_VSCROLL: RelayScroll(message); return 0;
        case plat::win::WM_DESTROY: tip_.reset(); break;
        default: break;
    }
    return CTilePane::WindowProc(message);
}

void CScrollBarRuler::PlaceScrollBar() {
    const auto client = plat::win::GetClientRect(GetHandle());
    if (!client) return;
    plat::gfx::Rect rect = ScrollBarRect(*client);
    // The split box stands at the bar's end (below it, or right of it), one pixel over it.
    const CViewSettings* settings = GetViewSettings();
    const bool box = GetId() == (vertical_ ? kPaneRightRuler : kPaneBottomRuler) && settings != nullptr &&
                     (settings->Current().markFlags & kSplitBoxMarkBit) != 0;
    plat::gfx::Rect boxRect;
    if (box && vertical_) {
        rect.bottom -= kSplitBoxLength - 1;
        boxRect = {rect.left, rect.bottom - 1, rect.left + plat::win::GetSystemMetrics(plat::win::SM_CXVSCROLL),
                   rect.bottom - 1 + kSplitBoxLength};
    } else if (box) {
        rect.right -= kSplitBoxLength - 1;
        boxRect = {rect.right - 1, rect.top, rect.right - 1 + kSplitBoxLength,
                   rect.top + plat::win::GetSystemMetrics(plat::win::SM_CYHSCROLL)};
    }
    PlaceSplitBox(*this, vertical_ ? CTileSplitBox::kRightRulerBox : CTileSplitBox::kBottomRulerBox, boxRect);
    if (bar_ != 0 && plat::win::IsWindow(bar_)) {
        static_cast<void>(plat::win::MoveWindow(bar_, rect));
    } else {
        bar_ = plat::win::CreateScrollBar(GetHandle(), rect, vertical_, kScrollBarId);
    }
    SyncScrollBar(1);
}

void CScrollBarRuler::RelayScroll(const plat::win::Message& message) {
    CTileSheet* sheet = FollowedSheet();
    if (sheet == nullptr) return;
    // The bar is brought in step with the sheet before a thumb track reaches it.
    if (vertical_ && plat::LowHalf(message.wParam) == plat::win::SB_THUMBTRACK) SyncScrollBar(1);
    const auto bar = static_cast<plat::win::WindowHandle>(message.lParam);
    const intptr_t live = bar != 0 && plat::win::IsWindow(bar) ? bar : 0;
    static_cast<void>(plat::win::SendMessage(sheet->GetHandle(), vertical_ ? plat::win::WM_VSCROLL : plat::win::WM_HSCROLL,
                                             message.wParam, live));
}

}  // namespace vlk
