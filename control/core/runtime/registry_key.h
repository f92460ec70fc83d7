#pragma once
// The control's reader of its user settings: one key below the edition's user profile key
// (current-user root). Open reads the key's values once into the reader; the reads then
// convert a value by name or by position. A value that is missing or of a form the read does
// not take reads as missing, so that the caller keeps its default.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry/registry_value.h"

namespace vlk {

// The key below which the edition keeps its user settings (current-user root).
inline constexpr std::u16string_view kUserProfileKey = u"KeltoZove\\1.0\\USER\\";

class CRegistryKey {
public:
    // Reads the values of `subkey` below the user profile key: 1 when the key exists. When it
    // does not, 0, and the reader keeps the values it held (none before the first Open).
    [[nodiscard]] int32_t Open(std::u16string_view subkey);

    // Each read gives 1 with the converted value, or 0 with `out` untouched when no key was
    // opened, the value is missing or its form does not convert:
    // a number: a 32-bit number, or decimal integer text within 32 bits;
    [[nodiscard]] int32_t GetLong(std::u16string_view name, int32_t& out) const;
    // a real: a 32-bit number, or finite decimal text;
    [[nodiscard]] int32_t GetDouble(std::u16string_view name, double& out) const;
    // a string: text, or a 32-bit number as decimal text.
    [[nodiscard]] int32_t GetString(std::u16string_view name, std::u16string& out) const;
    // The same by position, in the order the values were created.
    [[nodiscard]] int32_t GetLongAt(uint32_t index, int32_t& out) const;
    [[nodiscard]] int32_t GetStringAt(uint32_t index, std::u16string& out) const;

private:
    using Value = std::pair<std::u16string, plat::RegistryValue>;

    // The value of that name (ASCII case ignored), or null.
    const plat::RegistryValue* Find(std::u16string_view name) const;
    const plat::RegistryValue* At(uint32_t index) const;

    std::vector<Value> values_;
    bool open_ = false;
};

}  // namespace vlk
