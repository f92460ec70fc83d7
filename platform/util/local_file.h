#pragma once
// Files opened by handle with access, sharing and creation modes, read and written at a file
// position, as the record streams and their side files use them; deletion, renaming and
// temporary file names. Paths are local UTF-8 paths. Every file call goes through file_calls.h;
// results are 0 or the errno of the step that failed.
//
// Sharing is an advisory lock held while the file is open: a file opened without sharing holds
// it exclusively, so a second open of the same file (in this process or another) fails with
// EWOULDBLOCK; shared opens hold it shared. Only regular files open.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace plat {

namespace file_access {
inline constexpr uint32_t kRead = 1;
inline constexpr uint32_t kWrite = 2;
}  // namespace file_access

enum class FileSharing : uint8_t { kExclusive, kShared };

enum class FileCreation : uint8_t {
    kCreateNew,         // fails with EEXIST when the file exists
    kCreateAlways,      // made anew, emptied when it exists
    kOpenExisting,      // fails with ENOENT when it does not exist
    kOpenAlways,        // made when it does not exist
    kTruncateExisting,  // must exist; emptied
};

enum class SeekFrom : uint8_t { kStart, kCurrent, kEnd };

class LocalFile {
public:
    LocalFile() = default;
    ~LocalFile();
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;

    // access: file_access bits, at least one. EBUSY when this object holds a file already.
    [[nodiscard]] int Open(const std::string& path, uint32_t access, FileSharing sharing, FileCreation creation);
    bool IsOpen() const { return fd_ >= 0; }
    // Releases the file in every case; the result reports a late write error.
    [[nodiscard]] int Close();

    // Moves the file position; the new position in *position. EINVAL for a position before 0.
    [[nodiscard]] int Seek(int64_t offset, SeekFrom from, int64_t* position);
    // Reads until the buffer is full or the file ends; *got is the count read.
    [[nodiscard]] int Read(std::span<uint8_t> buffer, size_t* got);
    // Writes every byte at the file position.
    [[nodiscard]] int Write(std::span<const uint8_t> bytes);

private:
    int fd_ = -1;
};

[[nodiscard]] int DeleteLocalFile(const std::string& path);
// Replaces a file of the new name in one step: readers see the old file or the new one.
[[nodiscard]] int RenameLocalFile(const std::string& from, const std::string& to);

// Creates a new empty file (mode 0600) named prefix and an unpredictable suffix, exclusively
// (never opening a file that exists or a symbolic link), and gives its path. folder empty: the
// process's private temporary folder ($TMPDIR or /tmp, then "kelto-<uid>", mode 0700), which
// must be a folder of this user that nobody else may write. The prefix is at most 16 bytes of
// one plain name component.
[[nodiscard]] int MakeTemporaryFile(const std::string& folder, const std::string& prefix, std::string* path);

// The process's private temporary folder (as for MakeTemporaryFile), made when missing; EPERM
// when it is not this user's alone.
[[nodiscard]] int PrivateTemporaryFolder(std::string* folder);

// Creates a new empty folder (mode 0700) in the process's private temporary folder, named prefix
// and an unpredictable suffix (mkdtemp), and gives its path. The prefix is as for
// MakeTemporaryFile.
[[nodiscard]] int MakeTemporaryFolder(const std::string& prefix, std::string* path);
// Removes a folder with everything in it; symbolic links inside are removed, never followed.
// Best effort: 0 or the first errno met.
int RemoveFolderTree(const std::string& path);

}  // namespace plat
