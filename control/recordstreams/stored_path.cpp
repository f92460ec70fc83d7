/*
 * Converts file paths between UTF-16 and the fixed code page 932 fields of the settings records.
 * Encoding first rebases the path against the folder, then converts it, checks the byte count and
 * copies it into the zeroed field. Decoding runs the other way and makes relative paths absolute
 * again. Both directions share the rebasing functions, which expect a folder without its final
 * separator, the form DocumentFolderOf gives. No state is kept between calls.
 */
#include "control/recordstreams/stored_path.h"

#include <algorithm>
#include <vector>

#include "platform/text/code_page_932.h"
#include "platform/util/path_name.h"
#include "platform/util/path_root.h"

namespace vlk {
namespace {


bool IsNetworkPath(std::u16string_view path) {
    return path.size() >= 2 && plat::IsPathSeparator(path[0]) && plat::IsPathSeparator(path[1]);
}

// A single leading separator also counts as a root here, so "\x" is never taken for a path
// relative to the folder.
bool HasRoot(std::u16string_view path) {
    return !plat::SplitPathRoot(path).root.empty() || (!path.empty() && plat::IsPathSeparator(path[0]));
}

// Only the ASCII letters are folded, and "/" equals "\"; other letters must match exactly.
char16_t FoldCase(char16_t unit) {
    if (unit == u'/') return u'\\';
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

bool SameUnits(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return FoldCase(x) == FoldCase(y);
           });
}

// The root and the names of an absolute path with "." and ".." taken out; nullopt when ".."
// climbs above the root.
std::optional<std::u16string> Normalised(std::u16string_view root, std::u16string_view rest) {
    std::vector<std::u16string_view> names;
    size_t at = 0;
    // The bound includes the size itself, so an empty rest or a final separator yields one empty
    // name, which is skipped. For "\a\..\b" the names are empty, "a", ".." and "b", and the result
    // is the root followed by "\b".
    while (at <= rest.size()) {
        size_t end = at;
        while (end < rest.size() && !plat::IsPathSeparator(rest[end])) ++end;
        const std::u16string_view name = rest.substr(at, end - at);
        if (name == u"..") {
            if (names.empty()) return std::nullopt;
            names.pop_back();
        } else if (!name.empty() && name != u".") {
            names.push_back(name);
        }
        at = end + 1;
    }
    std::u16string path(root);
    for (const std::u16string_view name : names) {
        path += u'\\';
        path += name;
    }
    return path;
}

}  // namespace

// The result views the caller's string and must not outlive it. Repeated separators before the
// name are all dropped.
std::u16string_view DocumentFolderOf(std::u16string_view documentPath) {
    size_t end = plat::FindPathNameBounds(documentPath).nameStart;
    while (end > 0 && plat::IsPathSeparator(documentPath[end - 1])) --end;
    return documentPath.substr(0, end);
}

std::optional<std::u16string> MakePathAbsolute(std::u16string_view path, std::u16string_view folder) {
    // A path with its own root returns as it is, without the length check below.
    if (!plat::SplitPathRoot(path).root.empty()) return std::u16string(path);
    if (folder.empty()) return std::nullopt;
    const plat::PathRootParts base = plat::SplitPathRoot(folder);
    std::optional<std::u16string> full;
    // A leading separator starts from the folder's root: "\x" against "C:\doc" gives "C:\x".
    // Otherwise the path is appended to the folder, so "..\b" against "C:\doc\sub" gives
    // "C:\doc\b".
    if (!path.empty() && plat::IsPathSeparator(path[0])) {
        full = Normalised(base.root, path);
    } else {
        std::u16string joined(base.rest);
        joined += u'\\';
        joined += path;
        full = Normalised(base.root, joined);
    }
    if (!full || full->size() > kMaxStoredPathUnits) return std::nullopt;
    return full;
}

std::optional<std::u16string> MakePathRelative(std::u16string_view path, std::u16string_view folder) {
    if (!HasRoot(path)) return std::u16string(path);
    // A separator must follow the folder part, or "C:\docs\a" would pass as lying in "C:\doc". At
    // least one unit must follow that separator, so the folder itself is not made relative.
    if (folder.empty() || path.size() <= folder.size() + 1 || !plat::IsPathSeparator(path[folder.size()]) ||
        !SameUnits(path.substr(0, folder.size()), folder)) {
        return std::nullopt;
    }
    return std::u16string(path.substr(folder.size() + 1));
}

bool EncodeStoredPath(std::u16string_view path, std::span<uint8_t> field, bool absolute, std::u16string_view folder) {
    // Zeroing first gives the padding and the terminator, and leaves an empty field on each
    // failure below.
    std::fill(field.begin(), field.end(), uint8_t{0});
    if (path.empty()) return !field.empty();
    if (path.size() > kMaxStoredPathUnits) return false;
    const std::optional<std::u16string> moved =
        absolute ? MakePathAbsolute(path, folder) : MakePathRelative(path, folder);
    // A path that cannot be rebased is stored as it came, such as a file outside the folder.
    const std::u16string stored = moved.value_or(std::u16string(path));
    std::optional<std::string> bytes = plat::Utf16ToCp932(stored);
    // A byte count equal to the field size fails too, because the terminating zero needs a byte.
    if (!bytes || bytes->size() > kMaxStoredPathBytes || bytes->size() >= field.size()) return false;
    if (!absolute && !moved && IsNetworkPath(stored)) {
        // The root ends where the converted rest begins: the rest's bytes are counted from the end.
        const plat::PathRootParts parts = plat::SplitPathRoot(stored);
        const std::optional<std::string> rest = plat::Utf16ToCp932(parts.rest);
        // The added space needs one more byte: 63 bytes fit a field of 64, but not with the space.
        if (!rest || bytes->size() + 1 >= field.size()) return false;
        // Units and bytes differ for double-byte characters, so the root's unit count cannot serve
        // as the position. With 20 bytes in all and a rest of 8, the space goes in at byte 12.
        bytes->insert(bytes->size() - rest->size(), 1, ' ');
    }
    std::copy(bytes->begin(), bytes->end(), field.begin());
    return true;
}

std::optional<std::u16string> DecodeStoredPath(std::span<const uint8_t> field, size_t maxUnits,
                                               std::u16string_view folder) {
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    const std::string_view bytes(reinterpret_cast<const char*>(field.data()), static_cast<size_t>(end - field.begin()));
    if (bytes.empty()) return std::u16string();
    std::optional<std::u16string> path = plat::Cp932ToUtf16(bytes);
    if (!path || path->empty() || path->size() > maxUnits) return std::nullopt;
    // A drive path is complete and needs no folder.
    if (path->size() >= 2 && (*path)[1] == u':') return path;
    if (IsNetworkPath(*path)) {
        // The space that the encoder puts after the root ends the share's name as the root is
        // split; a space inside the root is the path's own.
        const size_t rootLength = plat::SplitPathRoot(*path).root.size();
        // The root's last unit is the stored space: "\\srv\share \dir" becomes "\\srv\share\dir".
        if (rootLength != 0 && (*path)[rootLength - 1] == u' ') path->erase(rootLength - 1, 1);
        return path;
    }
    // A document without a folder keeps the relative path as it is.
    if (folder.empty()) return path;
    std::optional<std::u16string> full = MakePathAbsolute(*path, folder);
    if (!full || full->size() > maxUnits) return std::nullopt;
    return full;
}

}  // namespace vlk
