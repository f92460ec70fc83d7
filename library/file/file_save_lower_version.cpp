/*
 * Asks whether a replaced older-version file should go and, if so, deletes it or renames it over
 * its existing backup. The same step is repeated for the companion files of a version-3 document,
 * whose names are built from the older file's stem.
 */
#include "library/file/file_save_lower_version.h"

#include <filesystem>
#include <system_error>

#include "common/runtime/macro_array.h"
#include "library/file/file_existence.h"
#include "library/file/load_services.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/path_map.h"

namespace klib {
namespace {

constexpr int32_t kRemoveOlderQuestion = 0x1030872;
constexpr std::u16string_view kVersion3Companions[] = {u"CTL", u"ATR", u"DRW"};

// The absolute mapping is tried first and the plain one second; an empty path counts as no path,
// so it never reaches the file system calls.
std::optional<std::string> LocalPath(std::u16string_view name) {
    const plat::PathMapper& mapper = plat::ProcessPathMapper();
    auto local = mapper.ToLocalAbsolute(name);
    if (!local) local = mapper.ToLocal(name);
    if (!local || local->empty()) return std::nullopt;
    return local;
}

}  // namespace

std::u16string BackupFileName(std::u16string_view name) {
    if (name.size() < 3) return {};
    std::u16string backup(name);
    backup[backup.size() - 3] = u'$';
    return backup;
}

int32_t DeleteOrKeepAsBackup(std::u16string_view name) {
    if (!FileExistsAsFile(name)) return 0;
    const auto file = LocalPath(name);
    if (!file) return 0;
    std::error_code error;
    const std::u16string backupName = BackupFileName(name);
    if (!backupName.empty() && FileExistsAsFile(backupName)) {
        const auto backup = LocalPath(backupName);
        if (!backup) return 0;
        std::filesystem::rename(*file, *backup, error);
    } else {
        std::filesystem::remove(*file, error);
    }
    // The error_code forms do not throw for file system errors, so a failed rename or removal is
    // reported as 0, just like a missing file.
    return error ? 0 : 1;
}

void FilerDeleteLowerVersion(std::u16string_view versionSuffix, std::u16string_view fullName) {
    const std::u16string version(versionSuffix == u"Ver.7" ? std::u16string_view(u"Kelto７") : versionSuffix);
    kelto::CMacroValue placeholders;
    placeholders.MakeArray();
    SetTextValue(placeholders.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"VERA")}), u"Kelto９／８");
    SetTextValue(placeholders.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"VERB")}), version);
    if (ShowErrorByCode(kRemoveOlderQuestion, &placeholders, 1) != message_answer::kGoOn) return;
    // The result is dropped on purpose of control flow: the companions are still tried when this
    // file could not be removed.
    static_cast<void>(DeleteOrKeepAsBackup(fullName));
    if (versionSuffix != u"Ver.3") return;
    const size_t period = fullName.rfind(u'.');
    // The period is kept, so "report.qxw" leads to "report.CTL", then "report.ATR" and
    // "report.DRW".
    const std::u16string stem(period == std::u16string_view::npos ? fullName : fullName.substr(0, period + 1));
    for (const std::u16string_view extension : kVersion3Companions) {
        // A 0 also stands for a failed removal, so that ends the loop too: if the ATR file fails,
        // the DRW file is not tried.
        if (DeleteOrKeepAsBackup(stem + std::u16string(extension)) == 0) break;
    }
}

void FilerDeleteLowerVersionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    FilerDeleteLowerVersion(TextOf(*args.GetItem(0)), TextOf(*args.GetItem(1)));
}

}  // namespace klib
