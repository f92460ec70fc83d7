#pragma once
// Where a path's file name and its extension begin. The name is what follows the last '/' or
// '\'; its extension is what follows the name's last '.', unless that '.' is the name's first
// unit: a leading dot names a hidden file, which has no extension.

#include <cstddef>
#include <string_view>

namespace plat {

struct PathNameBounds {
    size_t nameStart = 0;  // the name's first unit (the path's length after a final separator)
    size_t stemEnd = 0;    // the extension's '.'; the path's length when the name has none
};

PathNameBounds FindPathNameBounds(std::u16string_view path);

}  // namespace plat
