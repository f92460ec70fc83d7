// The tile's packet and panes: taking a packet, creating the window and its panes, laying them
// out, rebuilding them, applying a new packet and holding packet changes.

#include "control/window/tiles/tile_child.h"

#include <algorithm>
#include <vector>

#include "control/core/shell/frame_ui_helper.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/tile_pane.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_pane_maker.h"
#include "platform/util/word_packing.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

// The WM_SIZE type of a minimized window, which OnSize ignores.
constexpr uint32_t kSizeMinimized = 1;

// Runs `step` on every child window object of `tile` of class T, in window order. The list is
// taken first: a step may destroy windows.
template <typename T, typename Step>
void ForEachChild(plat::win::WindowHandle tile, Step step) {
    // GetChildren hands over a finished list, so a step that destroys windows cannot upset the
    // loop. A later entry may be gone by its turn, hence the IsWindow test. A child whose window
    // object is missing or of another class casts to null and is passed over.
    for (plat::win::WindowHandle child : plat::win::GetChildren(tile)) {
        if (!plat::win::IsWindow(child)) continue;
        if (auto* pane = dynamic_cast<T*>(plat::win::WindowObject::FromHandle(child))) step(*pane);
    }
}

}  // namespace

// A packet exists from the start, so the other methods use packet_ without a null test. SetPacket
// keeps this rule by replacing it only with a clone that was really made.
CTileChild::CTileChild() : packet_(std::make_unique<CVireViewPacket>()) { packet_->SetOwner(this); }

// The neighbours hold plain pointers to this tile, so both chains must be closed past it before
// its memory goes.
CTileChild::~CTileChild() { UnlinkFromChains(); }

void CTileChild::OnFinalRelease() { delete this; }

CVireViewPacket* CTileChild::GetViewPacket() const { return dynamic_cast<CVireViewPacket*>(packet_.get()); }

// The packet names the control, but the tile may sit in another window. The control is therefore
// returned only when its window is the tile's actual parent, and callers treat null as having no
// control to tell.
CVireonControl* CTileChild::GetParentControl() const {
    const CVireViewPacket* packet = GetViewPacket();
    if (packet == nullptr || packet->GetEditRoot() == nullptr) return nullptr;
    CVireonControl& control = packet->GetEditRoot()->GetControl();
    const plat::win::WindowHandle window = GetHandle();
    if (window == 0 || control.GetWindow() == 0 || plat::win::GetParent(window) != control.GetWindow()) return nullptr;
    return &control;
}

CTilePane* CTileChild::GetPane(int32_t id) const {
    const plat::win::WindowHandle window = GetHandle();
    if (window == 0) return nullptr;
    return dynamic_cast<CTilePane*>(plat::win::WindowObject::FromHandle(plat::win::GetDlgItem(window, id)));
}

// The clone is made before anything changes, so a failure leaves the old packet and id list in
// place. No pane window is touched here: existing panes stay as they are until they are laid out
// or rebuilt.
int32_t CTileChild::SetPacket(const CTilePacket& packet) {
    std::unique_ptr<CTilePacket> clone = packet.Clone();
    if (!clone) return 0;
    clone->SetOwner(this);
    packet_ = std::move(clone);
    const int32_t result = packet_->BuildPaneIdList(paneIds_);
    MakeElementFont();
    return result;
}

// SetPacket has to come first, as the panes are made from the id list it builds. A WM_SIZE sent
// during the window's creation may already have made some through OnSize; EnsurePanes skips those.
int32_t CTileChild::Create(uint32_t style, const plat::gfx::Rect& rect, plat::win::WindowHandle parent, int32_t id) {
    if (!CreateWindowObject(kWindowClass, style, rect, parent, id)) return 0;
    (void)EnsurePanes();
    return 1;
}

