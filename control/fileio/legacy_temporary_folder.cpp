/*
 * Ties a temporary folder on disk to the lifetime of one object and hands out paths inside it.
 * Create has to succeed before CopyInto can work. The folder's path is held twice, in UTF-8 for
 * file system calls and in UTF-16 for callers, and an empty UTF-8 path marks an object that has no
 * folder.
 */
#include "control/fileio/legacy_temporary_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/util/local_file.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

constexpr char kFolderPrefix[] = "convert-";

}  // namespace

LegacyTemporaryFolder::~LegacyTemporaryFolder() {
    if (!localPath_.empty()) static_cast<void>(plat::RemoveFolderTree(localPath_));
}

bool LegacyTemporaryFolder::Create() {
    // A second Create is refused: replacing the path would leave the first folder with nothing to
    // remove it.
    if (!localPath_.empty()) return false;
    std::string made;
    if (plat::MakeTemporaryFolder(kFolderPrefix, &made) != 0) return false;
    localPath_ = made;
    path_ = plat::Utf8ToUtf16(made);
    return true;
}

std::u16string LegacyTemporaryFolder::FilePath(std::u16string_view name) const {
    return path_ + u"/" + std::u16string(name);
}

bool LegacyTemporaryFolder::CopyInto(std::u16string_view source, std::u16string_view name,
                                     std::u16string& copyPath) const {
    if (localPath_.empty()) return false;
    const std::filesystem::path target = std::filesystem::path(localPath_) / plat::Utf16ToUtf8(name);
    std::error_code error;
    std::filesystem::copy_file(plat::Utf16ToUtf8(source), target, std::filesystem::copy_options::none, error);
    if (error) {
        std::filesystem::remove(target, error);
        return false;
    }
    copyPath = plat::Utf8ToUtf16(target.string());
    return true;
}

}  // namespace vlk
