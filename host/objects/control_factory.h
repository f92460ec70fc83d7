#pragma once
// How the host's windows come by a document control: the maker of controls by ProgID, set by
// the host's object of controls (which sites them in frames of their own).

#include <functional>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace khost {

using ControlFactory = std::function<plat::ComPtr<kelto::CDispatchPart>(std::u16string_view progId)>;

// Replaces the maker; an empty one leaves the windows without controls.
void SetControlFactory(ControlFactory factory);
// A new control of that ProgID, its automation interface; null without a maker or when the
// control could not be made.
plat::ComPtr<kelto::CDispatchPart> MakeControl(std::u16string_view progId);

}  // namespace khost
