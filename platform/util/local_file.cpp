/*
 * Holds one descriptor per LocalFile for locked access to a regular file, and makes temporary
 * files and folders in a per-user directory. Open turns the access and creation modes into open
 * flags, then PrepareOpened checks, locks and, if asked, empties the file before fd_ takes
 * ownership. Read, Write and Seek then work through that descriptor and its one file position. The
 * temporary makers check the prefix first, settle the parent folder, and let an exclusive create
 * decide whether a random name is free.
 */
#include "platform/util/local_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/util/file_calls.h"
#include "platform/util/file_io.h"
#include "platform/util/path_map.h"

namespace plat {

namespace {

constexpr size_t kMaxTemporaryPrefix = 16;
constexpr int kTemporaryNameTries = 32;

int OpenFlags(uint32_t access, FileCreation creation) {
    int flags = (access & file_access::kWrite) == 0 ? O_RDONLY
                : (access & file_access::kRead) != 0 ? O_RDWR
                                                     : O_WRONLY;
    switch (creation) {
        case FileCreation::kCreateNew: flags |= O_CREAT | O_EXCL; break;
        // O_TRUNC is not set, since it would empty the file during the open, before the lock is
        // held; PrepareOpened cuts the file after flock.
        case FileCreation::kCreateAlways:
        case FileCreation::kOpenAlways: flags |= O_CREAT; break;
        case FileCreation::kOpenExisting:
        case FileCreation::kTruncateExisting: break;
    }
    // Non-blocking until the file is known to be regular: a FIFO would block the open.
    return flags | O_CLOEXEC | O_NONBLOCK;
}

bool Truncates(FileCreation creation) {
    return creation == FileCreation::kCreateAlways || creation == FileCreation::kTruncateExisting;
}

// The regular file on fd, locked as sharing asks and emptied when creation asks; 0 or errno.
int PrepareOpened(int fd, FileSharing sharing, FileCreation creation) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return errno;
    if (!S_ISREG(status.st_mode)) return EINVAL;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
    // LOCK_NB makes a conflicting lock fail at once instead of waiting. The lock belongs to the
    // open file description, so two opens within one process conflict as well.
    if (::flock(fd, (sharing == FileSharing::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) return errno;
    // Emptying comes last, so a file that another opener has locked keeps its contents.
    if (Truncates(creation) && ::ftruncate(fd, 0) != 0) return errno;
    return 0;
}

bool IsPlainPrefix(const std::string& prefix) {
    if (prefix.size() > kMaxTemporaryPrefix) return false;
    for (const char c : prefix) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return prefix != "." && prefix != "..";
}

// Each 32-bit draw yields six digits of 5 bits, lowest first, and its top 2 bits go unused; two
// draws give 12 digits, or 60 bits. A group of 10 becomes 'a' and 31 becomes 'v'.
std::string RandomSuffix(std::random_device& random) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
    std::string suffix;
    for (int part = 0; part < 2; ++part) {
        uint32_t bits = random();
        for (int i = 0; i < 6; ++i, bits >>= 5) suffix += kDigits[bits & 31];
    }
    return suffix + ".tmp";
}

}  // namespace

int PrivateTemporaryFolder(std::string* folder) {
    const char* base = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored, as its meaning would change with the current directory.
    const std::string root = base != nullptr && base[0] == '/' ? base : "/tmp";
    const auto joined = JoinPath(root, "kelto-" + std::to_string(::getuid()));
    if (!joined) return ENAMETOOLONG;
    // EEXIST is let through because the checks below decide whether the existing entry will do.
    if (::mkdir(joined->c_str(), S_IRWXU) != 0 && errno != EEXIST) return errno;
    struct stat status {};
    // lstat reports a symbolic link as itself, so a link at this name fails the directory test
    // even when it leads to a directory.
    if (::lstat(joined->c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return EPERM;
    }
    *folder = *joined;
    return 0;
}

LocalFile::~LocalFile() {
    // A destructor cannot return the close result; callers that need it must call Close first.
    if (fd_ >= 0) (void)FileClose(fd_);
}

int LocalFile::Open(const std::string& path, uint32_t access, FileSharing sharing, FileCreation creation) {
    if (fd_ >= 0) return EBUSY;
    // c_str() would end at an embedded 0 byte, so such a path would name a different file.
    if ((access & (file_access::kRead | file_access::kWrite)) == 0 || path.find('\0') != std::string::npos) {
        return EINVAL;
    }
    // ftruncate needs a writable descriptor. Refusing here, before the open, also keeps
    // kCreateAlways from leaving a new file behind.
    if (Truncates(creation) && (access & file_access::kWrite) == 0) return EACCES;
    int fd = -1;
    if (const int error = FileOpen(path.c_str(), OpenFlags(access, creation), 0666, &fd)) return error;
    if (const int error = PrepareOpened(fd, sharing, creation)) {
        (void)FileClose(fd);
        return error;
    }
    fd_ = fd;
    return 0;
}

int LocalFile::Close() {
    if (fd_ < 0) return EBADF;
    const int fd = fd_;
    // Cleared before the close, so neither a second Close nor the destructor can close a
    // descriptor number the system has since reused.
    fd_ = -1;
    return FileClose(fd);
}

int LocalFile::Seek(int64_t offset, SeekFrom from, int64_t* position) {
    if (fd_ < 0) return EBADF;
    const int whence = from == SeekFrom::kStart ? SEEK_SET : from == SeekFrom::kCurrent ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (result < 0) return errno;
    *position = result;
    return 0;
}

int LocalFile::Read(std::span<uint8_t> buffer, size_t* got) {
    *got = 0;
    if (fd_ < 0) return EBADF;
    // One read may return fewer bytes than asked, so the loop goes on until a step of 0. On an
    // error, *got still tells how many bytes arrived before it.
    while (*got < buffer.size()) {
        size_t step = 0;
        if (const int error = FileRead(fd_, buffer.subspan(*got), &step)) return error;
        if (step == 0) break;
        *got += step;
    }
    return 0;
}

int LocalFile::Write(std::span<const uint8_t> bytes) {
    if (fd_ < 0) return EBADF;
    return FileWrite(fd_, bytes);
}

int DeleteLocalFile(const std::string& path) { return FileRemove(path.c_str()); }

int RenameLocalFile(const std::string& from, const std::string& to) { return FileRename(from.c_str(), to.c_str()); }

int MakeTemporaryFile(const std::string& folder, const std::string& prefix, std::string* path) {
    if (!IsPlainPrefix(prefix)) return EINVAL;
    std::string where = folder;
    if (where.empty()) {
        if (const int error = PrivateTemporaryFolder(&where)) return error;
    }
    std::random_device random;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const auto candidate = JoinPath(where, prefix + RandomSuffix(random));
        if (!candidate) return ENAMETOOLONG;
        int fd = -1;
        const int error = FileOpen(candidate->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600, &fd);
        // Only a taken name is worth another try; other errors would meet the next name too.
        if (error == EEXIST) continue;
        if (error) return error;
        if (const int closeError = FileClose(fd)) {
            (void)FileRemove(candidate->c_str());
            return closeError;
        }
        *path = *candidate;
        return 0;
    }
    return EEXIST;
}

int MakeTemporaryFolder(const std::string& prefix, std::string* path) {
    if (!IsPlainPrefix(prefix)) return EINVAL;
    std::string where;
    if (const int error = PrivateTemporaryFolder(&where)) return error;
    const auto pattern = JoinPath(where, prefix + "XXXXXX");
    if (!pattern) return ENAMETOOLONG;
    // mkdtemp overwrites the six X characters in place, so it gets a writable copy.
    std::string made = *pattern;
    if (::mkdtemp(made.data()) == nullptr) return errno;
    *path = made;
    return 0;
}

int RemoveFolderTree(const std::string& path) {
    std::error_code error;
    // The error_code overload reports file-system errors through error instead of throwing; a path
    // that does not exist counts as success.
    std::filesystem::remove_all(path, error);
    return error.value();
}

}  // namespace plat
