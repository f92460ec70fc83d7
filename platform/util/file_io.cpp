#include "platform/util/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace plat {

namespace detail {

// Closes a descriptor when the scope ends.
struct FileDescriptorCloser {
    int fd;
    ~FileDescriptorCloser() {
        if (fd >= 0) ::close(fd);
    }
};

bool WriteAllBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Creates each missing folder of the path with mode 0700.
bool MakePrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path prefix;
    for (const auto& part : folder) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
    }
    std::error_code error;
    return folder.empty() || std::filesystem::is_directory(folder, error);
}

}  // namespace detail

std::optional<std::string> ReadFileBounded(const std::string& path, size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    const detail::FileDescriptorCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<uint64_t>(info.st_size) > maxBytes) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[16384];
    for (;;) {  // the file may have grown since fstat: the bound holds for what is read
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) return bytes;
        if (static_cast<size_t>(got) > maxBytes - bytes.size()) return std::nullopt;
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target(path);
    if (!target.has_filename() || !detail::MakePrivateFolders(target.parent_path())) return false;
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    bool written;
    {
        const detail::FileDescriptorCloser closer{fd};
        written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && detail::WriteAllBytes(fd, bytes) && ::fsync(fd) == 0;
    }
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    const detail::FileDescriptorCloser folderFd{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folderFd.fd >= 0) ::fsync(folderFd.fd);
    return true;
}

}  // namespace plat
