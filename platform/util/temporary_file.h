#pragma once
// Temporary files written beside a target and then renamed over it. They are named
// ".<name>.kelto-tmp-XXXXXX", or ".kelto-tmp-<hash of name>-XXXXXX" when the name leaves no room
// for the suffix, so that the temporaries of one target can be found again. A temporary holds
// an advisory lock (flock) until it is dropped, which tells one being written from a stale one
// left by a writer that ended before it finished.

#include <filesystem>
#include <string>

namespace plat {

class TemporaryFile {
public:
    TemporaryFile() = default;
    // Removes the file unless Keep was called, and releases the lock.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates an empty file (mode 0600) beside target, a path with a file name. 0 or errno.
    [[nodiscard]] int Create(const std::filesystem::path& target);
    int Descriptor() const { return fd_; }
    const std::string& Path() const { return path_; }
    // Closes the descriptor (the lock stays until the object ends); 0 or the close's errno.
    [[nodiscard]] int Close();
    // The file was renamed into place: it is no longer removed.
    void Keep() { path_.clear(); }

private:
    int fd_ = -1;
    int lockFd_ = -1;  // a second descriptor of the same open file, holding the lock
    std::string path_;
};

// Removes the temporaries of target whose writers have ended. Best effort: errors are ignored.
void RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace plat
