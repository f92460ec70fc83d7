#pragma once
// The control module's named data resources (RCDATA): fixed byte blocks found by name, as the
// module's resource section would give them. The blocks hold code-page-932 text and
// little-endian numbers in the layout that each reader of a block expects.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace plat {

// The bytes of the named block (names compare exactly); nullopt when the module has none.
[[nodiscard]] std::optional<std::span<const uint8_t>> FindNamedResource(std::string_view name);

}  // namespace plat
