#pragma once
// VAPP_ADDCOMPONENT: the add-on command components that setup lists in the registry, each a
// macro project file. Each component's project is opened among the host's projects under the
// component's name, its command set attached to the application's command set, and its start-up
// macro library ("STARTUP_" + name), when it has one, loaded, run and unloaded. A component that
// fails is reported and taken back (project closed, command set detached, library unloaded);
// the next one goes on.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The registry key that lists the components of the stored edition: one value a component,
// named by the component and holding its project file's path.
const char16_t* AddOnComponentsKey();

// At most this many components of the key are walked; the rest are let go.
inline constexpr int kMostAddOnComponents = 256;

void VappAddComponent(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
