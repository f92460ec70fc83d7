#pragma once
// The program's named data resources (type RCDATA): fixed byte blocks that the control reads by
// name for its built-in defaults. Each is listed once in named_resources.cpp.

#include <cstdint>
#include <span>
#include <string_view>

namespace plat {

// The bytes of the RCDATA resource of that name (exact match); empty when there is none.
[[nodiscard]] std::span<const uint8_t> FindRcData(std::string_view name);

}  // namespace plat
