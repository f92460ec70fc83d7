/*
 * Translates between Windows-style and local paths through a table of 26 drive folders. Each
 * direction cuts the path into components, resolves the dots and joins the rest with the other
 * style's separator. MapDrive stores folders already normalised, so the prefix comparisons in
 * ToWindows work on like forms. The table is guarded by mutex_, which is taken only once the path
 * has been parsed; JoinPath stands apart and uses no table.
 */
#include "platform/util/path_map.h"

#include <vector>

#include "platform/util/process_wide.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace detail {

// Splits at any of the separators and resolves "." and ".."; nullopt when ".." climbs above
// the start of an absolute path. A relative path keeps its leading "..".
std::optional<std::vector<std::string_view>> NormalizePathComponents(std::string_view path, std::string_view separators,
                                                                     bool absolute) {
    // The components are views into path, so the caller's string must outlive them; ToLocal keeps
    // its converted text in a named local for this.
    std::vector<std::string_view> components;
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = path.find_first_of(separators, at);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A kept ".." must not be popped by the next one. Relative "a/../../b" pushes a, pops
            // it, keeps the second ".." and ends as "../b".
            if (!components.empty() && components.back() != "..") {
                components.pop_back();
                continue;
            }
            if (absolute) return std::nullopt;
        }
        components.push_back(part);
    }
    return components;
}

std::string JoinPathComponents(const std::vector<std::string_view>& components, char separator) {
    std::string joined;
    for (const std::string_view part : components) {
        if (!joined.empty()) joined.push_back(separator);
        joined.append(part);
    }
    return joined;
}

// "/" followed by the components joined with '/'.
std::string JoinAbsoluteLocalPath(const std::vector<std::string_view>& components) {
    std::string path(1, '/');
    path += JoinPathComponents(components, '/');
    return path;
}

[[nodiscard]] std::optional<size_t> DriveIndex(char16_t letter) {
    const char16_t upper = AsciiToUpper(letter);
    if (upper < u'A' || upper > u'Z') return std::nullopt;
    return static_cast<size_t>(upper - u'A');
}

// "/a/b" + "c/d" -> "/a/b/c/d"; the root "/" is not doubled.
std::string AppendUnderFolder(const std::string& folder, const std::string& relative) {
    // An empty relative part means the drive's root, which gives the folder without a trailing
    // '/'.
    if (relative.empty()) return folder;
    return folder == "/" ? folder + relative : folder + "/" + relative;
}

bool IsUnderFolder(const std::string& path, const std::string& folder) {
    if (!path.starts_with(folder)) return false;
    // The match must end at a component boundary: "/data" holds "/data/x" but not "/database",
    // whose next character is 'b'.
    return folder == "/" || path.size() == folder.size() || path[folder.size()] == '/';
}

}  // namespace detail

bool PathMapper::MapDrive(char16_t letter, std::string_view localFolder) {
    const auto drive = detail::DriveIndex(letter);
    if (!drive || localFolder.empty() || localFolder.front() != '/' ||
        localFolder.find('\0') != std::string_view::npos) {
        return false;
    }
    const auto components = detail::NormalizePathComponents(localFolder, "/", true);
    if (!components) return false;
    std::string folder = detail::JoinAbsoluteLocalPath(*components);
    std::lock_guard lock(mutex_);
    // A stored folder has at least the leading '/', so an empty string can stand for an unmapped
    // drive.
    driveFolders_[*drive] = std::move(folder);
    return true;
}

void PathMapper::UnmapDrive(char16_t letter) {
    if (const auto drive = detail::DriveIndex(letter)) {
        std::lock_guard lock(mutex_);
        driveFolders_[*drive].clear();
    }
}

