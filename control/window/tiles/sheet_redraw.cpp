#include "control/window/tiles/sheet_redraw.h"

#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/tile_bottom_ruler.h"
#include "control/window/sheets/tile_right_ruler.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/view_state_flags.h"
#include "platform/gfx/region.h"
#include "platform/win/cursors.h"
#include "platform/win/window_dc.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

// The tile's rulers that a full redraw refreshes: horizontal, vertical, footnote vertical.
constexpr int32_t kRefreshedRulers[] = {400, 402, 424};
// The corner box, title strips and rulers a synchronous repaint updates first.
constexpr int32_t kUpdatedFirst[] = {418, 423, 421, 422, 400, 402};
// The delay request type of a selection drawn late, and those whose masks a repaint clears.
constexpr int32_t kSelectionRequest = 6;
constexpr int32_t kSettledRequests[] = {6, 1, 3, 5};

// The children of a window that are objects of class T, top first (taken before any is used).
template <class T>
std::vector<T*> ChildObjectsOf(plat::win::WindowHandle parent) {
    std::vector<T*> found;
    for (const plat::win::WindowHandle child : plat::win::GetChildren(parent)) {
        if (auto* object = dynamic_cast<T*>(plat::win::WindowObject::FromHandle(child))) found.push_back(object);
    }
    return found;
}

void ReleaseCanvasFonts(CTilePane& pane) {
    if (CRirCanvas* canvas = pane.GetCanvas()) canvas->ReleaseFonts();
}

void RedrawTile(CTileChild& tile, int32_t mode) {
    const plat::win::WindowHandle window = tile.GetHandle();
    for (CVireSheet* sheet : ChildObjectsOf<CVireSheet>(window)) {
        ReleaseCanvasFonts(*sheet);
        RefreshSheet(*sheet, mode);
        sheet->RecomputeLineStep();
        static_cast<void>(plat::win::UpdateWindow(sheet->GetHandle()));
    }
    for (CADSheetBase* sheet : ChildObjectsOf<CADSheetBase>(window)) {
        ReleaseCanvasFonts(*sheet);
        sheet->RecomputeLineStep();
        sheet->Rescale();
    }
    for (const int32_t id : kRefreshedRulers) {
        auto* ruler = dynamic_cast<CVireRulerGauge*>(tile.GetPane(id));
        if (ruler == nullptr) continue;
        ruler->CancelDrag();
        ruler->Refresh(0, 0, 1);
        InvalidateAndUpdate(ruler->GetHandle());
    }
    for (CTilePane* pane : ChildObjectsOf<CTilePane>(window)) {
        if (auto* right = dynamic_cast<CTileRightRuler*>(pane)) right->SyncScrollBar(1);
        if (auto* bottom = dynamic_cast<CTileBottomRuler*>(pane)) bottom->SyncScrollBar(1);
    }
}

// Draws the whole client area of the sheet at once through a client context clipped to it. The
// context draws into the window's own pixels, which are shown as they are once the paint is over,
// so the paint goes there directly: a bitmap in between would show the same and cost a window's
// worth of fresh memory.
void DrawSheetNow(CTileSheet& sheet, const plat::gfx::Rect& client) {
    std::unique_ptr<plat::win::WindowDC> dc = plat::win::WindowDC::Get(sheet.GetHandle());
    if (!dc) return;
    const plat::gfx::Region clip(client);
    dc->SelectClipRegion(&clip);
    const DeviceContext context{&dc->GetDevice(), dc->GetSurface()};
    static_cast<void>(sheet.Paint(&context, &client, 1, 0));
    static_cast<void>(plat::win::ValidateRect(sheet.GetHandle(), &client));
}

// The delayed redraws a synchronous repaint has made needless: a lone request goes with its
// timer; otherwise the selection, paint and settle requests stop holding anything back.
void SettleDelayRequests(CTileSheet& sheet) {
    CADelayObject* delay = sheet.GetDelayObject();
    if (delay == nullptr) return;
    if (const int32_t selection = delay->Find(kSelectionRequest); selection >= 0) delay->SetCurrentIndex(selection);
    if (delay->Requests().size() == 1) {
        static_cast<void>(delay->StopTimer(true));
        return;
    }
    for (DelayRequest& request : delay->Requests()) {
        for (const int32_t type : kSettledRequests) {
            if (request.type == type) request.mask = 0;
        }
    }
}

// Whether the pointer lies over the client area of the control's window.
bool PointerOverClient(plat::win::WindowHandle window) {
    const std::optional<plat::gfx::Point> point = plat::win::ScreenToClient(window, plat::win::GetCursorPos());
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(window);
    return point && client && point->x >= client->left && point->x < client->right && point->y >= client->top &&
           point->y < client->bottom;
}

