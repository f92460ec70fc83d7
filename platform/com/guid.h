#pragma once
// 128-bit class and interface identifiers, with the registry text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct GUID {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    friend bool operator==(const GUID&, const GUID&) = default;
    friend auto operator<=>(const GUID&, const GUID&) = default;

    // Parses the braced text form; nullopt for anything else.
    [[nodiscard]] static std::optional<GUID> Parse(std::string_view text);
    std::string ToString() const;  // braced, upper-case hex
};

using IID = GUID;
using CLSID = GUID;

inline constexpr GUID GUID_NULL{};

}  // namespace plat