int32_t CTileChild::GetPaneRect(int32_t id, plat::gfx::Rect& rect) const {
    const TilePaneInputs inputs{plat::win::GetClientRect(GetHandle()).value_or(plat::gfx::Rect{}), paneIds_,
                                plat::win::GetIconTitleFontHeight()};
    return packet_->GetPaneRect(id, inputs, rect);
}

// GetPaneRect returns nonzero for an empty rectangle, so such a pane gets no window. PositionPane
// calls this again at each layout, and the pane appears once it has room.
int32_t CTileChild::CreatePane(int32_t id) {
    plat::gfx::Rect rect;
    if (GetPaneRect(id, rect) != 0) return 0;
    CTilePaneMaker maker;
    return packet_->CreatePane(id, rect, maker);
}

int32_t CTileChild::EnsurePanes() {
    CFrameUIHelper* helper = nullptr;
    if (CVireonControl* control = GetParentControl()) helper = control->GetFrameUIHelper();
    if (helper != nullptr) helper->SetBusy(true);
    // The loop runs over a copy of the ids, so it stays valid if making a pane leads to a change
    // of paneIds_.
    for (const int32_t id : std::vector<int32_t>(paneIds_)) {
        if (GetPane(id) == nullptr) (void)CreatePane(id);
    }
    // The sheet hands its scale to the rulers before the loop below makes them paint.
    if (CTileSheet* sheet = GetActiveSheet()) {
        const plat::gfx::Point origin = sheet->GetOrigin();
        sheet->ScrollToAndUpdate(origin.x, origin.y, 0, 0);
        sheet->ApplyScaleToRulers();
    }
    ForEachChild<CTilePane>(GetHandle(), [](CTilePane& pane) {
        if (dynamic_cast<CTileSheet*>(&pane) == nullptr) (void)plat::win::UpdateWindow(pane.GetHandle());
    });
    if (helper != nullptr) {
        helper->SetBusy(false);
        helper->Refresh();
    }
    return 1;
}

void CTileChild::LayOutPanes() {
    for (const int32_t id : std::vector<int32_t>(paneIds_)) (void)PositionPane(id);
}

// Brings one pane in line with its current rectangle. A missing pane goes through CreatePane,
// which tests for emptiness itself, so it may stay missing. A pane destroyed here for want of room
// is made again by a later layout.
int32_t CTileChild::PositionPane(int32_t id) {
    plat::gfx::Rect rect;
    const bool empty = GetPaneRect(id, rect) != 0;
    CTilePane* pane = GetPane(id);
    if (pane == nullptr) {
        (void)CreatePane(id);
        return 0;
    }
    if (empty) {
        (void)pane->DestroyWindowObject();
        return 0;
    }
    auto* sheet = dynamic_cast<CTileSheet*>(pane);
    const bool activeSheet = sheet != nullptr && sheet == GetActiveSheet();
    // Read before the move, since afterwards it could not be told whether the move hid the caret
    // or it was already out of view.
    const bool caretWasVisible = activeSheet && sheet->IsCaretVisible();
    (void)plat::win::MoveWindow(pane->GetHandle(), rect);
    if (!caretWasVisible || sheet->IsCaretVisible()) return 0;
    // The move took the caret out of the sheet: the engine places it again, without the sheet
    // repainting meanwhile.
    CVireViewPacket* packet = GetViewPacket();
    if (packet == nullptr || packet->GetEditRoot() == nullptr) return 0;
    const plat::win::WindowHandle window = sheet->GetHandle();
    // WM_SETREDRAW with 1 also marks a window as visible, so the pair is sent only to a sheet that
    // is showing; otherwise a hidden sheet would appear. Nothing drawn in between reaches the
    // screen, hence the full invalidation afterwards.
    const bool visible = plat::win::IsWindowVisible(window);
    if (visible) plat::win::SendMessage(window, plat::win::WM_SETREDRAW, 0, 0);
    (void)packet->GetEditRoot()->GetCaret().Reposition();
    if (visible) plat::win::SendMessage(window, plat::win::WM_SETREDRAW, 1, 0);
    (void)plat::win::InvalidateRect(window, nullptr);
    return 0;
}