std::optional<std::string> PathMapper::ToLocal(std::u16string_view windowsPath) const {
    if (windowsPath.empty() || windowsPath.find(u'\0') != std::u16string_view::npos) return std::nullopt;
    const auto isSeparator = [](char16_t c) { return c == u'\\' || c == u'/'; };
    // Network paths are refused before the single-separator case below, which would otherwise
    // place them on drive C.
    if (windowsPath.size() >= 2 && isSeparator(windowsPath[0]) && isSeparator(windowsPath[1])) return std::nullopt;

    std::optional<size_t> drive;
    if (windowsPath.size() >= 2 && windowsPath[1] == u':') {
        drive = detail::DriveIndex(windowsPath[0]);
        if (!drive) return std::nullopt;
        // What follows the colon is taken from the drive's root, so "C:dir" and "C:\dir" map
        // alike.
        windowsPath.remove_prefix(2);
    } else if (isSeparator(windowsPath[0])) {
        drive = detail::DriveIndex(u'C');
    }

    const std::string utf8 = Utf16ToUtf8(windowsPath);
    const auto components = detail::NormalizePathComponents(utf8, "\\/", drive.has_value());
    if (!components) return std::nullopt;
    const std::string relative = detail::JoinPathComponents(*components, '/');
    // Relative paths need no drive table; "." gives an empty string, not nullopt.
    if (!drive) return relative;

    std::lock_guard lock(mutex_);
    // The reference is valid only under the lock; the returned string is built before the lock is
    // released.
    const std::string& folder = driveFolders_[*drive];
    if (folder.empty()) return std::nullopt;
    return detail::AppendUnderFolder(folder, relative);
}

std::optional<std::string> PathMapper::ToLocalAbsolute(std::u16string_view path) const {
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos) return std::nullopt;
    // A leading '/' means a local path here, whereas ToLocal would put it on drive C. Only '/'
    // separates, so a backslash stays part of a name.
    if (path.front() == u'/') {
        const std::string utf8 = Utf16ToUtf8(path);
        const auto components = detail::NormalizePathComponents(utf8, "/", true);
        if (!components) return std::nullopt;
        return detail::JoinAbsoluteLocalPath(*components);
    }
    const bool windowsAbsolute = path.front() == u'\\' || (path.size() >= 2 && path[1] == u':');
    return windowsAbsolute ? ToLocal(path) : std::nullopt;
}

std::optional<std::u16string> PathMapper::ToWindows(std::string_view localPath) const {
    if (localPath.empty() || localPath.find('\0') != std::string_view::npos) return std::nullopt;
    const bool absolute = localPath.front() == '/';
    const auto components = detail::NormalizePathComponents(localPath, "/", absolute);
    if (!components) return std::nullopt;
    if (!absolute) return Utf8ToUtf16(detail::JoinPathComponents(*components, '\\'));

    const std::string full = detail::JoinAbsoluteLocalPath(*components);
    std::lock_guard lock(mutex_);
    std::optional<size_t> bestDrive;
    for (size_t drive = 0; drive < driveFolders_.size(); ++drive) {
        const std::string& folder = driveFolders_[drive];
        // Only a strictly longer folder replaces the best one, so of two drives on the same folder
        // the earlier letter wins. With C on "/data" and D on "/data/docs", "/data/docs/a.txt"
        // becomes "D:\a.txt".
        if (folder.empty() || (bestDrive && folder.size() <= driveFolders_[*bestDrive].size())) continue;
        if (detail::IsUnderFolder(full, folder)) bestDrive = drive;
    }
    if (!bestDrive) return std::nullopt;
    std::string rest = full.substr(driveFolders_[*bestDrive].size());
    // The remainder starts with '/' unless the drive's folder is "/" itself, whose slash was
    // already cut off, or the path is the folder itself, which leaves nothing.
    if (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    for (char& c : rest) {
        if (c == '/') c = '\\';
    }
    return Utf8ToUtf16(std::string(1, static_cast<char>('A' + *bestDrive)) + ":\\" + rest);
}

PathMapper& ProcessPathMapper() {
    static plat::ProcessWide<PathMapper> mapper;
    return *mapper;
}

std::optional<std::string> JoinPath(std::string_view folder, std::string_view fileName) {
    if (folder.empty() || fileName.empty() || fileName == "." || fileName == "..") return std::nullopt;
    // The explicit length 3 keeps the 0 character in the search set; without it the view would end
    // before that character.
    if (fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return std::nullopt;
    if (folder.find('\0') != std::string_view::npos) return std::nullopt;
    std::string joined(folder);
    // A folder that already ends in '/', such as the root, gets no second one.
    if (joined.back() != '/') joined.push_back('/');
    joined.append(fileName);
    if (joined.size() > kMaxLocalPath) return std::nullopt;
    return joined;
}

}  // namespace plat
