#include "platform/util/path_root.h"

namespace plat {

namespace {


constexpr bool IsDriveLetter(char16_t unit) { return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'); }

// The end of the name that starts at from: the next separator or the end of the path.
size_t NameEnd(std::u16string_view path, size_t from) {
    while (from < path.size() && !IsPathSeparator(path[from])) ++from;
    return from;
}

}  // namespace

PathRootParts SplitPathRoot(std::u16string_view path) {
    size_t rootLength = 0;
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u':') {
        rootLength = 2;
    } else if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
        const size_t serverEnd = NameEnd(path, 2);
        const size_t shareEnd = serverEnd < path.size() ? NameEnd(path, serverEnd + 1) : serverEnd;
        if (serverEnd > 2 && shareEnd > serverEnd + 1) rootLength = shareEnd;
    }
    return {path.substr(0, rootLength), path.substr(rootLength)};
}

}  // namespace plat
