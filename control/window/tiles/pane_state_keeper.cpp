#include "control/window/tiles/pane_state_keeper.h"

#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/doc_view_state.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_view_site.h"
#include "control/window/tiles/sheet_redraw.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/view_state_flags.h"
#include "platform/base/exceptions.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

// Runs one step of the keeper's work; a step that fails for want of memory or a window leaves
// what it had not done, and the steps after it still run.
template <typename Step>
void Quietly(Step&& step) noexcept {
    try {
        step();
    } catch (const plat::CException&) {
    } catch (const std::bad_alloc&) {
    }
}

bool IsControlVisible(const CVireonControl& control) {
    return control.GetWindow() != 0 && plat::win::IsWindowVisible(control.GetWindow());
}

void SetTileRedraw(CTileChild& tile, bool on) {
    static_cast<void>(plat::win::SendMessage(tile.GetHandle(), plat::win::WM_SETREDRAW, on ? 1 : 0, 0));
}

// The packets a held tile keeps name the objects of the document they were made with.
void BindHeldPackets(CTileChild& tile, CVireonControl& control, CEditPublic* root) {
    for (CTilePacket* kept : {tile.GetSavedPacket(), tile.GetPendingPacket()}) {
        if (auto* packet = dynamic_cast<CVireViewPacket*>(kept)) static_cast<void>(BindPacketToDocument(*packet, control, root));
    }
}

}  // namespace

bool BindPacketToDocument(CVireViewPacket& packet, const CVireonControl& control, CEditPublic* root) {
    CALayoutManager* layout = GetLayoutManager(control);
    if (packet.GetLayoutManager() == layout && packet.GetEditRoot() == root) return false;
    packet.SetLayoutManager(layout);
    packet.SetEditRoot(root);
    return true;
}

void RebindPanesToDocument(CVireonControl& control, bool everyTile) {
    CControlPanes* panes = GetControlPanes(&control);
    if (panes == nullptr) return;
    CPaneManager& manager = panes->GetPaneManager();
    CEditPublic* root = GetEditRoot(control);
    if (auto* packet = dynamic_cast<CVireViewPacket*>(manager.GetDefaultPacket())) {
        static_cast<void>(BindPacketToDocument(*packet, control, root));
    }
    for (CTileChild* tile : std::vector<CTileChild*>(manager.GetTiles())) {
        BindHeldPackets(*tile, control, root);
        CVireViewPacket* packet = tile->GetViewPacket();
        const bool changed = packet != nullptr && BindPacketToDocument(*packet, control, root);
        if (changed || everyTile) {
            // The document shown anew is read from its start, not where the one before stood.
            if (auto* sheet = dynamic_cast<CVireSheet*>(tile->GetActiveSheet())) sheet->SetPositionMemoEnabled(false);
            tile->GetReadingMemo() = TileReadingMemo{};
            tile->RebuildPanes(0);
        }
    }
    CPaneViewSite* site = panes->GetViewSite();
    if (site != nullptr && root != nullptr && &root->ViewSite() != site) {
        // An edit root object made for a new document types into the control's window too.
        root->SetViewSite(site);
        root->SetTypingWindow(control.GetWindow());
    }
}

void UnbindPanesFromDocument(CVireonControl& control) {
    CPaneManager* manager = GetPaneManager(&control);
    if (manager == nullptr) return;
    auto* root = FindEditRoot(control);
    if (auto* packet = dynamic_cast<CVireViewPacket*>(manager->GetDefaultPacket())) {
        static_cast<void>(BindPacketToDocument(*packet, control, root));
    }
    for (CTileChild* tile : manager->GetTiles()) {
        BindHeldPackets(*tile, control, root);
        if (CVireViewPacket* packet = tile->GetViewPacket()) static_cast<void>(BindPacketToDocument(*packet, control, root));
    }
}

