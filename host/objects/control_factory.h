#pragma once
// How the host's windows come by a document control: the maker of controls by ProgID, set by
// the host's object of controls (which sites them in frames of their own), with its test of
// whether a name is the ProgID of a class it can be asked for.

#include <functional>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace khost {

using ControlFactory = std::function<plat::ComPtr<kelto::CDispatchPart>(std::u16string_view progId)>;
using ControlClassTest = std::function<bool(std::u16string_view name)>;

// Replaces the maker and its test; an empty maker leaves the windows without controls, an empty
// test knows no class.
void SetControlFactory(ControlFactory factory, ControlClassTest isControlClass = {});
// A new control of that ProgID, its automation interface; null without a maker or when the
// control could not be made.
plat::ComPtr<kelto::CDispatchPart> MakeControl(std::u16string_view progId);
// Whether the name is the ProgID of a registered class (false without a test).
bool IsControlClass(std::u16string_view name);

}  // namespace khost
