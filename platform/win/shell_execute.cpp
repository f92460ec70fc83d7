/*
 * Opens a file with the program the desktop has for it and records each request with its answer.
 * ShellExecuteOpen copies the installed hooks, lets Answer check folder, file and association
 * before starting anything, then appends the outcome. A hook replaces the desktop's own command;
 * without one, xdg-mime answers the association question and xdg-open starts the program. One
 * mutex guards hooks and records, but is not held while hooks or programs run.
 */
#include "platform/win/shell_execute.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

extern char** environ;

namespace plat::win {
namespace {

struct ShellState {
    std::mutex mutex;
    AssociationLookup lookup;
    ShellLauncher launcher;
    std::vector<ShellRequest> requests;
};

ShellState& Shell() {
    static ShellState state;
    return state;
}

// Runs a program with its arguments (no shell) and answers its first output line, empty when it
// cannot run, fails or prints nothing. Output past 4 KiB is not read.
std::string FirstOutputLine(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end and error output is thrown away,
    // so only real output can be taken for the answer.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before reading, or the read would never see the
    // end of the output.
    close(fds[1]);
    std::string out;
    if (spawned == 0) {
        std::array<char, 512> buffer;
        ssize_t n = 0;
        while (out.size() < 4096 && (n = read(fds[0], buffer.data(), buffer.size())) > 0) out.append(buffer.data(), n);
        int status = 0;
        waitpid(pid, &status, 0);
        // Output of a program that failed or was killed by a signal is dropped, so partial text
        // never passes for an answer.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(fds[0]);
    const size_t end = out.find_first_of("\r\n");
    if (end != std::string::npos) out.resize(end);
    return out;
}

bool DesktopHasProgramFor(const std::string& path) {
    // Two questions in turn: the file's type, such as text/plain, then the default program for
    // that type. Without a type the second is not asked.
    const std::string type = FirstOutputLine({"xdg-mime", "query", "filetype", path});
    return !type.empty() && !FirstOutputLine({"xdg-mime", "query", "default", type}).empty();
}

bool StartDesktopProgram(const std::string& path) {
    std::vector<char*> args{const_cast<char*>("xdg-open"), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    // Success means only that the process was started; how xdg-open itself ends is not reported.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // The program runs on its own; its end is collected so that it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

int Answer(const std::filesystem::path& folder, const std::filesystem::path& file, const AssociationLookup& lookup,
           const ShellLauncher& launcher) {
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) return shell_result::kPathNotFound;
    // An absolute file replaces the folder in this join: /a joined with /b/c gives /b/c, though /a
    // must still be a directory.
    const std::filesystem::path path = folder.empty() ? file : folder / file;
    // The empty name is tested by itself, since folder / "" would name the existing folder and
    // pass.
    if (file.empty() || !std::filesystem::exists(path, error)) return shell_result::kFileNotFound;
    if (!(lookup ? lookup(path.string()) : DesktopHasProgramFor(path.string()))) return shell_result::kNoAssociation;
    const bool started = launcher ? launcher(path.string()) : StartDesktopProgram(path.string());
    return started ? shell_result::kStarted : shell_result::kOutOfMemory;
}

}  // namespace

int ShellExecuteOpen(const std::string& folder, const std::string& file) {
    AssociationLookup lookup;
    ShellLauncher launcher;
    {
        // Copied so that the hooks run without the lock; a hook that calls ShellRequests would
        // otherwise block on a mutex its own thread holds.
        const std::lock_guard lock(Shell().mutex);
        lookup = Shell().lookup;
        launcher = Shell().launcher;
    }
    const int answer = Answer(folder, file, lookup, launcher);
    const std::lock_guard lock(Shell().mutex);
    // Refused requests are recorded too, in the order in which they were answered.
    Shell().requests.push_back({folder, file, answer});
    return answer;
}

void SetShellAssociationLookup(AssociationLookup lookup) {
    const std::lock_guard lock(Shell().mutex);
    Shell().lookup = std::move(lookup);
}

void SetShellLauncher(ShellLauncher launcher) {
    const std::lock_guard lock(Shell().mutex);
    Shell().launcher = std::move(launcher);
}

std::vector<ShellRequest> ShellRequests() {
    const std::lock_guard lock(Shell().mutex);
    return Shell().requests;
}

void ClearShellRequests() {
    const std::lock_guard lock(Shell().mutex);
    Shell().requests.clear();
}

}  // namespace plat::win
