/*
 * Builds the backup folder's path for an application and version, and decides from the text of a
 * name alone, without looking at the disk, whether it lies directly in a given folder.
 */
#include "platform/registry/backup_folder.h"

#include <string>

#include "platform/registry/json_registry_store.h"
#include "platform/util/utf16_string.h"

namespace plat {
namespace {

bool IsPlainName(std::u16string_view name) {
    // Two dots are refused anywhere in the name, so "a..b" fails as well.
    return !name.empty() && name.find_first_of(u"/\\") == std::u16string_view::npos && name != u"." &&
           name.find(u"..") == std::u16string_view::npos;
}

bool HasControlCharacter(std::u16string_view text) {
    for (const char16_t c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

}  // namespace

std::optional<std::filesystem::path> BackupFolderPath(std::u16string_view application, int32_t major, int32_t minor) {
    const std::optional<std::string> registry = DefaultRegistryFilePath();
    if (!registry || !IsPlainName(application)) return std::nullopt;
    const std::string folder = Utf16ToUtf8(application) + " " + std::to_string(major) + "." + std::to_string(minor);
    return std::filesystem::path(*registry).parent_path() / "backup" / folder;
}

bool IsBackupInFolder(std::u16string_view name, const std::filesystem::path& folder) {
    if (name.empty() || HasControlCharacter(name)) return false;
    const std::filesystem::path path(Utf16ToUtf8(name));
    if (!path.has_filename()) return false;
    // Steps are checked on the path as given, since normalising below would fold "x/.." away
    // unseen.
    for (const std::filesystem::path& step : path) {
        if (step == "." || step == "..") return false;
    }
    const std::u16string file = Utf8ToUtf16(path.filename().string());
    // Only the direct parent counts: for folder "/b", "/b/f" passes and "/b/sub/f" does not.
    return IsPlainName(file) && path.lexically_normal().parent_path() == folder.lexically_normal();
}

}  // namespace plat
