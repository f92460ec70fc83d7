#pragma once
// At start-up the host tells the user of each damaged registry file that was set aside (kept
// under another name while the settings start empty), through its message procedure.

#include <cstdint>

#include "platform/registry/registry.h"

namespace khost {

// The host's own message (outside the error-message library's codes): "File" names the file
// the damaged settings were kept in.
inline constexpr int32_t kRegistrySetAsideMessage = 0x7F000001;

// Shows kRegistrySetAsideMessage for each file the registry's store set aside.
void ShowSetAsideRegistryFiles(const plat::Registry& registry);

}  // namespace khost
