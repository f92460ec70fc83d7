#include "library/file/backup_auto_load.h"

#include <filesystem>
#include <optional>
#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"
#include "library/startup/start_flags.h"
#include "platform/registry/backup_folder.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<CDispatchPart>;

constexpr int32_t kAskLoadBackups = 0x10307ED;
constexpr int32_t kBackupPartlyLoaded = 0x103084E;
constexpr int32_t kBackupLoadedOtherwise = 0x103084B;
constexpr int32_t kAutoLoadFailed = 0x1030849;
constexpr int32_t kAutomaticLoadWait = 2;
constexpr int32_t kPartlyLoadedBit = 0x8000;
constexpr int32_t kStopLoading = 100;
constexpr char16_t kBackupCaptionMark[] = u"（自動ﾊﾞｯｸｱｯﾌﾟされたﾌｧｲﾙ）";

// The wait display of the automatic load: shown at the first load, closed before any message
// so that the wait cursor never stays over it, and never shown again once closed.
class AutoLoadWait {
public:
    void ShowOnce() {
        if (used_) return;
        used_ = shown_ = true;
        BeginFileWait(kAutomaticLoadWait);
    }
    void Close() {
        if (!shown_) return;
        shown_ = false;
        EndFileWait(kAutomaticLoadWait);
    }

private:
    bool used_ = false;
    bool shown_ = false;
};

constexpr char16_t kApplicationName[] = u"VL Kelto";
constexpr int32_t kMajorVersion = 8;

void ReleaseEntry(CDispatchPart& directory, CDispatchPart& entry) {
    RequireMember(CallMethodByName(directory, u"Release", nullptr, CMacroArgSpec().SetObject(&entry)));
}

// The next backup whose name lies inside the backup folder; a listed name outside it (or
// without a folder at all) is let go untouched: neither loaded nor deleted.
DispatchPtr NextEntry(CDispatchPart& directory) {
    const std::optional<std::filesystem::path> folder = plat::BackupFolderPath(kApplicationName, kMajorVersion, 0);
    for (;;) {
        CMacroValue value;
        RequireMember(CallMethodByName(directory, u"Get", &value));
        DispatchPtr entry = ObjectOf(value);
        if (!entry) return entry;
        if (folder && plat::IsBackupInFolder(ReadTextMember(*entry, u"FullName"), *folder)) return entry;
        ReleaseEntry(directory, *entry);
    }
}

// The user declined: this entry and every further one are let go and deleted.
void DeleteAllBackups(CDispatchPart& directory, DispatchPtr entry) {
    for (; entry; entry = NextEntry(directory)) {
        const std::u16string name = ReadTextMember(*entry, u"FullName");
        ReleaseEntry(directory, *entry);
        CallProcedure(u"DeleteFile", nullptr, CMacroArgSpec().SetWide(name.c_str()));
    }
}

void MarkBackupWindow() {
    const DispatchPtr window = RequireGlobal(u"Window");
    const std::u16string caption = ReadTextMember(*window, u"Caption") + kBackupCaptionMark;
    RequireMember(PutPropertyByName(*window, u"Caption", CMacroArgSpec().SetWide(caption.c_str())));
}

// Loads one backup through the directory; false when no further backup is to be loaded.
bool LoadBackup(CDispatchPart& directory, CDispatchPart& entry, AutoLoadWait& wait) {
    CMacroValue answer;
    CallProcedure(u"FILERNEWTEMPFILEOPEN", &answer, CMacroArgSpec().SetObject(&entry),
                  CMacroArgSpec().SetObject(&directory));
    int32_t code = answer.ToLong();
    if ((code & kPartlyLoadedBit) != 0 && code < 0xFFFF) {
        wait.Close();
        ShowErrorByCode(kBackupPartlyLoaded, 1);
        code &= ~kPartlyLoadedBit;
    }
    if (code >= 10 && code <= 15) {
        wait.Close();
        ShowErrorByCode(kBackupLoadedOtherwise, 1);
        code -= 10;
    }
    if (code == 0) {
        MarkBackupWindow();
    } else if ((code < 1 || code > 5) && code != kStopLoading) {
        wait.Close();
        ShowErrorByCode(code, 1);
    }
    return code != kStopLoading;
}

int32_t LoadAllBackups(AutoLoadWait& wait) {
    CDispatchPart& directory = GetBackupDirectory();
    RequireMember(CallMethodByName(directory, u"Open", nullptr, CMacroArgSpec().SetWide(kApplicationName),
                                   CMacroArgSpec().SetLong(kMajorVersion), CMacroArgSpec().SetLong(0)));
    int32_t loaded = 0;
    for (DispatchPtr entry = NextEntry(directory); entry; entry = NextEntry(directory)) {
        const int32_t answer = loaded == 0 ? ShowErrorByCode(kAskLoadBackups, 1) : message_answer::kGoOn;
        if (answer == message_answer::kNotShown) {
            // No answer (the question could not be shown, or was closed): the backups stay for
            // the next start, neither loaded nor deleted.
            ReleaseEntry(directory, *entry);
            break;
        }
        if (answer != message_answer::kGoOn) {
            DeleteAllBackups(directory, entry);
            break;
        }
        ++loaded;
        wait.ShowOnce();
        if (!LoadBackup(directory, *entry, wait)) break;
    }
    RequireMember(CallMethodByName(directory, u"Close", nullptr));
    if (loaded > 0) wait.Close();
    return loaded;
}

}  // namespace

void KeltoAutoLoadBackupFile(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetLong(0);
    if (TheStartFlags().editToolMode != 0 || TheStartFlags().printOnly) return;
    CallProcedure(u"KELTOBEGINOPERATION", nullptr);
    AutoLoadWait wait;
    int32_t loaded = 0;
    try {
        loaded = LoadAllBackups(wait);
    } catch (const kelto::CMacroException& error) {
        wait.Close();
        CallProcedure(u"KELTOENDOPERATION", nullptr);
        // A step not built yet is reported as such, not as a failed load.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        ShowErrorByCode(kAutoLoadFailed, 1);
        CallProcedure(u"HIDEGUIDANCE", nullptr);
        return;
    }
    CallProcedure(u"KELTOENDOPERATION", nullptr);
    result.SetLong(loaded);
}

}  // namespace klib
