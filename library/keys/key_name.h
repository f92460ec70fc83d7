#pragma once
// Key names of key assignments: modifier prefixes ("~" Shift, "^" Ctrl, "#" the third modifier,
// each at most once) and then one digit or letter, or a named key ("{F12}", "{ENTER}", ";" ...).

#include <cstdint>
#include <optional>
#include <string_view>

namespace klib {

namespace key_shift {
inline constexpr uint16_t kShift = 1;
inline constexpr uint16_t kCtrl = 2;
inline constexpr uint16_t kThird = 4;
}  // namespace key_shift

struct KeyOfName {
    uint16_t keyCode = 0;
    uint16_t shift = 0;

    bool operator==(const KeyOfName&) const = default;
};

// The key a name stands for (any letter case); none when the name does not parse.
std::optional<KeyOfName> ParseKeyName(std::string_view name);

// The key code a lookup by code uses: the codes that share a key with another are folded into it.
uint16_t NormalizeKeyCode(uint16_t keyCode);

}  // namespace klib
