#include "platform/convlib/edit_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/util/name_hash.h"

namespace plat {

namespace {

constexpr const char* kLockSuffix = ".kelto-lock";
constexpr size_t kMaxNameBytes = 255;
// A holder that keeps losing its lock file to removals gives up after this many tries.
constexpr int kLockAttempts = 8;

// Whether the descriptor still names the file at path (not a lock file removed meanwhile).
bool StillLinked(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::lstat(path.c_str(), &named) != 0) return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

std::string EditLockPath(const std::string& documentPath) {
    // One lock for every name of the file: relative names, links and ".." all lead to the file
    // that a save replaces.
    std::error_code error;
    std::filesystem::path document = std::filesystem::weakly_canonical(documentPath, error);
    if (error) document = documentPath;
    const std::string name = document.filename().string();
    std::string lockName = "." + name + kLockSuffix;
    if (lockName.size() > kMaxNameBytes) lockName = std::string(kLockSuffix) + "-" + NameHashHex(name);
    return (document.parent_path() / lockName).string();
}

EditLock::~EditLock() { Release(); }

int EditLock::Acquire(const std::string& documentPath) {
    if (fd_ >= 0) return EBUSY;
    const std::string lockPath = EditLockPath(documentPath);
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return errno;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? EWOULDBLOCK : error;
        }
        if (StillLinked(fd, lockPath)) {
            fd_ = fd;
            lockPath_ = lockPath;
            return 0;
        }
        ::close(fd);  // the previous holder removed it while this one opened it: take the new one
    }
    return EWOULDBLOCK;
}

void EditLock::Release() {
    if (fd_ < 0) return;
    // Removed while still locked, so that a holder waiting on this file sees it gone.
    ::unlink(lockPath_.c_str());
    ::close(fd_);
    fd_ = -1;
    lockPath_.clear();
}

}  // namespace plat
