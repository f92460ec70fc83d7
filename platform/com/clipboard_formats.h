#pragma once
// Clipboard formats registered by name: the same name always gives the same number, from
// kFirstRegisteredFormat on, for the whole process.

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

inline constexpr uint32_t kFirstRegisteredFormat = 0xC000;
inline constexpr uint32_t kLastRegisteredFormat = 0xFFFF;

// The number of the format with this name; 0 for an empty name or when every number is taken.
[[nodiscard]] uint32_t RegisterClipboardFormat(std::u16string_view name);
// The name a number was registered with; empty for a number not registered.
std::u16string GetClipboardFormatName(uint32_t format);

}  // namespace plat