// Repaints a sheet whose client area is not empty; false for an empty one.
bool RepaintSheet(CTileSheet& sheet, CActiveTileInfo* info) {
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(sheet.GetHandle());
    if (!client || client->IsEmpty()) return false;
    CSheetCaret* caret = info != nullptr ? &info->GetCaret() : nullptr;
    const bool caretWasShown = caret != nullptr && caret->shown != 0;
    if (caretWasShown) caret->Hide();
    DrawSheetNow(sheet, *client);
    SettleDelayRequests(sheet);
    if (dynamic_cast<CVireSheet*>(&sheet) == nullptr) sheet.RecomputeLineStep();
    if (plat::win::GetUpdateRect(sheet.GetHandle())) static_cast<void>(plat::win::UpdateWindow(sheet.GetHandle()));
    if (caretWasShown) caret->Show();
    return true;
}

}  // namespace

void RedrawAllSheets(CVireonControl& control, int32_t paperLimit) { RedrawAllSheetsEx(control, paperLimit, 0); }

void RedrawAllSheetsKeepScroll(CVireonControl& control, int32_t paperLimit) {
    RedrawAllSheetsEx(control, paperLimit, 1);
}

void RedrawAllSheetsEx(CVireonControl& control, int32_t /*paperLimit*/, int32_t mode) {
    if (CUndoJournal* journal = control.GetUndoJournal()) {
        static_cast<void>(journal->AddRecord(CUndoJournal::kFullRedraw));
    }
    CPaneManager* manager = GetPaneManager(&control);
    if (manager == nullptr) return;
    for (CTileChild* tile : std::vector<CTileChild*>(manager->GetTiles())) RedrawTile(*tile, mode);
}

void RefreshSheet(CVireSheet& sheet, int32_t mode) {
    const int32_t stepUnchanged = sheet.RecomputeCharStep();
    const int32_t arrangementChanged = sheet.UpdateArrangement();
    sheet.RedrawAfterChange(arrangementChanged == 1 || stepUnchanged == 1 || mode != 0 ? 1 : 0);
    static_cast<void>(plat::win::InvalidateRect(sheet.GetHandle(), nullptr));
}

void InvalidateAndUpdate(plat::win::WindowHandle window) {
    static_cast<void>(plat::win::InvalidateRect(window, nullptr));
    static_cast<void>(plat::win::UpdateWindow(window));
}

void InvalidateTree(plat::win::WindowHandle window) {
    for (const plat::win::WindowHandle child : plat::win::GetChildren(window)) InvalidateTree(child);
    static_cast<void>(plat::win::InvalidateRect(window, nullptr));
}

void RepaintActiveTile(CVireonControl& control) {
    const plat::win::WindowHandle window = control.GetWindow();
    CPaneManager* manager = GetPaneManager(&control);
    if (window == 0 || !plat::win::IsWindowVisible(window) || manager == nullptr) return;
    CTileChild* tile = manager->GetActiveTile();
    if (tile == nullptr) return;
    if (!plat::win::IsWindowVisible(tile->GetHandle())) static_cast<void>(plat::win::ShowWindow(tile->GetHandle(), true));
    for (const int32_t id : kUpdatedFirst) {
        if (CTilePane* pane = tile->GetPane(id)) static_cast<void>(plat::win::UpdateWindow(pane->GetHandle()));
    }
    if (tile->GetActiveSheet() == nullptr) return;
    CActiveTileInfo* info = GetActiveTileInfo(&control);
    bool arrowShown = false;
    for (CTileSheet* sheet : ChildObjectsOf<CTileSheet>(tile->GetHandle())) {
        if (!RepaintSheet(*sheet, info) || arrowShown) continue;
        // After the first sheet is drawn, a pointer over the control shows the arrow until a
        // move chooses its cursor again.
        arrowShown = true;
        if (PointerOverClient(window)) {
            static_cast<void>(plat::win::SetCursor(plat::win::LoadCursor(plat::win::IDC_ARROW)));
        }
    }
}

void RelayoutDocument(CPaneManager& manager, int32_t rebuild) {
    const CTilePacket* packet = manager.GetViewPacket(1);
    if (packet == nullptr) packet = manager.GetViewPacket(CPaneManager::kTargetDefault);
    const auto* viewPacket = dynamic_cast<const CVireViewPacket*>(packet);
    CALayoutManager* layout = viewPacket != nullptr ? viewPacket->GetLayoutManager() : nullptr;
    if (layout == nullptr) return;
    CEditPublic* editRoot = viewPacket->GetEditRoot();
    static_cast<void>(layout->ResetLayout(0));
    static_cast<void>(layout->LayoutAll());
    if (manager.GetControl() != nullptr) UpdateViewStateFlags(*manager.GetControl());
    if (rebuild == 0) return;
    manager.NotifyPanes(nullptr, nullptr, CPaneManager::kTargetAll, 0);
    if (editRoot != nullptr) static_cast<void>(editRoot->GetCaret().Reposition());
}

void InvalidateSheetCaches(CVireonControl& control) {
    CPaneManager* manager = GetPaneManager(&control);
    if (manager == nullptr) return;
    for (CTileChild* tile : manager->GetTiles()) {
        for (CVireSheet* sheet : ChildObjectsOf<CVireSheet>(tile->GetHandle())) sheet->EmptyBitmapCache();
    }
}

}  // namespace vlk
