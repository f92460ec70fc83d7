#pragma once
// Starting a file with the program the desktop associates with its type, as the shell's "open"
// does: the file must exist in an existing folder and its type must have a program. The program
// is started as `xdg-open <path>`, the path one argument, never through a shell. Every request is
// kept for inspection; tests replace the association look-up and the launcher.

#include <functional>
#include <string>
#include <vector>

namespace plat::win {

// Answers of ShellExecuteOpen: above 32 is success.
namespace shell_result {
inline constexpr int kOutOfMemory = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kNoAssociation = 31;
inline constexpr int kStarted = 42;
}  // namespace shell_result

struct ShellRequest {
    std::string folder;  // UTF-8 local paths
    std::string file;
    int answer = 0;
};

// Opens `file` (a name, or a path relative to `folder`) from `folder` (empty: the working folder).
int ShellExecuteOpen(const std::string& folder, const std::string& file);

// Whether a program is associated with the file's type; by default asked of `xdg-mime`.
using AssociationLookup = std::function<bool(const std::string& path)>;
// Starts the associated program; by default `xdg-open`, not waited for. False when it cannot start.
using ShellLauncher = std::function<bool(const std::string& path)>;
// Replace them (an empty function restores the default).
void SetShellAssociationLookup(AssociationLookup lookup);
void SetShellLauncher(ShellLauncher launcher);

// The requests so far, oldest first, and forgetting them.
std::vector<ShellRequest> ShellRequests();
void ClearShellRequests();

}  // namespace plat::win
