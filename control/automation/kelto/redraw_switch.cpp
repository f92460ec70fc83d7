/*
 * Switches the drawing of the control's panes off and on and reports whether the active one draws.
 * The off state is kept in two places: the control window's redraw message, remembered in
 * autoRedraw_, and a bit in the view settings. SetRedraw works on both, while GetDrawingState
 * reads just the bit in the active tile's settings, so the two can differ.
 */
#include "control/automation/kelto/redraw_switch.h"

#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// Sets or clears the redraw-off bit in every block of the settings; whether anything changed.
bool SetRedrawOffBit(CViewSettings& settings, bool off) {
    bool changed = false;
    for (const int32_t target : {kTargetDraft, kTargetImage, kTargetPrint}) {
        uint32_t& flags = settings.GetTargetBlock(target).markFlags;
        const uint32_t wanted = off ? flags | CRedrawSwitch::kRedrawOffBit : flags & ~CRedrawSwitch::kRedrawOffBit;
        // Compared before the write below, because flags refers to the stored value: clearing the
        // bit in 0x20001 gives 1 and counts as a change, clearing it in 1 does not.
        changed = changed || wanted != flags;
        flags = wanted;
    }
    return changed;
}

}  // namespace

int32_t CRedrawSwitch::GetDrawingState() const {
    const CPaneManager* manager = GetPaneManager(&control_);
    const CTileChild* tile = manager != nullptr ? manager->GetActiveTile() : nullptr;
    const CVireViewPacket* packet = tile != nullptr ? tile->GetViewPacket() : nullptr;
    const CViewSettings* settings = packet != nullptr ? packet->GetViewSettings() : nullptr;
    // -1 says that there is no active tile with settings to ask, as distinct from 0 for drawing
    // off.
    if (settings == nullptr) return -1;
    return (settings->Current().markFlags & kRedrawOffBit) == 0 ? 1 : 0;
}

void CRedrawSwitch::SetRedraw(bool on) {
    CPaneManager* manager = GetPaneManager(&control_);
    if (manager == nullptr) return;
    auto* root = FindEditRoot(control_);
    if (root != nullptr && !on) root->GetCaret().HideCaret();
    const plat::win::WindowHandle window = control_.GetWindow();
    // A hidden window gets no redraw-off message and autoRedraw_ stays true, so a later switch-on
    // sends none either; by default WM_SETREDRAW with 1 would make a hidden window visible.
    if (!on && window != 0 && plat::win::IsWindowVisible(window)) {
        plat::win::SendMessage(window, plat::win::WM_SETREDRAW, 0, 0);
        autoRedraw_ = false;
    } else if (on && !autoRedraw_) {
        if (window != 0) plat::win::SendMessage(window, plat::win::WM_SETREDRAW, 1, 0);
        autoRedraw_ = true;
    }
    if (root != nullptr && on) root->GetCaret().ShowCaret();
    if (CViewSettings* defaults = manager->GetDefaultViewSettings()) (void)SetRedrawOffBit(*defaults, !on);
    // Applying a changed packet makes each tile's sheets stop or refresh their drawing.
    const std::vector<CTileChild*> tiles = manager->GetTiles();
    for (CTileChild* tile : tiles) {
        const CVireViewPacket* packet = tile->GetViewPacket();
        if (packet == nullptr || packet->GetViewSettings() == nullptr) continue;
        CViewSettings settings(*packet->GetViewSettings());
        // The bit is changed in a copy of the settings, and a tile whose bit is already right is
        // not applied again.
        if (SetRedrawOffBit(settings, !on)) (void)manager->ApplySettingsToTile(tile, &settings);
    }
}

}  // namespace vlk
