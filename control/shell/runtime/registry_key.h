#pragma once
// The control's reader of its user settings: one key below the edition's user profile key
// (current-user root), read value by value. A value that is missing or of a form the read does
// not take reads as missing, so that the caller keeps its default.

#include <cstdint>
#include <string>
#include <string_view>

namespace vlk {

// The key below which the edition keeps its user settings (current-user root).
inline constexpr std::u16string_view kUserProfileKey = u"KeltoZove\\1.0\\USER\\";

class CRegistryKey {
public:
    // Opens `subkey` below the user profile key: 1 when it exists, else 0 (and every read
    // then reads as missing).
    [[nodiscard]] int32_t Open(std::u16string_view subkey);

    // 1 with the value of a 32-bit number, else 0 with `out` untouched.
    [[nodiscard]] int32_t ReadInt(std::u16string_view name, int32_t& out) const;
    // 1 with a finite real kept as decimal text (or as a 32-bit number), else 0 with `out`
    // untouched.
    [[nodiscard]] int32_t ReadDouble(std::u16string_view name, double& out) const;

private:
    std::u16string path_;
    bool open_ = false;
};

}  // namespace vlk
