// The print-image sheet's clicks between papers, which show or hide the margin area, and the
// tile's reading memo, which keeps where the view stood on its paper over a rebuild of the sheet
// or a change of the margin area.

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/margin_hot_spot.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

using plat::gfx::Point;

// Per cent of `length` that `distance` makes, kept within 0..100.
int32_t PercentOf(int64_t distance, int64_t length) {
    if (length <= 0) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(distance * 100 / length, 0, 100));
}

}  // namespace

void CVireSheet::AfterClick(Point point) {
    const std::optional<int32_t> paper = HitMarginHotSpot(*this, point);
    if (!paper) return;
    // The view stays on the paper before the gap; the gap above the first paper keeps the first.
    ToggleMarginArea(std::max(*paper - 1, 0));
}

uint32_t CVireSheet::OffPageCursor(Point point) { return MarginHotSpotCursor(*this, point); }

void CVireSheet::SetMarginArea(bool show, int32_t paper) {
    const CViewSettings* settings = GetViewSettings();
    if (settings == nullptr || settings->IsMarginAreaShown(kTargetCurrent) == show) return;
    if (MarginSwitchAllowed(*this)) ToggleMarginArea(paper);
}

void CVireSheet::ToggleMarginArea(int32_t paper) {
    CTileChild* tile = GetTile();
    const CViewSettings* settings = GetViewSettings();
    CVireViewPacket* packet = GetViewPacket();
    if (tile == nullptr || settings == nullptr || packet == nullptr) return;
    CViewSettings changed = *settings;
    changed.SetMarginArea(changed.IsMarginAreaShown(kTargetCurrent) ? 0 : 1, kTargetCurrent);
    // Without a clone the margin area stays as it is.
    const std::unique_ptr<CTilePacket> clone = packet->Clone();
    auto* clonePacket = dynamic_cast<CVireViewPacket*>(clone.get());
    if (clonePacket == nullptr) return;
    clonePacket->SetViewSettings(changed);
    if (clonePacket->GetViewSettings() == nullptr) return;
    if (paper == -1) {
        std::vector<DrawHint> shown;
        CollectVisiblePages(shown);
        if (!shown.empty()) paper = shown.front().page;
    }
    const bool keepPlace = paper >= 0;
    if (keepPlace) RememberPosition(paper);
    // The sheet may be made again by the new packet: its window tells whether it is still this.
    const plat::win::WindowHandle window = GetHandle();
    positionMemoEnabled_ = 0;
    tile->ApplyViewPacket(*clonePacket);
    if (plat::win::WindowObject::FromHandle(window) == this) positionMemoEnabled_ = 1;
    auto* sheet = dynamic_cast<CVireSheet*>(tile->GetActiveSheet());
    if (keepPlace && sheet != nullptr) sheet->ScrollToInitialPosition();
    CEditPublic* root = tile->GetViewPacket() != nullptr ? tile->GetViewPacket()->GetEditRoot() : nullptr;
    if (root != nullptr) {
        // The caret follows the new geometry where it stands; the view stays at the kept place.
        CEditCaret::CNoScrollScope noScroll(root->GetCaret(), keepPlace);
        static_cast<void>(root->GetCaret().RefreshCaret());
    }
}

void CVireSheet::RememberPosition(int32_t paper) {
    CTileChild* tile = GetTile();
    CALayoutManager* layout = GetLayoutManager();
    const CViewSettings* settings = GetViewSettings();
    plat::gfx::Rect view;
    // A tile gone over to the draft view keeps the memo for the draft sheet's line.
    if (positionMemoEnabled_ == 0 || tile == nullptr || !tile->GetRestorePosition() || layout == nullptr ||
        settings == nullptr || settings->GetScreenType() == kScreenDraft || arrangement_ == nullptr ||
        !ClientAreaLogical(view)) {
        return;
    }
    if (paper == -1) {
        // The paper under the middle of what the view shows of the document.
        const plat::gfx::Size extent = GetDocumentExtent();
        const int64_t right = arrangement_->IsColumnForm() != 0 ? view.right : std::min<int64_t>(view.right, extent.width);
        const int64_t x = (int64_t{view.left} + right) / 2;
        const int64_t y = (int64_t{view.top} + view.bottom) / 2;
        static_cast<void>(arrangement_->PaperAtPoint(static_cast<int32_t>(x), static_cast<int32_t>(y), paper));
    }
    // Measured on the paper's body, as ScrollToInitialPosition reads it back, so that the view
    // comes back to the same place.
    CALayoutRect rect;
    if (paper < 0 || !GetPaperBodyRect(paper, rect)) return;
    TileReadingMemo memo = tile->GetReadingMemo();
    if (arrangement_->IsColumnForm() != 0) {
        // Papers side by side from right to left: the flow runs leftwards from the right edge.
        memo.flowPercent = PercentOf(int64_t{rect.Right} - view.right, rect.Width());
        memo.crossPercent = PercentOf(int64_t{view.top} - rect.Top, int64_t{rect.Bottom} - rect.Top);
    } else {
        memo.flowPercent = PercentOf(int64_t{view.top} - rect.Top, int64_t{rect.Bottom} - rect.Top);
        memo.crossPercent = PercentOf(int64_t{view.left} - rect.Left, rect.Width());
    }
    const int32_t page = layout->PaperToPage(paper);
    if (page < 0) return;
    memo.page = page;
    memo.viewValue = IsCaretVisible() ? 1 : 0;
    tile->GetReadingMemo() = memo;
}

}  // namespace vlk
