/*
 * Moves the keyboard focus to the window whose handle a macro passes, and discards the platform
 * call's answer.
 */
#include "host/objects/status_object.h"
#include "platform/win/input_state.h"

namespace khost {

void CStatusObject::SetFocus(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t handle = args.GetItem(0)->ToLong();
    static_cast<void>(plat::win::SetFocus(static_cast<plat::win::WindowHandle>(handle)));
}

}  // namespace khost
