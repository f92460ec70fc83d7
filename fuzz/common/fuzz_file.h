#pragma once
// What the fuzz targets of readers that open files by name share: a private folder made once
// for the fuzzing run and removed when it ends, and the fuzzer's bytes written as a file there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/util/local_file.h"

namespace kelto::fuzz {

class RunFolder {
public:
    // prefix: one plain name component of at most 16 bytes.
    explicit RunFolder(const char* prefix) {
        if (plat::MakeTemporaryFolder(prefix, &path_) != 0) std::abort();
    }
    ~RunFolder() { static_cast<void>(plat::RemoveFolderTree(path_)); }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The file at path made to hold exactly the bytes; with present false it is removed instead.
inline void WriteFile(const std::string& path, const uint8_t* data, size_t size, bool present = true) {
    if (!present) {
        static_cast<void>(plat::DeleteLocalFile(path));
        return;
    }
    plat::LocalFile file;
    if (file.Open(path, plat::file_access::kWrite, plat::FileSharing::kExclusive, plat::FileCreation::kCreateAlways) != 0) {
        std::abort();
    }
    if (file.Write({data, size}) != 0 || file.Close() != 0) std::abort();
}

}  // namespace kelto::fuzz
