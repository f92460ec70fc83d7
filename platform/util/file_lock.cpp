/*
 * Holds an exclusive flock on a lock file through its open descriptor, so that closing the
 * descriptor in the destructor gives the lock up.
 */
#include "platform/util/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

int FileLock::Acquire(const std::string& lockPath) {
    if (fd_ >= 0) return EBUSY;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        // Kept before the close, which may change errno.
        const int error = errno;
        ::close(fd);
        return error;
    }
    fd_ = fd;
    return 0;
}

}  // namespace plat
