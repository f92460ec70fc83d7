#include "platform/util/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "platform/util/file_calls.h"
#include "platform/util/temporary_file.h"

namespace plat {

namespace {

// Closes a descriptor when the scope ends.
class FileDescriptor {
public:
    FileDescriptor() = default;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int* Out() { return &fd_; }
    int Get() const { return fd_; }
    // Closes now; 0 or the close's errno.
    int Close() { return FileClose(std::exchange(fd_, -1)); }
    // The descriptor, no longer closed here.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// Bytes a replacement gathers before it writes them, and a reader reads ahead.
constexpr size_t kPendingBytes = size_t{1} << 16;
constexpr size_t kReadAheadBytes = size_t{1} << 16;

// Links are followed at most this often, as the kernel does (ELOOP beyond).
constexpr int kMaxLinkHops = 40;

// The path with every symbolic link of its last component followed; a missing final target is
// the path of the file to create.
[[nodiscard]] int ResolveLinks(const std::filesystem::path& path, std::filesystem::path* resolved) {
    std::filesystem::path current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT) return errno;
            *resolved = current;
            return 0;
        }
        if (!S_ISLNK(info.st_mode)) {
            *resolved = current;
            return 0;
        }
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) return error.value();
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return ELOOP;
}

// Gives the temporary the owner, group and mode the committed file is to have.
[[nodiscard]] int SetOwnerAndMode(int fd, const struct stat* replaced, NewFileAccess access) {
    if (access == NewFileAccess::Private) return ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 ? 0 : errno;
    if (!replaced) return ::fchmod(fd, static_cast<mode_t>(SharedNewFileMode())) == 0 ? 0 : errno;
    // Only a privileged process may give a file away: EPERM keeps the writer's owner.
    if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0 && errno != EPERM) return errno;
    return ::fchmod(fd, replaced->st_mode & 07777) == 0 ? 0 : errno;
}

// Makes a finished rename durable. Best effort: the new file is already whole and in place, and
// a crash before the folder reaches the disk leaves the old file, also whole.
void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor folderFd;
    const std::string name = folder.empty() ? "." : folder.string();
    if (FileOpen(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, folderFd.Out()) != 0) return;
    (void)FileSync(folderFd.Get());
    (void)folderFd.Close();
}

// The resolved target and, when it exists, its status; EISDIR when it is not a regular file.
[[nodiscard]] int FindTarget(const std::string& path, std::filesystem::path* target, struct stat* existing, bool* exists) {
    if (!std::filesystem::path(path).has_filename()) return EISDIR;
    if (const int error = ResolveLinks(path, target)) return error;
    *exists = ::stat(target->c_str(), existing) == 0;
    if (!*exists && errno != ENOENT) return errno;
    return *exists && !S_ISREG(existing->st_mode) ? EISDIR : 0;
}

}  // namespace

uint32_t SharedNewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

namespace {

// Opens a regular file of at most maxBytes for reading, with ReadWholeFile's errors; its size.
[[nodiscard]] int OpenBoundedFile(const std::string& path, size_t maxBytes, bool forWriting, FileDescriptor& file,
                                  size_t& size) {
    if (const int error = FileOpen(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                                   0, file.Out())) {
        return error;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EINVAL;
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return EFBIG;
    size = static_cast<size_t>(info.st_size);
    return 0;
}

}  // namespace

int ReadWholeFile(const std::string& path, size_t maxBytes, bool forWriting, std::vector<uint8_t>& bytes) {
    FileDescriptor file;
    size_t size = 0;
    if (const int error = OpenBoundedFile(path, maxBytes, forWriting, file, size)) return error;
    try {
        bytes.clear();
        bytes.reserve(size);
        uint8_t chunk[65536];
        for (;;) {  // the file may have grown since fstat: the bound holds for what is read
            size_t got = 0;
            if (const int error = FileRead(file.Get(), chunk, &got)) return error;
            if (got == 0) return 0;
            if (got > maxBytes - bytes.size()) return EFBIG;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

int FileReader::Open(const std::string& path, size_t maxBytes, bool forWriting) {
    if (fd_ >= 0) return EBUSY;
    FileDescriptor file;
    size_t size = 0;
    if (const int error = OpenBoundedFile(path, maxBytes, forWriting, file, size)) return error;
    fd_ = file.Release();
    size_ = size;
    return 0;
}

int FileReader::ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* got) {
    *got = 0;
    if (fd_ < 0) return EBADF;
    if (offset >= size_) return 0;
    buffer = buffer.first(static_cast<size_t>(std::min<uint64_t>(buffer.size(), size_ - offset)));
    if (offset >= aheadStart_ && offset - aheadStart_ < ahead_.size()) {
        const auto at = static_cast<size_t>(offset - aheadStart_);
        *got = std::min(buffer.size(), ahead_.size() - at);
        std::copy_n(ahead_.begin() + static_cast<std::ptrdiff_t>(at), *got, buffer.begin());
    }
    const std::span<uint8_t> rest = buffer.subspan(*got);
    if (rest.empty()) return 0;
    const uint64_t from = offset + *got;
    size_t read = 0;
    if (rest.size() >= kReadAheadBytes) {
        const int error = FileReadAt(fd_, from, rest, &read);
        *got += read;
        return error;
    }
    ahead_.resize(static_cast<size_t>(std::min<uint64_t>(kReadAheadBytes, size_ - from)));
    const int error = FileReadAt(fd_, from, ahead_, &read);
    ahead_.resize(read);
    aheadStart_ = from;
    const size_t taken = std::min(rest.size(), read);
    std::copy_n(ahead_.begin(), taken, rest.begin());
    *got += taken;
    return error;
}

int MakePrivateFolders(const std::string& folder) {
    std::filesystem::path prefix;
    for (const auto& part : std::filesystem::path(folder)) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), S_IRWXU) != 0 && errno != EEXIST) return errno;
    }
    std::error_code error;
    return folder.empty() || std::filesystem::is_directory(folder, error) ? 0 : ENOTDIR;
}

