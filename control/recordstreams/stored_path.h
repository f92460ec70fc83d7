#pragma once
// A file path as the settings records store it: code page 932, zero-terminated in a fixed field,
// relative to the document file's folder unless asked for in full. A network path (two leading
// backslashes, a server and a share) that is not made relative is stored with one space between
// its root and the rest, which the decoder takes out again (only there: a space inside the root
// is the path's own).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vlk {

// The longest path a stored path may have, in UTF-16 units and in bytes.
inline constexpr size_t kMaxStoredPathUnits = 259;
inline constexpr size_t kMaxStoredPathBytes = 260;

// The folder of a document path: everything before its file name, without the final separator.
std::u16string_view DocumentFolderOf(std::u16string_view documentPath);

// The path made absolute against the folder; nullopt when it does not fit kMaxStoredPathUnits
// or there is no folder. A drive or network path stays as it is.
std::optional<std::u16string> MakePathAbsolute(std::u16string_view path, std::u16string_view folder);
// The path relative to the folder when it lies inside it; the path unchanged when it is already
// relative; nullopt when it cannot be made relative.
std::optional<std::u16string> MakePathRelative(std::u16string_view path, std::u16string_view folder);

// Stores the path into the field (zero-padded): true, or false (the field zeroed) when the path
// is too long for kMaxStoredPathUnits or the field, or has no code page 932 form. With absolute,
// a relative path is stored in full against the folder; without, an absolute one relative to it.
[[nodiscard]] bool EncodeStoredPath(std::u16string_view path, std::span<uint8_t> field, bool absolute,
                                    std::u16string_view folder);
// The path of a stored field (up to its first zero byte): the full path, made absolute against
// the folder when it is relative; nullopt when it cannot be converted or passes maxUnits.
std::optional<std::u16string> DecodeStoredPath(std::span<const uint8_t> field, size_t maxUnits,
                                               std::u16string_view folder);

}  // namespace vlk
