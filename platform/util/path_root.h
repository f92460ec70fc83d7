#pragma once
// A Windows-style path split into its root part and its folder part: "C:" and "\dir\file" for a
// drive path, "\\server\share" and "\dir\file" for a network share, no root for any other path.
// Both separators count.

#include <string_view>

namespace plat {

// Both separators of a Windows-style path.
constexpr bool IsPathSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

struct PathRootParts {
    std::u16string_view root;
    std::u16string_view rest;  // everything after the root
};

// A network path without a server or share name has no root.
PathRootParts SplitPathRoot(std::u16string_view path);

}  // namespace plat
