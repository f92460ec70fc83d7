#pragma once
// An advisory lock between processes (flock) on a lock file, held for the object's lifetime.
// The lock file is created (mode 0600) when missing and never removed, so that every process
// locks the same file.

#include <string>

namespace plat {

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits until the lock on lockPath is this process's; 0 or errno.
    [[nodiscard]] int Acquire(const std::string& lockPath);

private:
    int fd_ = -1;
};

}  // namespace plat
