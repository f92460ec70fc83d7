#include "control/window/sheets/vire_sheet.h"

#include <algorithm>
#include <new>

#include "control/areas/area_geometry.h"
#include "control/core/shell/frame_ui_helper.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/device_context.h"
#include "control/view/panes/body_area_context.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Rect;

CVireSheet::CVireSheet(CVireViewPacket* packet) : CTileSheet(packet) {}

CVireSheet::~CVireSheet() {
    arrangement_.reset();
    EmptyBitmapCache();
}

int32_t CVireSheet::Create(const Rect& rect, plat::win::WindowHandle parent, int32_t id) {
    if (GetLayoutManager() == nullptr) return 0;
    // The papers follow the packet's layout manager: a load replaces it while this sheet stays.
    papers_.reset(new (std::nothrow) CLayoutArrangedPapers([this] { return GetLayoutManager(); }));
    if (papers_ == nullptr) return 0;
    arrangement_.reset(new (std::nothrow) CRowArrangement(*papers_));
    if (arrangement_ == nullptr) return 0;
    if (CTileSheet::Create(rect, parent, id) == 0) return 0;
    created_ = 1;

    RecomputeLineStep();
    (void)UpdateArrangement();
    (void)RecomputeCharStep();
    CTileChild* tile = GetTile();
    if (tile != nullptr) tile->SetActiveSheet(id, this);
    (void)CreateDelayObject();

    CEditPublic* root = GetViewPacket() != nullptr ? GetViewPacket()->GetEditRoot() : nullptr;
    if (root != nullptr && root->GetCaret().GetTextId() == 1) {
        RedrawAfterChange(1);
        (void)root->GetCaret().Reposition();
        return 1;
    }
    RedrawAfterChange(1);
    const bool restore = tile != nullptr && tile->GetRestorePosition();
    if (restore) ScrollToInitialPosition();
    const CActiveTileInfo* info = GetActiveTileInfo();
    if (root != nullptr && info != nullptr && info->GetActiveTile() != nullptr) {
        // The caret is placed again where it stands only when it showed in the view the memo
        // kept; otherwise placing it would scroll the view away from the kept place.
        if (restore && tile->GetReadingMemo().viewValue != 0) {
            RepositionCaretWithoutRedraw();
        } else {
            (void)root->GetCaret().RefreshCaret();
        }
    }
    return 1;
}

void CVireSheet::ScrollToAndUpdate(int32_t x, int32_t y, int32_t /*c*/, int32_t d) {
    if (cacheDisabled_ != 0 || (papers_ != nullptr && papers_->SpreadOf(currentPage_).first == currentPage_)) {
        EmptyBitmapCache();
    }
    const CVireonControl* control = GetControl();
    CFrameUIHelper* frames = control != nullptr ? control->GetFrameUIHelper() : nullptr;
    if (frames != nullptr) frames->SetBusy(true);
    // While painting is suspended, scrolls move no pixels.
    const bool suspended = IsPaintSuspended();
    ScrollBy(x, y, suspended ? 0 : d);
    SyncPartnerPanes(x, y);
    if (frames != nullptr) {
        frames->RepositionFrames();
        frames->SetBusy(false);
        frames->Refresh();
    }
}

void CVireSheet::RecomputeLineStep() {
    int32_t step = scrollStep;
    if (WithBodyContext(GetLayoutManager(), [&](CTextAreaContext& context) {
            step = context.IsVertical() != 0
                       ? -1
                       : static_cast<int32_t>(std::clamp<int64_t>(
                             int64_t{context.GetCharSize()} + context.GetLineGapAbsolute(), 1, INT32_MAX));
        })) {
        scrollStep = step;
    }
}

int32_t CVireSheet::RecomputeCharStep() {
    const int32_t before = charStep_;
    (void)WithBodyContext(GetLayoutManager(), [&](CTextAreaContext& context) {
        const int32_t size = context.GetCharSizeByField12();
        const SpacingPair space = context.GetCharSpace();
        const int64_t gap = space.Absolute != 0 ? space.Value : int64_t{size} * space.Value / 1000;
        charStep_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t{size} + gap, 0, INT32_MAX));
    });
    return charStep_ == before ? 1 : 0;
}

int32_t CVireSheet::UpdateArrangement() {
    const CViewSettings* settings = GetViewSettings();
    if (papers_ == nullptr || settings == nullptr) return 0;
    const int32_t changed = vlk::UpdateArrangement(arrangement_, *papers_, *settings, currentPage_);
    if (changed != 0) EmptyBitmapCache();
    return changed;
}

intptr_t CVireSheet::WindowProc(const plat::win::Message& message) {
    if (message.message == plat::win::WM_PAINT) {
        OnPaint();
        return 0;
    }
    if (message.message == plat::win::WM_DESTROY) {
        // A sheet made again for the tile comes back to where this one was reading.
        RememberPosition(-1);
        created_ = 0;
    }
    return CTileSheet::WindowProc(message);
}

void CVireSheet::OnSize() {
    CTileSheet::OnSize();
    CTileChild* tile = GetTile();
    if (created_ == 0 || tile == nullptr || tile->GetActiveSheet() != this) return;
    (void)UpdateArrangement();
    ScrollToInitialPosition();
    RedrawAfterChange(1);
    const CVireonControl* control = GetControl();
    if (control != nullptr && control->GetFrameUIHelper() != nullptr) control->GetFrameUIHelper()->RepositionFrames();
}

void CVireSheet::OnPaint() {
    // A caret whose placement an edit left to its next reader is placed before the paint, so
    // that the pane caret, the status line and a scroll to it show where it stands.
    if (CEditPublic* root = GetViewPacket() != nullptr ? GetViewPacket()->GetEditRoot() : nullptr) {
        if (root->HasControl()) root->GetCaretAsPlaced().SettlePlacement();
    }
    const plat::win::PaintInfo paint = plat::win::BeginPaint(GetHandle());
    if (paintEnabled_ == 0) {
        paintEnabled_ = 1;
        return;
    }
    auto dc = plat::win::WindowDC::Get(GetHandle());
    if (dc == nullptr) return;
    const DeviceContext context{&dc->GetDevice(), dc->GetSurface()};
    Rect rect = paint.rect;
    (void)Paint(&context, &rect, 1, 0);
    // What the paint laid out may have moved the end of the papers.
    SyncScrollBars();
}

}  // namespace vlk
