/*
 * Makes uniquely named files beside a target and later deletes those whose writers are gone.
 * Create tries random names until one opens exclusively, then locks the file through a duplicated
 * descriptor; the destructor deletes whatever path is still recorded. RemoveStaleTemporaries
 * rebuilds the same prefixes from the target's name and deletes a match when it gets the lock at
 * once. A change to naming or locking therefore has to be made on both sides.
 */
#include "platform/util/temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/util/file_calls.h"
#include "platform/util/name_hash.h"

namespace plat {

namespace {

constexpr std::string_view kMarker = ".kelto-tmp-";
constexpr size_t kRandomLength = 6;
constexpr int kMaxCreateAttempts = 100;

// The two name prefixes of the target's temporaries: the full form and the short one.
std::string LongPrefix(const std::string& name) { return "." + name + std::string(kMarker); }
std::string ShortPrefix(const std::string& name) { return std::string(kMarker) + NameHashHex(name) + "-"; }

// With NAME_MAX at 255, the 12 bytes the long form adds and the 6 random ones leave room for a
// name of up to 237 bytes.
bool FitsInFileName(const std::string& prefix) { return prefix.size() + kRandomLength <= NAME_MAX; }

std::string RandomSuffix() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string suffix(kRandomLength, 'x');
    for (char& c : suffix) c = kChars[random() % (sizeof kChars - 1)];
    return suffix;
}

// The exact length keeps out names that merely begin alike: for "doc" the long prefix has 15
// bytes, so an entry must have 21.
bool IsTemporaryOf(const std::string& entry, const std::string& prefix) {
    return entry.size() == prefix.size() + kRandomLength && entry.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TemporaryFile::~TemporaryFile() {
    // Deleted while the lock is still held, so a cleaner cannot lock the file in between.
    if (!path_.empty()) (void)FileRemove(path_.c_str());  // nothing more to do when removal fails
    if (fd_ >= 0) ::close(fd_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

int TemporaryFile::Create(const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    const std::filesystem::path folder = target.parent_path();
    std::string prefix = LongPrefix(name);
    if (!FitsInFileName(prefix)) prefix = ShortPrefix(name);
    for (int attempt = 0; attempt < kMaxCreateAttempts; ++attempt) {
        const std::string candidate = (folder / (prefix + RandomSuffix())).string();
        int fd = -1;
        const int error = FileOpen(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600, &fd);
        if (error == EEXIST) continue;
        // A file system may allow less than NAME_MAX. The short form is tried next, and if that is
        // refused too the error is returned.
        if (error == ENAMETOOLONG && prefix != ShortPrefix(name)) {
            prefix = ShortPrefix(name);
            continue;
        }
        if (error) return error;
        fd_ = fd;
        path_ = candidate;
        lockFd_ = ::dup(fd_);
        // Waits while a cleaner holds the lock. On failure the fields stay set, so the destructor
        // still deletes and closes.
        if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX) != 0) return errno;
        // A cleaner that locked the file first has removed it: start again with a new name.
        struct stat info {};
        if (::fstat(fd_, &info) != 0) return errno;
        if (info.st_nlink > 0) return 0;
        // Forgotten because the name is free again: the destructor could otherwise delete another
        // writer's file.
        path_.clear();
        ::close(std::exchange(fd_, -1));
        ::close(std::exchange(lockFd_, -1));
    }
    return EEXIST;
}

int TemporaryFile::Close() { return FileClose(std::exchange(fd_, -1)); }

void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    const std::string longPrefix = LongPrefix(name);
    const std::string shortPrefix = ShortPrefix(name);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (!IsTemporaryOf(entry, longPrefix) && !IsTemporaryOf(entry, shortPrefix)) continue;
        const std::string path = it->path().string();
        // O_NONBLOCK keeps a FIFO with a matching name from stalling the open, and O_NOFOLLOW
        // refuses a symbolic link.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // Removed while locked, so that its writer (if it just made it) sees it gone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) (void)FileRemove(path.c_str());  // best effort
        ::close(fd);
    }
}

}  // namespace plat
