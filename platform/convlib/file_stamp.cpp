/*
 * Fills a FileStamp from a single stat call, so that two stamps of one path can be compared.
 */
#include "platform/convlib/file_stamp.h"

#include <sys/stat.h>

#include <cerrno>

namespace plat {

int ReadFileStamp(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    // stat follows links, so a link gives its target's stamp; on failure the caller's stamp is
    // unchanged.
    if (::stat(path.c_str(), &info) != 0) return errno;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.size = static_cast<int64_t>(info.st_size);
    stamp.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
    stamp.changedSeconds = static_cast<int64_t>(info.st_ctim.tv_sec);
    stamp.changedNanoseconds = static_cast<int64_t>(info.st_ctim.tv_nsec);
    return 0;
}

}  // namespace plat
