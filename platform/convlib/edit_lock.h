#pragma once
// The edit lock of a document file: an advisory lock (flock) on a lock file beside the document,
// named ".<name>.kelto-lock" (or ".kelto-lock-<hash of name>" when the name leaves no room). The
// lock lives beside the document rather than on it because a save replaces the document by a new
// file (a new inode); a lock on the old file would no longer guard the path. Two lock holders of
// one path exclude each other whether they are in one process or in two.
//
// The lock file is removed when the lock is released. A holder that locked a lock file which
// another holder removed meanwhile sees it by the file's identity and tries again, so that two
// holders never both believe they hold the path.

#include <string>

namespace plat {

class EditLock {
public:
    EditLock() = default;
    ~EditLock();
    EditLock(const EditLock&) = delete;
    EditLock& operator=(const EditLock&) = delete;

    // Takes the lock of the document at documentPath without waiting. 0, EWOULDBLOCK when another
    // holder has it, EBUSY when this object holds a lock already, or the errno of the step that
    // failed (EACCES or EROFS when the folder does not allow the lock file).
    [[nodiscard]] int Acquire(const std::string& documentPath);
    bool Held() const { return fd_ >= 0; }

private:
    void Release();

    int fd_ = -1;
    std::string lockPath_;
};

// The lock file's path for a document path (after resolving links, "." and ".." of the path).
std::string EditLockPath(const std::string& documentPath);

}  // namespace plat
