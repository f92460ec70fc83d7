/*
 * Splits a path at the '.' before its extension, with one shared stem length so that reading,
 * comparing and replacing agree on the place.
 */
#include "control/fileio/path_extension.h"

#include "platform/util/ascii_case.h"
#include "platform/util/path_name.h"

namespace vlk {

namespace {

// The length of the path without its extension and the '.' before it.
size_t StemLength(std::u16string_view path) { return plat::FindPathNameBounds(path).stemEnd; }

}  // namespace

std::u16string_view PathExtension(std::u16string_view path) {
    const size_t stem = StemLength(path);
    // For "a.qkd" the stem length is 1 and the extension starts at 2. Without a '.', stem + 1
    // would lie past the end and substr would throw.
    return stem == path.size() ? std::u16string_view() : path.substr(stem + 1);
}

bool HasExtension(std::u16string_view path, std::u16string_view extension) {
    return plat::EqualsNoCaseAscii(PathExtension(path), extension);
}

std::u16string ReplaceExtension(std::u16string_view path, std::u16string_view extension) {
    std::u16string result(path.substr(0, StemLength(path)));
    if (!extension.empty()) {
        result += u'.';
        result += extension;
    }
    return result;
}

}  // namespace vlk
