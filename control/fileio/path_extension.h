#pragma once
// The extension of a file's path as the file code compares and replaces it. A path's name is
// what follows its last '\' or '/'; its extension is what follows the last '.' of the name
// (empty when the name has no '.' or only a leading one: ".qkd" is a hidden file's name).

#include <string>
#include <string_view>

namespace vlk {

std::u16string_view PathExtension(std::u16string_view path);

// Whether the path's extension equals extension without regard to the case of ASCII letters.
bool HasExtension(std::u16string_view path, std::u16string_view extension);

// The path with its extension replaced by extension (appended when the name has none; an empty
// extension drops it with its '.').
std::u16string ReplaceExtension(std::u16string_view path, std::u16string_view extension);

}  // namespace vlk
