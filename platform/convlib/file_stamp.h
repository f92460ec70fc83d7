#pragma once
// What tells whether a file on disk is still the one that was read: its device and inode (a
// file renamed over it is another), its size and its change times.

#include <cstdint>
#include <string>

namespace plat {

struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path; 0, or the errno of the failed look-up (ENOENT: no file).
[[nodiscard]] int ReadFileStamp(const std::string& path, FileStamp& stamp);

}  // namespace plat
