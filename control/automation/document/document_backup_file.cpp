#include "control/automation/document/document_backup_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/registry/backup_folder.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

constexpr std::u16string_view kBackupApplication = u"VL Kelto";
constexpr int32_t kBackupMajorVersion = 8;
constexpr size_t kLongestStem = 64;
// A folder cannot hold more backups than the directory lists; past that, no new name.
constexpr int kMostNumbers = 10000;

std::u16string BackupStem(std::u16string_view name) {
    // The extension goes: a dot after the last separator that does not begin the last part.
    const size_t separator = name.find_last_of(u"/\\");
    const size_t partStart = separator == std::u16string_view::npos ? 0 : separator + 1;
    if (const size_t dot = name.find_last_of(u'.'); dot != std::u16string_view::npos && dot > partStart) {
        name = name.substr(0, dot);
    }
    std::u16string stem;
    for (const char16_t c : name.substr(0, kLongestStem)) {
        // No dots at all: the directory's loader refuses names holding "..".
        const bool unsafe = c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':' || c == u'.';
        stem.push_back(unsafe ? u'_' : c);
    }
    return stem.empty() ? std::u16string(u"文書") : stem;
}

}  // namespace

std::optional<std::u16string> NewBackupFilePath(std::u16string_view documentName) {
    const std::optional<std::filesystem::path> folder =
        plat::BackupFolderPath(kBackupApplication, kBackupMajorVersion, 0);
    if (!folder) return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error || !std::filesystem::is_directory(*folder, error)) return std::nullopt;
    const std::string stem = plat::Utf16ToUtf8(BackupStem(documentName));
    for (int number = 1; number <= kMostNumbers; ++number) {
        const std::filesystem::path candidate = *folder / (stem + "-" + std::to_string(number) + ".qkd");
        if (!std::filesystem::exists(candidate, error) && !error) return plat::Utf8ToUtf16(candidate.string());
    }
    return std::nullopt;
}

void RemoveBackupFile(std::u16string_view path) {
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::remove(std::filesystem::path(plat::Utf16ToUtf8(path)), error);
}

}  // namespace vlk
