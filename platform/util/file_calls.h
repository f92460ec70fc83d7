#pragma once
// The file-system calls that the platform's file reads and writes go through, so that a test
// can make any one of them fail. Each returns 0 or the errno of the failure; short writes and
// EINTR are handled here.
//
// Fault injection: while a ScopedFileFault is alive, the calls of its thread are counted (open,
// read, write, resize, sync, close and rename; removals are not counted) and the nth one fails
// with the given errno. A Crash fault also fails every later call, removals included, as if the
// process had stopped at that point; a failed close still releases the descriptor.

#include <cstddef>
#include <cstdint>
#include <span>

namespace plat {

[[nodiscard]] int FileOpen(const char* path, int flags, unsigned mode, int* fd);
// Reads at most buffer.size() bytes; *got is 0 at the end of the file.
[[nodiscard]] int FileRead(int fd, std::span<uint8_t> buffer, size_t* got);
// Reads at offset until the buffer is full or the file ends; *got is the count read. The file
// position does not move.
[[nodiscard]] int FileReadAt(int fd, uint64_t offset, std::span<uint8_t> buffer, size_t* got);
// Writes every byte.
[[nodiscard]] int FileWrite(int fd, std::span<const uint8_t> bytes);
// Writes every byte at offset; the file position does not move.
[[nodiscard]] int FileWriteAt(int fd, uint64_t offset, std::span<const uint8_t> bytes);
// Cuts or extends the file to size bytes.
[[nodiscard]] int FileResize(int fd, uint64_t size);
[[nodiscard]] int FileSync(int fd);
// Closes the descriptor in every case; the result reports a late write error.
[[nodiscard]] int FileClose(int fd);
[[nodiscard]] int FileRename(const char* from, const char* to);
[[nodiscard]] int FileRemove(const char* path);

enum class FileFaultKind {
    Once,   // only the nth call fails
    Crash,  // the nth call and every later one fail
};

class ScopedFileFault {
public:
    // nth counts from 1.
    ScopedFileFault(uint64_t nth, int error, FileFaultKind kind);
    ~ScopedFileFault();
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;

    // Whether the nth call was reached.
    bool Hit() const;
};

}  // namespace plat
