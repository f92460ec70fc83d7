/*
 * Shows the host's message once per set-aside registry file, in turn, ignoring the result of each.
 */
#include "host/objects/registry_notice.h"

#include "host/objects/scripted_prompts.h"

namespace khost {

void ShowSetAsideRegistryFiles(const plat::Registry& registry) {
    for (const std::string& file : registry.SetAsideFiles()) {
        (void)ShowScriptedMessage(kRegistrySetAsideMessage, " File=" + file);
    }
}

}  // namespace khost
