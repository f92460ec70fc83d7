/*
 * Reads and sets the character-information display of a control's panes for scripts, and hands out
 * the application and parent objects. A read looks at the first pane alone, while a write goes
 * through the pane manager to each pane in turn. The parent is held as a plain pointer, which its
 * owner must clear through DetachParent before it goes away.
 */
#include "control/automation/kelto/memo_object.h"

#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// The view settings a tile shows; null when its packet has none.
const CViewSettings* TileSettings(const CTileChild& tile) {
    // A tile may have no packet, so both users of this function must be ready for null.
    const CVireViewPacket* packet = tile.GetViewPacket();
    return packet != nullptr ? packet->GetViewSettings() : nullptr;
}

}  // namespace

void CMemoObject::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    // The local pointer drops its reference on return, so the result has to take one of its own.
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

void CMemoObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // parent_ is null once the parent has detached itself, and the result is then left as it was.
    if (parent_ != nullptr) result.SetObject(parent_, kelto::macro_ref::kAddRef);
}

void CMemoObject::GetDisplayCharInformation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CPaneManager* manager = GetPaneManager(&control_);
    const CTileChild* first = manager != nullptr ? manager->GetFirstTile() : nullptr;
    const CViewSettings* settings = first != nullptr ? TileSettings(*first) : nullptr;
    if (settings != nullptr) result.SetBool(settings->displayCharInfo != 0);
}

void CMemoObject::PutDisplayCharInformation(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CPaneManager* manager = GetPaneManager(&control_);
    if (manager == nullptr) return;
    const int32_t on = args.GetPutValue()->ToBool() ? 1 : 0;
    const std::vector<CTileChild*> tiles = manager->GetTiles();
    for (CTileChild* tile : tiles) {
        // Unlike the full-screen put, this one does not skip panes that already have the value;
        // their settings are applied again.
        const CViewSettings* current = TileSettings(*tile);
        if (current == nullptr) continue;
        try {
            // Changed on a copy because the tile's own settings are const; the pane's other
            // settings go back unaltered.
            CViewSettings settings(*current);
            settings.displayCharInfo = on;
            static_cast<void>(manager->ApplySettingsToTile(tile, &settings));  // the tile is one of the manager's
        } catch (const plat::CException&) {
            // This pane keeps its value; the next one follows.
        }
    }
}

}  // namespace vlk
