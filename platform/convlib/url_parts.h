#pragma once
// The conversion library's URL operations: the four-part split of a path or URL and its
// composition, the resolution of a reference against a base, and the relative reference from a
// base to a target. Strings are UTF-16; both '/' and '\' separate components.
//
// Split: the location is a drive ("C:", "C|") or a scheme of two or more letters with its colon
// ("http:", "file:"); the folder runs from there to the last separator before any query ('?') or
// fragment ('#'), that separator included (for a URL it holds the "//host"); the file name is
// the rest; the extension is what follows the last dot of the file name before its query or
// fragment. A UNC path ("\\host\share\a") has "\\host" as its location. Location + folder + file
// name gives the input back. Strings that are empty, longer than kMaxUrlUnits or hold a 0 unit
// are not split.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

inline constexpr size_t kMaxUrlUnits = 4096;

struct UrlParts {
    std::u16string location;
    std::u16string folder;
    std::u16string fileName;
    std::u16string extension;
};

// Resolution modes.
inline constexpr uint32_t kResolveReference = 8;  // a reference against a base document
inline constexpr uint32_t kResolveBaseIsFolder = 4;  // the base names a folder, not a document

[[nodiscard]] std::optional<UrlParts> SplitUrl(std::u16string_view url);
// location + folder + file name; nothing when the result would exceed kMaxUrlUnits.
[[nodiscard]] std::optional<std::u16string> ComposeUrl(const UrlParts& parts);

// The reference resolved against the base (mode kResolveReference, with kResolveBaseIsFolder
// when the base is a folder): a reference with a location stands as it is; "//host..." takes
// the base's scheme; a rooted one the base's location (and host); any other is put after the
// base's folder. "." and ".." steps of the path are then resolved ("..", above the root, stays
// at the root). Nothing when either cannot be split or for another mode.
[[nodiscard]] std::optional<std::u16string> ResolveUrl(std::u16string_view reference, std::u16string_view base,
                                                       uint32_t mode);

// The relative reference that leads from the base document to the target ('/'-separated, with
// "../" steps); nothing when either cannot be split, their locations (compared without regard to
// ASCII case) or hosts differ, or for another mode than kResolveReference.
[[nodiscard]] std::optional<std::u16string> MakeRelativeUrl(std::u16string_view base, std::u16string_view target,
                                                            uint32_t mode);

}  // namespace plat
