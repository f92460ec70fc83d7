// What the host sees of a control's tiling: where its tiles and resize bars stand.

#include <string>

#include "common/macro_string.h"
#include "control/core/shell/vireon_control.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_resize_bar.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"
#include "platform/win/windows.h"

namespace khost {

namespace {

// Adds "left top right bottom", with a comma before it unless the text is empty or ends in a
// space. The caller can thus put its own separator first by leaving a trailing space.
void AppendRect(std::string& text, plat::win::WindowHandle window) {
    // A window without a rectangle is written as "0 0 0 0" and so keeps its place in the list.
    const plat::gfx::Rect r = plat::win::GetWindowRect(window).value_or(plat::gfx::Rect{});
    if (!text.empty() && text.back() != ' ') text += ", ";
    text += std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
            std::to_string(r.bottom);
}

}  // namespace

// Two tiles with a bar between them read "0 0 400 300, 404 0 800 300 | 400 0 404 300". Without a
// pane manager the text is empty, not even holding the "|".
void CHostObject::Tiles(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CControlContainer* container = args.GetCount() > 0 ? ControlNumbered(args.GetItem(0)->ToLong()) : InputTarget();
    vlk::CPaneManager* manager = container != nullptr ? vlk::GetPaneManager(container->Control()) : nullptr;
    std::string text;
    if (manager != nullptr) {
        for (const vlk::CTileChild* tile : manager->GetTiles()) AppendRect(text, tile->GetHandle());
        text += " |";
        for (const vlk::CTileResizeBar* bar : manager->GetResizeBars()) {
            if (!bar->IsHidden()) {
                // This space suppresses AppendRect's comma, so several bars are parted by spaces
                // alone.
                text += " ";
                AppendRect(text, bar->GetHandle());
            }
        }
    }
    kelto::CMacroString value;
    value.AssignWide(std::u16string(text.begin(), text.end()).c_str());
    result.SetString(value);
}

}  // namespace khost
