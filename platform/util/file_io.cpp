#include "platform/util/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

namespace plat {

namespace file_io_detail {

// Closes a descriptor when the scope ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    // Closes now; 0 or the close's errno (a late write error can surface here).
    int Close() { return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }

private:
    int fd_;
};

int WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return 0;
}

// Creates each missing folder of the path with mode 0700.
int MakePrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path prefix;
    for (const auto& part : folder) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), S_IRWXU) != 0 && errno != EEXIST) return errno;
    }
    std::error_code error;
    return folder.empty() || std::filesystem::is_directory(folder, error) ? 0 : ENOTDIR;
}

}  // namespace file_io_detail

int ReadWholeFile(const std::string& path, size_t maxBytes, bool forWriting, std::vector<uint8_t>& bytes) {
    namespace d = file_io_detail;
    d::FileDescriptor file(::open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) return errno;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EINVAL;
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return EFBIG;
    try {
        bytes.clear();
        bytes.reserve(static_cast<size_t>(info.st_size));
        uint8_t chunk[65536];
        for (;;) {  // the file may have grown since fstat: the bound holds for what is read
            const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
            if (got < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (got == 0) return 0;
            if (static_cast<size_t>(got) > maxBytes - bytes.size()) return EFBIG;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

int ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes, NewFileAccess access) {
    namespace d = file_io_detail;
    const std::filesystem::path target(path);
    if (!target.has_filename()) return EISDIR;
    const bool isPrivate = access == NewFileAccess::Private;
    if (isPrivate) {
        if (const int error = d::MakePrivateFolders(target.parent_path())) return error;
    }
    struct stat existing {};
    const bool replacing = ::stat(path.c_str(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode)) return EISDIR;

    std::string temporary = path + ".XXXXXX";
    d::FileDescriptor file(::mkstemp(temporary.data()));  // mode 0600
    if (file.Get() < 0) return errno;
    mode_t mode = S_IRUSR | S_IWUSR;
    if (!isPrivate) {
        if (replacing) {
            mode = existing.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
    }
    int error = ::fchmod(file.Get(), mode) == 0 ? 0 : errno;
    if (!error) error = d::WriteAll(file.Get(), bytes);
    if (!error && ::fsync(file.Get()) != 0) error = errno;
    if (const int closeError = file.Close(); !error) error = closeError;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    // Make the rename itself durable.
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    d::FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.Get() < 0) return errno;
    return ::fsync(folderFd.Get()) == 0 ? 0 : errno;
}

}  // namespace plat
