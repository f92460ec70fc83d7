#pragma once
// Writes of the control's user settings below the edition's user profile key (current-user
// root). A value path names the key below the profile and the value: "System\Document\Name"
// is the value "Name" of the key "System\Document"; a path without a backslash names a value of
// the profile key itself. The key is created when missing.

#include <cstdint>
#include <span>
#include <string_view>

namespace vlk {

// Each gives 0 on success, else the registry's error number (87 for a path or name over the
// registry's limits, 1013 when the change could not be stored).
// A byte value of bytes.size() bytes.
[[nodiscard]] int32_t WriteProfileValue(std::u16string_view valuePath, std::span<const uint8_t> bytes);
// A string value.
[[nodiscard]] int32_t WriteProfileString(std::u16string_view valuePath, std::u16string_view text);

}  // namespace vlk
