/*
 * Settles who gets a left-button press while an embedded object is active with its user interface.
 * A press inside the object's rectangle is offered to the object and leaves it active whatever it
 * answers, while a press outside deactivates it. The result tells the caller which case applied,
 * since the caller sets the mode that follows.
 */
#include "control/automation/edit/active_item_press.h"

#include "control/core/olebase/vl_client_doc.h"
#include "control/core/shell/vireon_control.h"
#include "control/frames/client_document.h"
#include "platform/com/in_place_mouse_target.h"
#include "platform/win/messages.h"

namespace vlk {

ActiveItemPress PressWithActiveItem(CVireonControl& control, plat::gfx::Point point, uint32_t keys) {
    const CVlClientDoc* document = control.GetClientDoc();
    auto* item = document != nullptr ? dynamic_cast<CVadFrameInfo*>(document->GetUIActiveItem()) : nullptr;
    if (item == nullptr) return ActiveItemPress::kNoItem;
    const plat::gfx::Rect& place = item->GetPositionRect();
    // Right and bottom are exclusive: with left 10 and right 20, x = 19 is inside and x = 20
    // deactivates.
    const bool inside = point.x >= place.left && point.x < place.right && point.y >= place.top && point.y < place.bottom;
    if (inside) {
        const auto target = plat::QueryInterfaceOrNull<plat::IInPlaceMouseTarget>(item->GetObject(), plat::IID_IInPlaceMouseTarget);
        if (target && target->OnMouseMessage(plat::win::WM_LBUTTONDOWN, keys, point, place) == plat::S_OK) {
            return ActiveItemPress::kTaken;
        }
        return ActiveItemPress::kInside;
    }
    // As the frame's Deactivate: the caller sets the mode the press leads to.
    item->SetDeactivateRequest(true);
    static_cast<void>(item->InPlaceDeactivateObject());
    return ActiveItemPress::kDeactivated;
}

}  // namespace vlk
