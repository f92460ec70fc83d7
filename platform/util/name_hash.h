#pragma once
// A short fixed-length stand-in for a file name too long to carry a prefix or suffix: 16
// lowercase hex digits of a 64-bit xor-multiply hash of its bytes. Stable across runs and
// builds, so that the files named by it are found again.

#include <string>
#include <string_view>

namespace plat {

std::string NameHashHex(std::string_view name);

}  // namespace plat
