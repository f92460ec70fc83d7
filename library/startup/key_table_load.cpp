/*
 * Loads the key table through KeltoStatus and turns each outcome into a single number: 0 for
 * success, else the code of the message to show. LoadKeyTableFile guards the entry, LoadUserTable
 * tries the user's file, and ReplaceUserTable steps in when that file is missing or damaged. The
 * running and loaded flags behind Load() are shared by the guard and LoadRun. The file name lives
 * in the profile setting, which a successful fallback to the standard file rewrites, so the next
 * run starts from that file.
 */
#include "library/startup/key_table_load.h"

#include "common/runtime/value_convert.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/folder_paths.h"
#include "library/startup/key_table_forbid.h"
#include "library/startup/registry_settings.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kFileSettings[] = u"\\General\\File";

// The answers of KeltoStatus's table load and save, and the messages shown for them.
namespace key_table_answer {
constexpr int32_t kOk = 0;
constexpr int32_t kDiskFull = 0x0103000A;
constexpr int32_t kUserTableMissing = 0x0103003A;
constexpr int32_t kUserTableDamaged = 0x0103003B;
constexpr int32_t kWrongVersion = 0x0103003C;
constexpr int32_t kWrongKind = 0x0103003D;
constexpr int32_t kNoSaveFolder = 0x01030040;
}  // namespace key_table_answer

namespace key_table_message {
constexpr int32_t kWrongVersion = 0x01030035;
constexpr int32_t kWrongKind = 0x01030036;
constexpr int32_t kUnreadable = 0x01030037;
constexpr int32_t kNotSaved = 0x01030038;
constexpr int32_t kNoSaveFolder = 0x01030039;
}  // namespace key_table_message

constexpr int32_t kPlainButtons = 1;

// `running` turns away a call that arrives during a load; `loaded` means that a load was tried,
// not that it succeeded.
struct KeyTableLoad {
    bool running = false;
    bool loaded = false;
};

KeyTableLoad& Load() {
    static KeyTableLoad load;
    return load;
}

// Passes the file name as the only argument and returns KeltoStatus's answer code; an object
// without the method raises, so a missing method is not mistaken for an answer.
int32_t TableCall(CDispatchPart& status, const char16_t* method, const std::u16string& fileName) {
    CMacroValue answer;
    if (!CallMethodByName(status, method, &answer, CMacroArgSpec().SetWide(fileName.c_str()))) RaiseMissingMember();
    return kelto::Dereferenced(answer).ToLong();
}

// Folder and file name are chosen separately: kSchoolLower gives the KeltoSclwin1 folder with
// KGL_KEY.TBL, kHome the KeltoHwin1 folder with KEH_KEY.TBL. The name is appended directly, so the
// folder path must already end in a separator.
std::u16string EditionDefaultTable() {
    const int32_t edition = StoredHostEdition();
    const std::u16string folder = SearchFolderPath(edition == host_edition::kHome ? u"KeltoHwin1" : u"KeltoSclwin1");
    switch (edition) {
        case host_edition::kSchoolLower:
            return folder + u"KGL_KEY.TBL";
        case host_edition::kSchoolUpper:
            return folder + u"KGH_KEY.TBL";
        default:
            return folder + u"KEH_KEY.TBL";
    }
}

std::u16string StandardUserTable() {
    switch (StoredHostEdition()) {
        case host_edition::kSchoolLower:
            return UserHomeDirectory() + u"KGL_STK.KEY";
        case host_edition::kSchoolUpper:
            return UserHomeDirectory() + u"KGH_STK.KEY";
        default:
            return UserHomeDirectory() + u"KEH_STK.KEY";
    }
}

// The message for a failed load of the user's table; 0 for a load that succeeded.
int32_t LoadFailureMessage(int32_t answer) {
    namespace ans = key_table_answer;
    namespace msg = key_table_message;
    // Disk full is the one answer whose code is also its message. LoadUserTable handles a missing
    // or damaged table before it comes here, so the default covers the answers not named above.
    switch (answer) {
        case ans::kOk:
            return 0;
        case ans::kDiskFull:
            return ans::kDiskFull;
        case ans::kWrongVersion:
            return msg::kWrongVersion;
        case ans::kWrongKind:
            return msg::kWrongKind;
        default:
            return msg::kUnreadable;
    }
}

