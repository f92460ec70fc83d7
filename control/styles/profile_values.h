#pragma once
// Reads and writes of the user's registry settings (current-user root): a value, a string, or a
// binary value of an exact size. Each read gives nothing when the value is absent or of another
// form, so that the caller keeps its defaults.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/core/runtime/registry_key.h"
#include "platform/registry/registry_value.h"

namespace vlk {

// The path of a key below the user profile.
std::u16string ProfilePath(std::u16string_view key);

// path is a full key path below the current-user root.
[[nodiscard]] std::optional<plat::RegistryValue> ReadUserValue(std::u16string_view path, std::u16string_view name);
[[nodiscard]] std::optional<std::u16string> ReadUserString(std::u16string_view path, std::u16string_view name);
// A binary value of exactly `size` bytes.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadUserBytes(std::u16string_view path, std::u16string_view name,
                                                                size_t size);
// The value written under path (the key made when missing); false when the registry refuses it.
[[nodiscard]] bool WriteUserString(std::u16string_view path, std::u16string_view name, std::u16string_view text);
[[nodiscard]] bool WriteUserBytes(std::u16string_view path, std::u16string_view name, std::vector<uint8_t> bytes);

}  // namespace vlk