// The frame helper is told while the pane windows still exist. Destroying one child may take
// others of the list along, so each handle is tested again before use.
void CTileChild::DestroyPanes() {
    if (CVireonControl* control = GetParentControl()) {
        if (CFrameUIHelper* helper = control->GetFrameUIHelper()) helper->BeforeDestroyPanes();
    }
    for (plat::win::WindowHandle child : plat::win::GetChildren(GetHandle())) {
        if (plat::win::IsWindow(child)) (void)plat::win::DestroyWindow(child);
    }
}

void CTileChild::RebuildPanes(int32_t recompute) {
    DestroyPanes();
    if (recompute != 0) (void)packet_->BuildPaneIdList(paneIds_);
    (void)EnsurePanes();
    // Panes made again while held show the tile's packet, no longer the one saved at `Hold`:
    // the release must change them from what they show (a clone that cannot be made keeps the
    // saved packet).
    if (held_ != 0 && savedPacket_) {
        // For example, the tile is held at packet A, B is applied and the panes are rebuilt: they
        // now show B. If C is applied next, Release must compare C with B; compared with A, it
        // could miss a difference or act on one that is no longer there.
        if (std::unique_ptr<CTilePacket> shown = packet_->Clone()) savedPacket_ = std::move(shown);
    }
}

// The old contents are cloned first because the assignment overwrites them, and the comparisons
// below need both states. NeedsRelayout leads to a full rebuild, LayoutChanged only to moving and
// telling the existing panes; when neither reports a change, the panes are left alone and just the
// caret is refreshed.
void CTileChild::ApplyViewPacket(const CTilePacket& packet) {
    std::unique_ptr<CTilePacket> old = packet_->Clone();
    if (!old) return;
    packet_->Assign(packet);
    packet_->SetOwner(this);
    // The packet already has the new contents here, but the panes still show the old ones. Each
    // further apply replaces the pending packet, so the last one wins.
    if (held_ != 0) {
        pendingPacket_ = packet.Clone();
        return;
    }
    CActiveTileInfo* info = packet_->GetActiveTileInfo();
    if (CVireonControl* control = GetParentControl()) {
        if (CImeHelper* ime = GetImeHelper(control)) (void)ime->FinishComposition();
    }
    if (CVireViewPacket* view = GetViewPacket(); view != nullptr && view->GetEditRoot() != nullptr) {
        view->GetEditRoot()->RefreshViewFlags();
    }
    // The caret is hidden through the old packet's record and refreshed at the end through the new
    // one's, as the two packets may name different records.
    if (CActiveTileInfo* oldInfo = old->GetActiveTileInfo()) oldInfo->GetCaret().Hide();
    if (packet_->NeedsRelayout(*old) != 0) {
        RebuildPanes(1);
    } else if (packet_->LayoutChanged(*old) != 0) {
        LayOutPanes();
        // Sheets are told first, and the second pass leaves them out so that none is told twice.
        ForEachChild<CTileSheet>(GetHandle(), [&](CTileSheet& sheet) { sheet.OnSettingsChanged(*old); });
        ForEachChild<CTilePane>(GetHandle(), [&](CTilePane& pane) {
            if (dynamic_cast<CTileSheet*>(&pane) == nullptr) pane.OnSettingsChanged(*old);
        });
    }
    if (info != nullptr) info->GetCaret().Refresh();
}

bool CTileChild::IsHeld() const { return held_ != 0 || savedPacket_ || pendingPacket_; }

// Holds do not nest: a second call returns 0 and changes nothing. The flag is set only once the
// clone exists, so a failed call leaves the tile unheld.
int32_t CTileChild::Hold() {
    if (IsHeld()) return 0;
    std::unique_ptr<CTilePacket> saved = packet_->Clone();
    if (!saved) return 0;
    savedPacket_ = std::move(saved);
    held_ = 1;
    return 1;
}