CPaneStateKeeper::CPaneStateKeeper(CVireonControl& control)
    : control_(control), viewState_(vlk::GetDocViewState(&control)) {
    CPaneManager* manager = GetPaneManager(&control_);
    if (manager != nullptr && manager->GetStateKeeper() == nullptr) manager->SetStateKeeper(this);
    if (CActiveTileInfo* info = GetActiveTileInfo(&control_)) info->ClearCaretExtras();
    const bool visible = IsControlVisible(control_);
    CTileChild* activeTile = nullptr;
    if (manager != nullptr) {
        activeTile = manager->GetActiveTile();
        held_.reserve(manager->GetTiles().size());
        for (CTileChild* tile : manager->GetTiles()) {
            if (visible) SetTileRedraw(*tile, false);
            if (!tile->IsHeld() && tile->Hold() == 1) held_.push_back(HeldTile{tile, tile->GetHandle()});
        }
    }
    if (viewState_ != nullptr) {
        const CViewSettings* settings = activeTile != nullptr ? GetTileViewSettings(activeTile->GetHandle()) : nullptr;
        viewState_->SetFullScreen(settings != nullptr ? settings->fullScreen : 0);
        viewState_->Clear();
    }
}

CPaneStateKeeper::~CPaneStateKeeper() {
    // Every step runs, whatever failed before it: the panes must not stay held or dark.
    Quietly([this] {
        if (viewState_ != nullptr) viewState_->Apply(0);
    });
    BindToDocument();
    ReleaseHeldTiles();
    CPaneManager* manager = GetPaneManager(&control_);
    if (manager != nullptr) manager->SetStateKeeper(nullptr);
    if (IsControlVisible(control_)) {
        if (manager != nullptr) {
            for (CTileChild* tile : manager->GetTiles()) Quietly([tile] { SetTileRedraw(*tile, true); });
        }
        // The panes repaint when next invalidated when this fails.
        Quietly([this] { InvalidateTree(control_.GetWindow()); });
    }
    Quietly([this] { RepaintActiveTile(control_); });
}

void CPaneStateKeeper::ResetPanes() {
    BindToDocument();
    // Without a packet to take them the read settings are dropped; the panes keep theirs.
    Quietly([this] {
        if (viewState_ != nullptr) viewState_->Apply(1);
    });
    CPaneManager* manager = GetPaneManager(&control_);
    if (manager != nullptr) {
        for (CTileChild* tile : manager->GetTiles()) {
            if (CTileSheet* sheet = tile->GetActiveSheet()) sheet->ScrollTo(0, 0, 0);
        }
    }
    ReleaseHeldTiles();
    // The panes were made again for the new document: a print-image sheet shows it from where a
    // new sheet starts (the body's corner), measured once the released tiles show the document's
    // own zoom.
    if (manager != nullptr) {
        for (CTileChild* tile : manager->GetTiles()) {
            if (auto* sheet = dynamic_cast<CVireSheet*>(tile->GetActiveSheet())) sheet->ScrollToInitialPosition();
        }
    }
    RedrawAllSheets(control_, kNoPaperLimit);
    UpdateViewStateFlags(control_);
}

void CPaneStateKeeper::BindToDocument() {
    if (bound_) return;
    bound_ = true;
    // A tile whose panes cannot be made again shows none until its next packet.
    Quietly([this] { RebindPanesToDocument(control_, true); });
}

void CPaneStateKeeper::ReleaseHeldTiles() {
    if (held_.empty()) return;
    std::vector<HeldTile> held;
    held.swap(held_);
    for (const HeldTile& entry : held) {
        // A tile whose window went meanwhile has gone with it.
        if (plat::win::WindowObject::FromHandle(entry.window) == entry.tile) {
            Quietly([&entry] { static_cast<void>(entry.tile->Release()); });
        }
    }
    // A packet deferred during the replacement may hold what the document held then.
    Quietly([this] { RebindPanesToDocument(control_, false); });
}

}  // namespace vlk
