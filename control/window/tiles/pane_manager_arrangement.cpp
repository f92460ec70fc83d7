// The pane manager's arrangement: fitting the tiles to a new control size, maximizing and
// restoring the active tile, and the journal record of the zoom state.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/sheet_redraw.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/byte_order.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The shift of the first column's (row's) leading edge and the growth of its width (height)
// for a client extent going from `before` to `now` with the arrangement's offset (0 or less).
struct ResizeAxis {
    int32_t shift = 0;
    int32_t growth = 0;
};

ResizeAxis ResizeAxisChange(int32_t before, int32_t now, int32_t offset) {
    if (int64_t{now} >= int64_t{before} - offset) return {-offset, now - before + offset};
    return {now - before, 0};
}

}  // namespace

void CPaneManager::OnControlResize(int32_t width, int32_t height) {
    const plat::win::WindowHandle control = ControlWindow();
    if (control == 0) return;
    if (maximized_) {
        if (activeTile_ == nullptr) return;
        plat::gfx::Rect rect{0, 0, width, height};
        if (width < kMinFirstColumnWidth) rect.left = width - kMinFirstColumnWidth;
        if (height < kMinFirstRowHeight) rect.top = height - kMinFirstRowHeight;
        static_cast<void>(plat::win::MoveWindow(activeTile_->GetHandle(), rect));  // our own child: cannot refuse
        return;
    }
    CActiveTileInfo* info = defaultPacket_ ? defaultPacket_->GetActiveTileInfo() : nullptr;
    CSheetCaret* saved = info != nullptr ? info->PushHistory() : nullptr;

    // Before the first resize there is no earlier size to compare with: nothing moves, only
    // the offsets are brought in line.
    const ResizeAxis across = ResizeAxisChange(lastWidth_ < 0 ? width : lastWidth_, width, layoutLeft_);
    const ResizeAxis down = ResizeAxisChange(lastHeight_ < 0 ? height : lastHeight_, height, layoutTop_);
    struct Child {
        plat::win::WindowHandle window;
        plat::gfx::Rect rect;
        bool firstColumn;
        bool firstRow;
    };
    std::vector<Child> children;
    for (const plat::win::WindowHandle window : plat::win::GetChildren(control)) {
        const std::optional<plat::gfx::Rect> rect = plat::win::GetWindowRect(window);
        if (rect) children.push_back({window, *rect, rect->left == layoutLeft_, rect->top == layoutTop_});
    }
    int32_t newLeft = 0;
    int32_t newTop = 0;
    for (Child& child : children) {
        plat::gfx::Rect& r = child.rect;
        r.left += child.firstColumn ? across.shift : across.shift + across.growth;
        r.right += across.shift + across.growth;
        r.top += child.firstRow ? down.shift : down.shift + down.growth;
        r.bottom += down.shift + down.growth;
        if (child.firstColumn) newLeft = std::min(newLeft, r.right - kMinFirstColumnWidth);
        if (child.firstRow) newTop = std::min(newTop, r.bottom - kMinFirstRowHeight);
    }
    for (Child& child : children) {
        if (child.firstColumn) child.rect.left = newLeft;
        if (child.firstRow) child.rect.top = newTop;
        static_cast<void>(plat::win::MoveWindow(child.window, child.rect));  // a child gone meanwhile is skipped
    }
    layoutLeft_ = newLeft;
    layoutTop_ = newTop;
    lastWidth_ = width;
    lastHeight_ = height;
    if (saved != nullptr) {
        info->RestoreCaret(*saved);
        info->PopHistory();
    }
}

void CPaneManager::ApplySplitButton(bool on) {
    CVireViewPacket* packet = activeTile_->GetViewPacket();
    if (packet == nullptr || packet->GetViewSettings() == nullptr) return;
    CViewSettings settings = *packet->GetViewSettings();
    uint32_t& flags = settings.Current().markFlags;
    flags = on ? flags | kMarkSplitBoxes : flags & ~kMarkSplitBoxes;
    static_cast<void>(ApplySettingsToTile(activeTile_, &settings));  // the active tile is one of ours
}

int32_t CPaneManager::MaximizeActiveTile() {
    if (maximized_ || GetTileCount() < 2 || activeTile_ == nullptr || !HasTile(activeTile_)) return 0;
    const plat::win::WindowHandle control = ControlWindow();
    const plat::win::WindowHandle tile = activeTile_->GetHandle();
    const std::optional<plat::gfx::Rect> rect = plat::win::GetWindowRect(tile);
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(control);
    if (!rect || !client) return 0;
    savedRect_ = *rect;
    maximized_ = true;
    plat::win::SendMessage(tile, plat::win::WM_SETREDRAW, 0, 0);
    static_cast<void>(plat::win::MoveWindow(tile, *client));  // our own child: cannot refuse
    for (const plat::win::WindowHandle child : plat::win::GetChildren(control)) {
        if (child != tile) static_cast<void>(plat::win::ShowWindow(child, false));
    }
    const CViewSettings* settings = GetTileViewSettings(activeTile_);
    savedSplitButton_ = settings != nullptr && (settings->Current().markFlags & kMarkSplitBoxes) != 0;
    ApplySplitButton(false);
    RecordZoom(1);
    plat::win::SendMessage(tile, plat::win::WM_SETREDRAW, 1, 0);
    InvalidateTree(control);
    return 1;
}

int32_t CPaneManager::RestoreTiles() {
    if (!maximized_) return 0;
    const plat::win::WindowHandle control = ControlWindow();
    if (activeTile_ != nullptr) static_cast<void>(plat::win::MoveWindow(activeTile_->GetHandle(), savedRect_));
    maximized_ = false;
    if (const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(control)) {
        OnControlResize(client->right, client->bottom);
    }
    for (const plat::win::WindowHandle child : plat::win::GetChildren(control)) {
        static_cast<void>(plat::win::ShowWindow(child, true));  // showing a shown window changes nothing
    }
    if (activeTile_ != nullptr) ApplySplitButton(savedSplitButton_);
    RecordZoom(0);
    return 1;
}

void CPaneManager::RecordZoom(int32_t state) {
    CUndoJournal* journal = control_ != nullptr ? control_->GetUndoJournal() : nullptr;
    if (journal == nullptr) return;
    std::array<uint8_t, 4> data{};
    plat::StoreLittle<int32_t>(data.data(), state);
    journal->StoreUndoStep();
    // A failed write clears the journal, which is all that can be done about it here.
    static_cast<void>(journal->AddRecord(undo_code::kPaneZoom, data.data(), static_cast<uint32_t>(data.size())));
}

int32_t CPaneManager::ReplayZoomChange(int32_t recordedState) {
    if (recordedState != 0) {
        static_cast<void>(RestoreTiles());  // nothing to undo when not maximized
    } else {
        static_cast<void>(MaximizeActiveTile());  // refused with a single tile: nothing to redo
    }
    return 1;
}

}  // namespace vlk