int CheckFileReplaceable(const std::string& path) {
    std::filesystem::path target;
    struct stat existing {};
    bool exists = false;
    if (const int error = FindTarget(path, &target, &existing, &exists)) return error;
    TemporaryFile probe;
    if (const int error = probe.Create(target)) return error;
    return probe.Close();
}

FileReplacement::FileReplacement() = default;
FileReplacement::~FileReplacement() = default;

int FileReplacement::Begin(const std::string& path, NewFileAccess access) {
    if (temporary_) return EBUSY;
    if (access == NewFileAccess::Private) {
        if (const int error = MakePrivateFolders(std::filesystem::path(path).parent_path().string())) return error;
    }
    if (const int error = FindTarget(path, &target_, &existing_, &exists_)) return error;
    RemoveStaleTemporaries(target_);
    auto temporary = std::make_unique<TemporaryFile>();  // removed when it goes uncommitted
    if (const int error = temporary->Create(target_)) return error;
    if (const int error = SetOwnerAndMode(temporary->Descriptor(), exists_ ? &existing_ : nullptr, access)) {
        return error;
    }
    temporary_ = std::move(temporary);
    return 0;
}

int FileReplacement::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
    if (!temporary_) return EBADF;
    const bool follows = offset == pendingStart_ + pending_.size();
    if (!follows || pending_.size() + bytes.size() > kPendingBytes) {
        if (const int error = Flush()) return error;
    }
    if (bytes.size() >= kPendingBytes) return FileWriteAt(temporary_->Descriptor(), offset, bytes);
    if (pending_.empty()) {
        pending_.reserve(kPendingBytes);
        pendingStart_ = offset;
    }
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    return 0;
}

int FileReplacement::ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* got) {
    *got = 0;
    if (const int error = Flush()) return error;
    return FileReadAt(temporary_->Descriptor(), offset, buffer, got);
}

int FileReplacement::Resize(uint64_t size) {
    if (const int error = Flush()) return error;
    return FileResize(temporary_->Descriptor(), size);
}

int FileReplacement::Flush() {
    if (!temporary_) return EBADF;
    if (pending_.empty()) return 0;
    const int error = FileWriteAt(temporary_->Descriptor(), pendingStart_, pending_);
    pending_.clear();
    return error;
}

int FileReplacement::Commit() {
    if (const int error = Flush()) {
        temporary_.reset();
        return error;
    }
    const std::unique_ptr<TemporaryFile> temporary = std::move(temporary_);
    int error = FileSync(temporary->Descriptor());
    if (const int closeError = temporary->Close(); !error) error = closeError;
    if (!error) error = FileRename(temporary->Path().c_str(), target_.c_str());
    if (error) return error;  // the temporary is removed as it goes
    temporary->Keep();
    SyncFolder(target_.parent_path());
    return 0;
}

int ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes, NewFileAccess access) {
    FileReplacement replacement;
    if (const int error = replacement.Begin(path, access)) return error;
    if (const int error = replacement.WriteAt(0, bytes)) return error;
    return replacement.Commit();
}

}  // namespace plat
