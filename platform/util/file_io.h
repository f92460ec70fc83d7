#pragma once
// Whole-file reads with a size bound and crash-safe whole-file replacement. Paths are local
// UTF-8 paths. Each function reports 0 or the errno of the step that failed, so that each caller
// maps failures to its own result codes.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat {

// Reads a regular file of at most maxBytes. Errors: the open's errno; EFBIG when the file is
// larger; EINVAL when it is not a regular file (a FIFO or device would block or never end);
// ENOMEM when the bytes cannot be held. With forWriting the file must also be writable.
[[nodiscard]] int ReadWholeFile(const std::string& path, size_t maxBytes, bool forWriting,
                                std::vector<uint8_t>& bytes);
// A regular file of at most maxBytes open for reads at any offset, with ReadWholeFile's checks
// and errors at the open. Size() is its size then; reads stop there, or sooner when the file has
// shrunk since. Short reads are served from a stretch read ahead, so that a reader that takes a
// few bytes at a time does not make a call of the system for each.
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    [[nodiscard]] int Open(const std::string& path, size_t maxBytes, bool forWriting);
    uint64_t Size() const { return size_; }
    // Reads at offset until the buffer is full or the end; *got is the count read.
    [[nodiscard]] int ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* got);

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    std::vector<uint8_t> ahead_;  // the bytes from aheadStart_ on
    uint64_t aheadStart_ = 0;
};

enum class NewFileAccess {
    Private,  // the file gets mode 0600; missing folders above it are made with mode 0700
    Shared,   // a replaced file keeps its mode, a new one gets 0666 less the umask; folders must exist
};

// The mode bits a new shared file gets: 0666 less the process's umask.
[[nodiscard]] uint32_t SharedNewFileMode();

// Replaces the file with bytes so that readers and a crash see either the old or the new file:
// writes a temporary file beside it (temporary_file.h), flushes it, renames it over the target
// and flushes the folder. On failure the old file is left byte for byte as it was and the
// temporary is removed. A symbolic link is followed: its final target is replaced and the link
// stays. A replaced file keeps its owner and group where the process may set them. Stale
// temporaries of the same target are removed first. Every file call goes through
// file_calls.h. Errors: the errno of the step that failed (ENAMETOOLONG for a name too long).
[[nodiscard]] int ReplaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes, NewFileAccess access);

class TemporaryFile;

// A file replaced as ReplaceFileAtomically replaces it, its bytes written as they come: Begin
// makes the temporary beside the target, WriteAt and Resize fill it, Commit flushes it, renames
// it over the target and flushes the folder. Dropped without a commit (or after a failed one),
// the temporary goes and the old file stays byte for byte as it was. Writes that follow one
// another gather in a buffer first, so an error of theirs may come from a later call. Errors as
// those of ReplaceFileAtomically; EBADF without a temporary.
class FileReplacement {
public:
    FileReplacement();
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    [[nodiscard]] int Begin(const std::string& path, NewFileAccess access);
    [[nodiscard]] int WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
    // What was written at offset, up to the buffer's size; *got is the count read.
    [[nodiscard]] int ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* got);
    [[nodiscard]] int Resize(uint64_t size);
    [[nodiscard]] int Commit();

private:
    [[nodiscard]] int Flush();

    std::filesystem::path target_;
    struct stat existing_ {};
    bool exists_ = false;
    std::unique_ptr<TemporaryFile> temporary_;
    std::vector<uint8_t> pending_;  // bytes not yet written, from pendingStart_ on
    uint64_t pendingStart_ = 0;
};

// Whether ReplaceFileAtomically can later write the file, without touching it: the target, if
// present, is a regular file and a temporary can be made beside it (made and removed at once).
// 0 or the errno of the step that failed.
[[nodiscard]] int CheckFileReplaceable(const std::string& path);

// Creates each missing folder of the path with mode 0700; 0 or errno (ENOTDIR when a part of it
// is not a folder).
[[nodiscard]] int MakePrivateFolders(const std::string& folder);

}  // namespace plat
