/*
 * Reads and writes registry values under the current-user root. The string and binary reads both
 * go through ReadUserValue and then check the form of what came back. Apart from ProfilePath, the
 * functions use the path as given, so a caller wanting the profile prefix builds the path with
 * ProfilePath first.
 */
#include "control/styles/profile_values.h"

#include <utility>

#include "platform/registry/registry.h"

namespace vlk {

std::u16string ProfilePath(std::u16string_view key) {
    // The two parts are joined as they are, with no separator put between them.
    std::u16string path(kUserProfileKey);
    path += key;
    return path;
}

std::optional<plat::RegistryValue> ReadUserValue(std::u16string_view path, std::u16string_view name) {
    plat::RegistryValue value;
    // Every status but Success ends as an absent value, so a caller cannot tell a missing value
    // from a failed read.
    if (plat::CurrentRegistry().QueryValue(plat::RegistryRoot::CurrentUser, path, name, value) !=
        plat::RegStatus::Success) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::u16string> ReadUserString(std::u16string_view path, std::u16string_view name) {
    std::optional<plat::RegistryValue> value = ReadUserValue(path, name);
    if (!value || value->AsString() == nullptr) return std::nullopt;
    return *value->AsString();
}

std::optional<std::vector<uint8_t>> ReadUserBytes(std::u16string_view path, std::u16string_view name, size_t size) {
    std::optional<plat::RegistryValue> value = ReadUserValue(path, name);
    // A longer value is refused too, not cut: with size 4, five stored bytes give nothing.
    if (!value || value->AsBinary() == nullptr || value->AsBinary()->size() != size) return std::nullopt;
    return *value->AsBinary();
}

bool WriteUserString(std::u16string_view path, std::u16string_view name, std::u16string_view text) {
    return plat::CurrentRegistry().SetValue(plat::RegistryRoot::CurrentUser, path, name,
                                            plat::RegistryValue::String(std::u16string(text))) == plat::RegStatus::Success;
}

bool WriteUserBytes(std::u16string_view path, std::u16string_view name, std::vector<uint8_t> bytes) {
    return plat::CurrentRegistry().SetValue(plat::RegistryRoot::CurrentUser, path, name,
                                            plat::RegistryValue::Binary(std::move(bytes))) == plat::RegStatus::Success;
}

}  // namespace vlk
