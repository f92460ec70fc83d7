/*
 * Converts paths to and from fixed code page 932 blocks, with the document path as the base.
 * Encoding cuts off the document's folder when the path begins with it, and decoding puts that
 * folder back in front of a path without a root or drive. Both take the folder with its final
 * separator, so cutting and joining need no separator handling.
 */
#include "control/recordstreams/stored_paths.h"

#include <algorithm>

#include "platform/text/code_page_932.h"
#include "platform/util/ascii_case.h"
#include "platform/util/path_name.h"

namespace vlk {
namespace {

bool IsSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

// A path from a root or a drive ("\x", "/x", "C:...") stands on its own.
bool IsRooted(std::u16string_view path) {
    return (!path.empty() && IsSeparator(path[0])) || (path.size() >= 2 && path[1] == u':');
}

// The document's folder with its final separator; empty without one.
std::u16string_view FolderOf(std::u16string_view documentPath) {
    return documentPath.substr(0, plat::FindPathNameBounds(documentPath).nameStart);
}

}  // namespace

std::optional<std::u16string> DecodeStoredPath(std::span<const uint8_t> block, std::u16string_view documentPath) {
    const auto end = std::find(block.begin(), block.end(), uint8_t{0});
    const std::string_view bytes(reinterpret_cast<const char*>(block.data()), static_cast<size_t>(end - block.begin()));
    if (bytes.empty()) return std::u16string();
    std::optional<std::u16string> path = plat::Cp932ToUtf16(bytes);
    if (!path || path->empty()) return std::nullopt;
    if (IsRooted(*path)) return path;
    // Plain joining: "." and ".." stay in the result, and a document path without a folder leaves
    // the stored path as it is.
    return std::u16string(FolderOf(documentPath)) + *path;
}

bool EncodeStoredPath(std::u16string_view path, std::u16string_view documentPath, std::span<uint8_t> block) {
    const std::u16string_view folder = FolderOf(documentPath);
    // The compared folder ends in its separator, so "C:\docs\a" does not match "C:\doc\". The path
    // must be longer, so the remainder is never empty.
    if (!folder.empty() && path.size() > folder.size() &&
        plat::EqualsNoCaseAscii(path.substr(0, folder.size()), folder)) {
        path.remove_prefix(folder.size());
    }
    const std::optional<std::string> bytes = plat::Utf16ToCp932(path);
    // Checked before writing, so on failure the block keeps its content. Equal sizes fail because
    // the NUL needs a byte.
    if (!bytes || bytes->size() >= block.size()) return false;
    std::fill(std::copy(bytes->begin(), bytes->end(), block.begin()), block.end(), uint8_t{0});
    return true;
}

}  // namespace vlk
