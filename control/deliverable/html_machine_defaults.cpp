/*
 * Makes sure the machine-wide setting names an existing parser rule file: the stored value is read
 * and tested first, and a write happens only when that test fails.
 */
#include "control/deliverable/html_machine_defaults.h"

#include <filesystem>
#include <system_error>

#include "platform/modules/html/html_parser_library.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"

namespace vlk {

bool RegisterHtmlMachineDefaults() {
    plat::Registry& registry = plat::CurrentRegistry();
    plat::RegistryValue value;
    if (registry.QueryValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue, value) ==
            plat::RegStatus::Success) {
        if (const std::u16string* path = value.AsString()) {
            std::error_code error;
            // This overload reports a path that cannot be examined as false instead of throwing,
            // so such a value is replaced too.
            if (!path->empty() && std::filesystem::is_regular_file(plat::Utf16ToUtf8(*path), error)) return true;
        }
    }
    return registry.SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue,
                             plat::RegistryValue::String(std::u16string(plat::html::InstalledParserRuleFile()))) ==
           plat::RegStatus::Success;
}

}  // namespace vlk
