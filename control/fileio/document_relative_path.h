#pragma once
// Paths that documents keep: the classification of a path, its expansion and normalisation, and
// the conversion between the absolute paths used in memory and paths relative to the folder of
// the document that stores them. Paths are Windows-style ("C:\docs\x.qkd", "\\server\share\x")
// or local ("/home/docs/x.qkd"); both separators count, and a path built here takes the
// separator of the path it is built on.
//
// Paths read from a document are outside data. A path holds at most kMaxPathUnits units; a path
// that is longer, holds a 0 or another control character, a ':' past its drive, or names a
// drive without a separator after it ("C:x", relative to a drive's current folder) is
// malformed, and every operation refuses it (0) and leaves its output as it was. A relative path
// that climbs above the root of the folder it is resolved against is refused as well, rather
// than clamped at the root.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {

inline constexpr size_t kMaxPathUnits = 260;

namespace path_kind {
inline constexpr int32_t kMalformed = 0;
inline constexpr int32_t kRelative = 1;
inline constexpr int32_t kAbsolute = 2;  // a drive, a network share or a separator first
}  // namespace path_kind

[[nodiscard]] int32_t ClassifyPath(std::u16string_view path);

// An absolute path is copied unchanged: 1 when it is shorter than size, else 0. A relative path
// is expanded against the process's current folder (a local path, as the paths in memory are);
// when it cannot be (no current folder, or a result over the limit), it is copied as an absolute
// one.
[[nodiscard]] int32_t FullPathOf(std::u16string_view path, std::u16string& out, size_t size);

// No path gives an empty result and 1; an absolute path is copied as by FullPathOf; a relative
// one has its "." and ".." steps resolved ("a\..\b" is "b"; leading ".." steps stay), or is
// copied unchanged when that is not possible.
[[nodiscard]] int32_t NormalisePath(std::optional<std::u16string_view> path, std::u16string& out, size_t size);

// A relative path becomes the path in the document's folder (pic\a.bmp beside C:\docs\x.qkd:
// C:\docs\pic\a.bmp). 1 when nothing was to be done (an absolute path, no document path) or the
// resolved path, shorter than size, replaced the path; 0 when it did not fit, or was malformed,
// or the document path is not absolute.
[[nodiscard]] int32_t ResolveAgainstDocument(std::u16string_view documentPath, std::u16string& path, size_t size);

// An absolute path becomes relative to the document's folder, with '\' separators. 1 when
// nothing was to be done (the path is relative) or the relative path replaced the path; 0
// without a document path, when the drives (or shares) differ, when the result is empty, not
// shorter than kMaxPathUnits or not shorter than size, or the path was malformed.
[[nodiscard]] int32_t MakeRelativeToDocument(std::u16string_view documentPath, std::u16string& path, size_t size);

}  // namespace vlk
