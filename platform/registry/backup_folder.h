#pragma once
// The folder that holds the backups of one application and version: "backup/<name>
// <major>.<minor>" beside the registry file. The backup directory lists it; whoever loads or
// deletes a listed backup checks first that the name lies directly inside it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace plat {

// None when there is no registry file or the name is empty or holds a path separator or "..".
[[nodiscard]] std::optional<std::filesystem::path> BackupFolderPath(std::u16string_view application, int32_t major,
                                                                    int32_t minor);
// True when `name` (UTF-16) names a file directly inside `folder`: no "." or ".." steps, no
// empty or control-character name.
[[nodiscard]] bool IsBackupInFolder(std::u16string_view name, const std::filesystem::path& folder);

}  // namespace plat
