// The frame item objects' selection members (see frame_items.h).

#include "common/macro_value.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_items.h"

namespace vlk {

void CFrameItemMembers::PutSelectedProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CFrameController* controller = LiveController();
    if (controller == nullptr) return;
    if (args.GetPutValue()->ToBool()) {
        static_cast<void>(controller->SelectFrameOnPage(slot_, true));  // 0: not laid out, nothing selected
    } else {
        controller->DeselectFrameOnPage(slot_);
    }
}

void CFrameItemMembers::CallSelect(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CFrameController* controller = LiveController();
    if (controller == nullptr) return;
    // Only a Release given as false keeps the frames selected before.
    const kelto::CMacroValue* release = args.GetItem(0);
    const bool extend = release->GetType() != kelto::macro_type::kEmpty && !release->ToBool();
    static_cast<void>(controller->SelectFrameOnPage(slot_, extend));  // 0: not laid out, nothing selected
}

}  // namespace vlk
