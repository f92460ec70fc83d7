#pragma once
// File-system paths: the one mapping between Windows-style paths kept in documents and the
// registry ("C:\dir\file.doc") and local paths (UTF-8, '/'-separated), and the safe joining of
// a folder and a file name.

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Maps drive letters to local folders. A path rooted without a drive ("\dir\file") belongs to
// drive C. "." and ".." are resolved; a path that climbs above its drive or local root, a UNC
// path, an unmapped drive or a 0 character gives no mapping.
class PathMapper {
public:
    // False for a letter outside A-Z (either case) or a folder that is not absolute.
    [[nodiscard]] bool MapDrive(char16_t letter, std::string_view localFolder);
    void UnmapDrive(char16_t letter);

    [[nodiscard]] std::optional<std::string> ToLocal(std::u16string_view windowsPath) const;
    // An absolute path from a setting: a local path ("/opt/lib", normalised) or a Windows-style
    // path with a drive or a leading backslash (mapped); nullopt for relative paths and what
    // ToLocal refuses.
    [[nodiscard]] std::optional<std::string> ToLocalAbsolute(std::u16string_view path) const;
    // The drive whose folder is the longest match wins; relative paths stay relative.
    [[nodiscard]] std::optional<std::u16string> ToWindows(std::string_view localPath) const;

private:
    mutable std::mutex mutex_;
    std::array<std::string, 26> driveFolders_;  // empty: drive not mapped
};

// The process's mapper, set up by the host at start-up.
PathMapper& ProcessPathMapper();

// folder + '/' + fileName, where fileName must be one plain component (not empty, not "." or
// "..", no separator of either style, no 0 character); nullopt otherwise, or when the folder
// is empty, holds a 0 character, or the result exceeds kMaxLocalPath bytes.
inline constexpr size_t kMaxLocalPath = 4095;
[[nodiscard]] std::optional<std::string> JoinPath(std::string_view folder, std::string_view fileName);

}  // namespace plat