int32_t CTileChild::Release() {
    if (held_ == 0 || !savedPacket_) return 0;
    // The tile is released before anything can fail: a failing packet leaves it unheld.
    held_ = 0;
    const std::unique_ptr<CTilePacket> saved = std::move(savedPacket_);
    // The packet goes back to the saved state so that ApplyViewPacket sees the whole change at
    // once. Held at A with B and then C applied, the tile's packet is C; it is set to A, then C is
    // applied, and the panes change once from A to C without passing through B. With nothing
    // pending, the packet stays as it is.
    if (const std::unique_ptr<CTilePacket> pending = std::move(pendingPacket_)) {
        packet_->Assign(*saved);
        packet_->SetOwner(this);
        ApplyViewPacket(*pending);
    }
    return 1;
}

void CTileChild::SetActiveSheet(int32_t id, CTileSheet* sheet) {
    // The sheet being left is looked up by the old id, so this must run before activeSheetId_ is
    // overwritten. Choosing the same id again releases nothing and only renews the remembered
    // pointer.
    if (id != activeSheetId_) {
        if (auto* old = dynamic_cast<CTileSheet*>(GetPane(activeSheetId_))) {
            old->ReleasePaintContext();
            if (CRirCanvas* canvas = old->GetCanvas()) canvas->ReleaseFonts();
        }
    }
    activeSheetId_ = id;
    activeSheet_ = sheet != nullptr ? sheet : dynamic_cast<CTileSheet*>(GetPane(id));
    activeSheetWindow_ = activeSheet_ != nullptr ? activeSheet_->GetHandle() : 0;
}

CTileSheet* CTileChild::GetActiveSheet() const {
    if (GetHandle() == 0 || !plat::win::IsWindow(GetHandle())) return nullptr;
    // The remembered pointer may outlive its sheet, so it is only compared, not followed, until
    // its window is found to belong to that same object. Otherwise the lookup by id takes over,
    // which also finds a sheet made again by RebuildPanes.
    if (activeSheet_ != nullptr && activeSheetWindow_ != 0 &&
        plat::win::WindowObject::FromHandle(activeSheetWindow_) == activeSheet_) {
        return activeSheet_;
    }
    return dynamic_cast<CTileSheet*>(GetPane(activeSheetId_));
}

CTileChild* CTileChild::GetLink(TileLinkChain chain, bool next) const {
    return links_[static_cast<int32_t>(chain)][next ? 1 : 0];
}

void CTileChild::SetLink(TileLinkChain chain, bool next, CTileChild* tile) {
    links_[static_cast<int32_t>(chain)][next ? 1 : 0] = tile;
}

std::vector<CTileChild*> CTileChild::GetChain(TileLinkChain chain) const {
    const auto seen = [](const std::vector<CTileChild*>& tiles, const CTileChild* tile) {
        return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
    };
    std::vector<CTileChild*> walked{const_cast<CTileChild*>(this)};
    CTileChild* first = walked.front();
    // Walks back to the first tile, then forward from there. In a chain A, B, C asked from B, the
    // first walk ends at A and the second gives A, B, C. If the links form a ring, the walk back
    // from A passes C and B and stops on meeting A, so the result is B, C, A.
    for (CTileChild* at = GetLink(chain, false); at != nullptr && !seen(walked, at); at = at->GetLink(chain, false)) {
        walked.push_back(at);
        first = at;
    }
    std::vector<CTileChild*> tiles;
    for (CTileChild* at = first; at != nullptr && !seen(tiles, at); at = at->GetLink(chain, true)) tiles.push_back(at);
    return tiles;
}

