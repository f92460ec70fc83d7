// What the host sees of a control's view: the scroll position and the scale of its active sheet.

#include <string>

#include "common/macro_string.h"
#include "control/core/shell/vireon_control.h"
#include "control/window/sheets/tile_pane.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"
#include "platform/win/window_object.h"

namespace khost {

// Answers "x, y, scale" for the active sheet of the control numbered by the first argument, or of
// the input target when no argument is given. The text stays empty when there is no control or no
// active sheet.
void CHostObject::SheetView(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CControlContainer* container = args.GetCount() > 0 ? ControlNumbered(args.GetItem(0)->ToLong()) : InputTarget();
    const plat::win::WindowHandle sheet = container != nullptr ? container->Control()->GetActiveSheet() : 0;
    // The cast gives null for a window that is not a tile pane, so such a sheet also answers empty
    // text.
    auto* pane = sheet != 0 ? dynamic_cast<vlk::CTilePane*>(plat::win::WindowObject::FromHandle(sheet)) : nullptr;
    kelto::CMacroString text;
    if (pane != nullptr) {
        const plat::gfx::Point origin = pane->GetOrigin();
        const std::string view = std::to_string(origin.x) + ", " + std::to_string(origin.y) + ", " +
                                 std::to_string(pane->GetScale().first);
        // Widening unit by unit is enough, as numbers and separators are plain ASCII.
        text.AssignWide(std::u16string(view.begin(), view.end()).c_str());
    }
    result.SetString(text);
}

}  // namespace khost
