/*
 * Splits a value path into key and value name and stores the value in the current registry,
 * passing its status back as a number.
 */
#include "control/core/runtime/profile_writer.h"

#include <string>
#include <vector>

#include "control/core/runtime/registry_key.h"
#include "platform/registry/registry.h"

namespace vlk {
namespace {

[[nodiscard]] int32_t WriteProfile(std::u16string_view valuePath, plat::RegistryValue value) {
    // The last backslash divides the path: "A\B\C" splits at 3 into key "A\B" and name "C". The
    // profile key already ends in a backslash, so the key part is appended directly.
    const size_t split = valuePath.rfind(u'\\');
    std::u16string key(kUserProfileKey);
    std::u16string_view name = valuePath;
    if (split != std::u16string_view::npos) {
        key += valuePath.substr(0, split);
        name = valuePath.substr(split + 1);
    }
    return static_cast<int32_t>(
        plat::CurrentRegistry().SetValue(plat::RegistryRoot::CurrentUser, key, name, std::move(value)));
}

}  // namespace

int32_t WriteProfileValue(std::u16string_view valuePath, std::span<const uint8_t> bytes) {
    // Copies the bytes, so the caller's buffer is free after the call.
    return WriteProfile(valuePath, plat::RegistryValue::Binary(std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

int32_t WriteProfileString(std::u16string_view valuePath, std::u16string_view text) {
    return WriteProfile(valuePath, plat::RegistryValue::String(std::u16string(text)));
}

}  // namespace vlk
