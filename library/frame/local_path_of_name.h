#pragma once
// The local path a file name from a macro stands for: a local absolute path, or a Windows-style
// path mapped through the process's drives; none for a name that names no place.

#include <optional>
#include <string>
#include <string_view>

namespace klib {

std::optional<std::string> LocalPathOfName(std::u16string_view fileName);

}  // namespace klib