// The edition's default table loaded and saved for the user: 0, or the message to show.
int32_t ReplaceUserTable(CDispatchPart& status, const std::u16string& userFile, int32_t userAnswer) {
    namespace ans = key_table_answer;
    namespace msg = key_table_message;
    const int32_t loaded = TableCall(status, u"LoadKeyTableFile", EditionDefaultTable());
    if (loaded != ans::kOk) return loaded == ans::kDiskFull ? ans::kDiskFull : msg::kUnreadable;
    // Only a missing table is written under the user's own file name; a damaged file is left
    // untouched and the standard file is used instead. A failed save here, unless the disk is
    // full, also falls through to the standard file: kNoSaveFolder for the user's path still gets
    // a second try in the home folder.
    if (userAnswer == ans::kUserTableMissing) {
        const int32_t saved = TableCall(status, u"SaveKeyTableFile", userFile);
        if (saved == ans::kOk) return 0;
        if (saved == ans::kDiskFull) return ans::kDiskFull;
    }
    const std::u16string standard = StandardUserTable();
    const int32_t saved = TableCall(status, u"SaveKeyTableFile", standard);
    if (saved != ans::kOk) {
        return saved == ans::kDiskFull ? ans::kDiskFull : saved == ans::kNoSaveFolder ? msg::kNoSaveFolder : msg::kNotSaved;
    }
    // Recorded only after the save succeeded, so the setting does not come to name a file that was
    // not written.
    StoreKeyTableFileName(standard);
    return 0;
}

int32_t LoadUserTable() {
    const auto status = RequireGlobal(u"KeltoStatus");
    const std::u16string userFile = KeyTableFileName();
    const int32_t answer = TableCall(*status, u"LoadKeyTableFile", userFile);
    if (answer == key_table_answer::kUserTableMissing || answer == key_table_answer::kUserTableDamaged) {
        return ReplaceUserTable(*status, userFile, answer);
    }
    return LoadFailureMessage(answer);
}

// Marks the load running for its lifetime and the table as loaded at its end, also when the
// load fails on the way.
class LoadRun {
public:
    LoadRun() { Load().running = true; }
    ~LoadRun() {
        Load().running = false;
        Load().loaded = true;
    }
    LoadRun(const LoadRun&) = delete;
    LoadRun& operator=(const LoadRun&) = delete;
};

}  // namespace

void LoadKeyTableFile() {
    // A forbidden call returns without marking the table as loaded, so a later call can still load
    // it once loading is allowed again.
    if (Load().running || IsKeyTableForbidden() || Load().loaded) return;
    // Lives to the end of the function, so the load counts as running while the message is shown
    // and Quit is called; a nested call in that time returns at the guard above.
    const LoadRun run;
    const int32_t message = LoadUserTable();
    if (message == 0) return;
    // The user's answer to the box is dropped, because the application quits whatever it is.
    static_cast<void>(ShowErrorByCode(message, nullptr, kPlainButtons, 0));
    const auto application = GetApplication();
    if (!application || !CallMethodByName(*application, u"Quit", nullptr)) RaiseMissingMember();
}

void ResetKeyTableLoad() { Load() = KeyTableLoad{}; }

std::u16string KeyTableFileName() {
    CMacroValue name;
    // A setting that holds something other than text counts as no name, and the load is then tried
    // with an empty one.
    ReadProfileSetting(kFileSettings, u"Key", name);
    return IsTextValue(name) ? TextOf(name) : std::u16string();
}

void StoreKeyTableFileName(const std::u16string& fileName) {
    CMacroValue value;
    SetTextValue(value, fileName);
    WriteProfileSetting(kFileSettings, u"Key", value);
}

void LoadKeyTableFileProcedure(kelto::CMacroArgs&, CMacroValue&) { LoadKeyTableFile(); }
void GetKeyFileNameProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetTextValue(result, KeyTableFileName()); }
void SetKeyFileNameProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    StoreKeyTableFileName(kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(0))));
}

void InitSl2Procedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    CallProcedure(u"SETKEYTABLEASSIGN", nullptr, kelto::CMacroArgSpec().SetLong(1));
}

}  // namespace klib
