/*
 * Reads a file whole into memory, and replaces a file by way of a temporary one beside it, turning
 * errno into storage results. A replacement depends on the order of its steps: write, flush,
 * close, rename, then flush the folder. A failure up to the rename removes the temporary file and
 * leaves the target as it was.
 */
#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <utility>

#include "platform/storage/storage_result.h"
#include "platform/storage/tree_element.h"

namespace plat {

namespace atomic_file_detail {

// Callers pass as otherwise the fault that fits their operation, a read or a write, for errors
// without a closer match.
HRESULT ResultOfErrno(int error, HRESULT otherwise) {
    switch (error) {
        case ENOENT: return STG_E_FILENOTFOUND;
        case ENOTDIR: return STG_E_PATHNOTFOUND;
        case EACCES:
        case EPERM:
        case EISDIR: return STG_E_ACCESSDENIED;
        case EROFS: return STG_E_DISKISWRITEPROTECTED;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return STG_E_MEDIUMFULL;
        case EMFILE:
        case ENFILE: return STG_E_TOOMANYOPENFILES;
        case ENOMEM: return STG_E_INSUFFICIENTMEMORY;
        default: return otherwise;
    }
}

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        // The number is negative after a failed open and after Close, which leaves -1 behind;
        // closing twice could hit a descriptor that has since been given the same number.
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    // Closes now, reporting whether the close succeeded.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// A write may take only part of the bytes: if 60 of 100 are written, the next round sends the last
// 40. An interrupted call is repeated with the same span. On failure errno is left for the caller
// to translate.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

// Creates a new file beside path under an unused name; the descriptor, or -1.
int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string* tempPath) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        *tempPath = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(random() % 1000000007);
        // O_EXCL refuses a name that already exists, so no other file is overwritten. Only that
        // case tries another name; other errors return at once with errno intact.
        const int fd = ::open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace atomic_file_detail

HRESULT ReadWholeFile(const std::string& path, bool forWriting, std::vector<uint8_t>* bytes) {
    namespace d = atomic_file_detail;
    d::FileDescriptor file(::open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC));
    if (file.Get() < 0) return d::ResultOfErrno(errno, STG_E_READFAULT);
    struct stat info{};
    if (::fstat(file.Get(), &info) != 0) return STG_E_READFAULT;
    // A directory can be opened for reading, so the open alone does not rule it out. Asking the
    // descriptor rather than the path checks the very file that is read.
    if (!S_ISREG(info.st_mode)) return STG_E_ACCESSDENIED;
    return GuardStorageCall([&] {
        bytes->clear();
        // The size is only a hint for the allocation; the loop reads until the end, so a file that
        // grows meanwhile is still read to its end.
        bytes->reserve(static_cast<size_t>(info.st_size));
        uint8_t chunk[65536];
        for (;;) {
            const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
            if (got < 0) {
                if (errno == EINTR) continue;
                return STG_E_READFAULT;
            }
            if (got == 0) return S_OK;
            bytes->insert(bytes->end(), chunk, chunk + got);
        }
    });
}

HRESULT WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    namespace d = atomic_file_detail;
    struct stat existing{};
    const bool replacing = ::stat(path.c_str(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode)) return STG_E_ACCESSDENIED;
    std::string tempPath;
    d::FileDescriptor temp(d::CreateTemporaryBeside(path, 0666, &tempPath));
    if (temp.Get() < 0) return d::ResultOfErrno(errno, STG_E_WRITEFAULT);
    HRESULT hr = S_OK;
    // The mode given to open is cut by the umask, so the old file's bits are set explicitly. A new
    // file keeps the cut mode, for example 0644 under umask 022.
    if (replacing && ::fchmod(temp.Get(), existing.st_mode & 07777) != 0) hr = STG_E_WRITEFAULT;
    if (Succeeded(hr) && !d::WriteAll(temp.Get(), bytes)) hr = d::ResultOfErrno(errno, STG_E_WRITEFAULT);
    // Without this flush before the rename, a crash could leave the target's name on a file whose
    // contents never reached the disk.
    if (Succeeded(hr) && ::fsync(temp.Get()) != 0) hr = d::ResultOfErrno(errno, STG_E_WRITEFAULT);
    // Close stands first in the condition so that it runs even after an earlier failure, whose
    // result is then kept.
    if (!temp.Close() && Succeeded(hr)) hr = d::ResultOfErrno(errno, STG_E_WRITEFAULT);
    if (Succeeded(hr) && ::rename(tempPath.c_str(), path.c_str()) != 0) hr = d::ResultOfErrno(errno, STG_E_WRITEFAULT);
    if (Failed(hr)) {
        ::unlink(tempPath.c_str());
        return hr;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent, which means the current folder. A failure from here on
    // is reported although the target already has its new contents.
    d::FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) return STG_E_WRITEFAULT;
    return S_OK;
}

}  // namespace plat
