#pragma once
// Where a document's automatic backups go: a file of its own in the backup folder of the
// version-8 documents ("VL Kelto" 8.0, beside the registry file), which the backup directory
// lists at the next start. The document's own file is never written by a backup.

#include <optional>
#include <string>
#include <string_view>

namespace vlk {

// A new backup file's path: "<name>-<n>.qkd", the name without its extension and with its path
// separators, control characters and dots replaced (at most 64 characters kept; "文書" for an
// empty name), n the first number from 1 that names no file in the folder yet. The folder is
// made when missing. None without a backup folder or when it cannot be made.
[[nodiscard]] std::optional<std::u16string> NewBackupFilePath(std::u16string_view documentName);
// Removes a backup file that is no longer needed; a missing file or a failure is let be.
void RemoveBackupFile(std::u16string_view path);

}  // namespace vlk
