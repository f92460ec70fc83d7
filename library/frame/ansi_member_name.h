#pragma once
// 8-bit (code page 932) names of the late-bound calls, converted into the zero-filled buffer of
// 64 UTF-16 units that those calls look names up with.

#include <array>
#include <cstddef>

namespace klib {

struct AnsiMemberName {
    static constexpr std::size_t kMaxUnits = 63;
    std::array<char16_t, kMaxUnits + 1> units{};

    const char16_t* Get() const { return units.data(); }
};

// False for null, for bytes that are not code page 932 and for a name of more than 63 units:
// such a name is not found, never cut down to another name.
[[nodiscard]] bool ConvertAnsiMemberName(const char* name, AnsiMemberName& out);

}  // namespace klib
