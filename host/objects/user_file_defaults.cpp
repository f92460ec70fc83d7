/*
 * Derives one folder from the registry file's path and one edition from detection, then records
 * three paths under two keys of the current user's registry. Each record is a query followed by a
 * write only when the query does not succeed, so a later run leaves the values it finds alone. The
 * macro file alone is also created on disk, and only in the run that records its path.
 */
#include "host/objects/user_file_defaults.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/objects/registry_object.h"
#include "library/frame/host_edition.h"
#include "library/startup/folder_paths.h"
#include "library/startup/registry_settings.h"
#include "platform/registry/json_registry_store.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

// Every edition other than the two school ones falls to the default prefix.
const char* EditionFilePrefix(int32_t edition) {
    switch (edition) {
        case klib::host_edition::kSchoolLower:
            return "KGL";
        case klib::host_edition::kSchoolUpper:
            return "KGH";
        default:
            return "KEH";
    }
}

// Records the file under the value name unless the settings name one already; false when the
// settings hold a value of that name.
bool RecordFileDefault(const std::u16string& key, const char16_t* valueName, const std::filesystem::path& file) {
    plat::Registry& registry = plat::CurrentRegistry();
    plat::RegistryValue existing;
    if (registry.QueryValue(plat::RegistryRoot::CurrentUser, key, valueName, existing) == plat::RegStatus::Success) {
        return false;
    }
    const std::u16string path = plat::Utf8ToUtf16(file.string());
    static_cast<void>(registry.SetValue(plat::RegistryRoot::CurrentUser, key, valueName, plat::RegistryValue::String(path)));
    // True means that no value was found beforehand; the status of the write is dropped.
    return true;
}

void MakeEmptyFileUnlessThere(const std::filesystem::path& file) {
    std::error_code error;
    // The error-code overload does not throw, and when the check itself fails the file is left
    // alone.
    if (std::filesystem::exists(file, error) || error) return;
    std::filesystem::create_directories(file.parent_path(), error);
    // Append mode creates a missing file but does not truncate one that has appeared since the
    // check.
    std::ofstream(file, std::ios::binary | std::ios::app);
}

}  // namespace

void InstallUserFileDefaults() {
    const std::optional<std::string> registryFile = plat::DefaultRegistryFilePath();
    if (!registryFile) return;
    const std::filesystem::path folder = std::filesystem::path(*registryFile).parent_path();
    const int32_t edition = klib::DetectHostEdition();
    const std::string prefix = EditionFilePrefix(edition);
    const std::u16string key =
        std::u16string(kMakerRegistryKey) + std::u16string(klib::ProfileKeyPrefix(edition)) + u"\\General\\File";
    // The lower school edition gets KGL_STK.MTX here, and the default case KEH_STK.MTX.
    const std::filesystem::path macroFile = folder / (prefix + "_STK.MTX");
    // The file is made only when its path was just recorded, so a user who already names another
    // macro file gets no stray empty one.
    if (RecordFileDefault(key, u"MACRO", macroFile)) MakeEmptyFileUnlessThere(macroFile);
    static_cast<void>(RecordFileDefault(key, u"ToolBox", folder / (prefix + "_STK.TBX")));
    // The user's home folder, where the program makes the files it needs (the standard menu file).
    const std::u16string folders = std::u16string(kMakerRegistryKey) + klib::kSetupFolderKey;
    static_cast<void>(RecordFileDefault(folders, klib::UserHomeFolderRole(edition), folder));
}

}  // namespace khost
