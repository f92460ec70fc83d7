/*
 * Looks up the user name in a product's registration key and falls back to the current user's
 * name.
 */
#include "platform/registry/registered_user.h"

#include "platform/base/user_name.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"

namespace plat {

std::u16string RegisteredUserName(std::u16string_view product, std::u16string_view version) {
    std::u16string key = u"SOFTWARE\\";
    key.append(product).append(u"\\").append(version).append(u"\\Registration");
    RegistryValue value;
    const std::u16string* name = nullptr;
    if (CurrentRegistry().QueryValue(RegistryRoot::LocalMachine, key, u"UserName", value) == RegStatus::Success) {
        name = value.AsString();
    }
    // A failed query, a value that yields no string and an empty string all take this fallback.
    if (name == nullptr || name->empty()) return CurrentUserName();
    return std::u16string(Utf16Prefix(*name, kMaxUserNameUnits));
}

}  // namespace plat