void CTileChild::LeaveChain(TileLinkChain chain) {
    CTileChild* previous = GetLink(chain, false);
    CTileChild* next = GetLink(chain, true);
    // A neighbour is changed only if it points back at this tile, so a link that already leads
    // elsewhere is kept. When B leaves A, B, C, A's next becomes C and C's previous becomes A.
    if (previous != nullptr && previous->GetLink(chain, true) == this) previous->SetLink(chain, true, next);
    if (next != nullptr && next->GetLink(chain, false) == this) next->SetLink(chain, false, previous);
    SetLink(chain, false, nullptr);
    SetLink(chain, true, nullptr);
}

void CTileChild::UnlinkFromChains() {
    LeaveChain(TileLinkChain::kFirst);
    LeaveChain(TileLinkChain::kSecond);
}

intptr_t CTileChild::WindowProc(const plat::win::Message& message) {
    switch (message.message) {
        case plat::win::WM_SIZE: {
            const intptr_t result = plat::win::WindowObject::WindowProc(message);
            // The new client size is packed into lParam, width in the low half and height in the
            // high half: 0x02580320 gives 800 by 600.
            OnSize(static_cast<uint32_t>(message.wParam), plat::LowHalf(message.lParam),
                   plat::HighHalf(message.lParam));
            return result;
        }
        // Reports the background as erased, so it is not filled before the panes paint.
        case plat::win::WM_ERASEBKGND: return 1;
        case plat::win::WM_DESTROY: {
            const intptr_t result = plat::win::WindowObject::WindowProc(message);
            positionTip_.reset();  // no tip outlives the tile's window
            // A window gets WM_DESTROY before its children do, so the panes still exist and are
            // destroyed here while the tile and its packet are intact. The restore flag is off
            // just for that time and is 1 afterwards, whatever it was before.
            restorePosition_ = 0;
            DestroyPanes();
            restorePosition_ = 1;
            // Nothing keeps a pointer to a tile that goes away.
            if (CVireonControl* control = GetParentControl()) {
                if (CPaneManager* manager = GetPaneManager(control)) manager->ForgetTile(this);
            }
            // This does not depend on the parent: the record is reached through the packet, so it
            // drops the tile even when no control was found above.
            if (CActiveTileInfo* info = packet_->GetActiveTileInfo()) info->ForgetTile(this);
            return result;
        }
        default: return plat::win::WindowObject::WindowProc(message);
    }
}

void CTileChild::OnSize(uint32_t type, int32_t cx, int32_t cy) {
    // A minimized or empty client area must not reach LayOutPanes: rectangles that came out empty
    // would make PositionPane destroy the panes, only for them to be made again on restoring.
    if (type == kSizeMinimized || cx < 1 || cy < 1) return;
    CActiveTileInfo* info = packet_->GetActiveTileInfo();
    if (info != nullptr && info->GetActiveTile() == nullptr) {
        info->SwitchToTile(this);
        if (CVireViewPacket* view = GetViewPacket(); view != nullptr && view->GetEditRoot() != nullptr) {
            (void)view->GetEditRoot()->GetCaret().RefreshCaret();
        }
    }
    LayOutPanes();
}

CViewSettings* GetTileViewSettings(const CTileChild* tile) {
    CVireViewPacket* packet = tile != nullptr ? tile->GetViewPacket() : nullptr;
    return packet != nullptr ? packet->GetViewSettings() : nullptr;
}

CViewSettings* GetTileViewSettings(plat::win::WindowHandle window) {
    // A handle without a window object, or with one that is no tile, casts to null, which the
    // other overload answers with null.
    return GetTileViewSettings(dynamic_cast<CTileChild*>(plat::win::WindowObject::FromHandle(window)));
}

CTilePane* GetPaneWindow(const CTileChild& tile, int32_t kind) {
    switch (kind) {
        case 0: return tile.GetPane(kPaneHRuler);
        case 1: return tile.GetPane(kPaneVRuler);
        default: return tile.GetPane(kPaneFootnoteVRuler);
    }
}

}  // namespace vlk
