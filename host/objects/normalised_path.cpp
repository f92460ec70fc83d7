/*
 * Tidies a path purely as text, without looking at the disk.
 */
#include "host/objects/normalised_path.h"

#include <algorithm>
#include <filesystem>

namespace khost {

std::u16string NormalisedPath(std::u16string path) {
    // Must come first: where "/" is the only separator, lexically_normal would take a backslash
    // for part of a name.
    std::replace(path.begin(), path.end(), u'\\', u'/');
    return std::filesystem::path(path).lexically_normal().u16string();
}

}  // namespace khost
