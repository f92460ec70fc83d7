// The control's key filter: an embedded object's turn, the key table's commands and the keys
// reported to the host.

#include <algorithm>

#include "control/core/shell/control_events.h"
#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/key_event_lists.h"
#include "control/core/shell/vireon_control.h"
#include "platform/com/ole_interfaces.h"
#include "platform/util/word_packing.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr int32_t kFigureEditMode = 10;

}  // namespace

int32_t CVireonControl::PreTranslateMessage(const plat::win::Message& message) {
    bool uiDead = false;
    if (GetAmbientProperty(plat::DISPID_AMBIENT_UIDEAD, &uiDead) && uiDead) return 0;
    const plat::win::WindowHandle window = window_;
    if (window == 0 || !keyEventTranslation_) return 0;
    if (message.window != window && !plat::win::IsChild(window, message.window)) return 0;
    if (functionMode_ == kFigureEditMode) {
        const plat::OleMessage oleMessage{message.window, message.message, message.wParam, message.lParam};
        // The drawing control first, then an object active in place.
        if (model_ != nullptr && model_->TranslateDrawingKey(oleMessage)) return 1;
        if (plat::IOleInPlaceActiveObject* inner = GetInnerActiveObject()) {
            if (inner->TranslateAccelerator(&oleMessage) == plat::S_OK) return 1;
        }
    }
    if (keyTable_ != 0 && plat::win::TranslateAccelerator(window, keyTable_, message)) return 1;
    const bool keyDown = message.message == plat::win::WM_KEYDOWN || message.message == plat::win::WM_SYSKEYDOWN;
    if (!keyDown || message.wParam == 0) return 0;
    // The key code travels in the event's first (long) argument.
    const int32_t key = plat::LowHalf(message.wParam);
    const int32_t shiftState = plat::win::GetModifierKeys();
    if (IsReportedKey(key, shiftState) == 0) return 0;
    // A host that lets the control go during the event leaves it alive until the answer.
    ExternalAddRef();
    keyDisposed_ = false;
    FireEventValues(event_id::kKeyEvent, {key, shiftState});
    const int32_t consumed = keyDisposed_ ? 1 : 0;
    ExternalRelease();
    return consumed;
}

int32_t CVireonControl::IsReportedKey(int32_t virtualKey, int32_t shiftState) const {
    const IEditRootLink* root = editRoot_.get();
    if (root != nullptr && root->GetRangeMarkingState() == 1 && shiftState == kShiftStateCtrl &&
        (virtualKey == 'G' || virtualKey == 'J')) {
        return 0;
    }
    const bool ruledTable = root != nullptr && root->IsRuledTableKeyState();
    const std::span<const uint32_t> list = KeyEventList(functionMode_, keyAssign_, ruledTable);
    return std::find(list.begin(), list.end(), KeyEventEntry(virtualKey, shiftState)) != list.end() ? 1 : 0;
}

}  // namespace vlk
