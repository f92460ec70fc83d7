/*
 * Reads the login record from the registry as nested arrays and derives from it the teacher and
 * debug flags, the grade and the account strings. The flags and the grade read the record anew on
 * each call, while the account strings are shared state that SetAccountFolder fills and the
 * getters hand out. In a school edition SetAccountFolder has to run before
 * SetupApplicationIdentity, which takes an empty caption as no class account. Host errors mostly
 * end in a default or a false result, but the not-implemented error is passed on.
 */
#include "library/startup/school_account.h"

#include <optional>
#include <variant>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// Serves both as the path given to the registry and as the outer key looked up in its answer, so
// the two must stay the same text.
constexpr char16_t kLoginPath[] = u"\\GLIMTMNU\\1.0\\USER\\SYSTEM\\APLOGIN";
constexpr int32_t kNoClassAccountMessage = 0x1030041;
constexpr int32_t kPlainButtons = 1;
constexpr int32_t kHelpContents = 8;
constexpr int32_t kSchoolCaptionColour = 0x200000;

struct AccountStrings {
    std::u16string folder;
    std::u16string caption;
    std::u16string classForms;
};

// One instance for the whole process, built on first use. The public getters return references
// into it, so a reference held by a caller shows later changes.
AccountStrings& Account() {
    static AccountStrings account;
    return account;
}

// Any stored edition other than home counts as a school edition.
bool IsSchoolEdition() { return StoredHostEdition() != host_edition::kHome; }

// Errors of the host are reported and let go; work not built yet passes on.
bool IsHostError(const kelto::CMacroException& error) {
    return error.GetError().code != kelto::MacroErrorCode::kNotImplemented;
}

// Clears first, so a failed call leaves no old record behind. Errors go to ReadLoginSettings,
// which decides about the repair.
void ReadRecord(CMacroValue& record) {
    record.Clear();
    if (!CallMethodByName(*RequireGlobal(u"Registry"), u"VLRegGetAArray", &record, CMacroArgSpec().SetWide(kLoginPath))) {
        RaiseMissingMember();
    }
}

bool IsArrayValue(const CMacroValue& value) { return value.GetType() == kelto::macro_type::kArray; }

// Folds only a to z, for example 'g' to 'G'; full-width and accented letters compare as they are.
char16_t FoldedAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool SameNameAnyCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldedAscii(a[i]) != FoldedAscii(b[i])) return false;
    }
    return true;
}

// The key of the record's value of that name: the registry's value names do not depend on letter
// case. None when the record has no such value.
std::optional<MacroArray::Key> RecordKey(const CMacroValue& values, std::u16string_view name) {
    std::optional<MacroArray::Key> found;
    if (!IsArrayValue(values)) return found;
    values.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue&) {
        const auto* text = std::get_if<std::u16string>(&key);
        // Keys that are not strings are passed over and the first match is kept in its stored
        // spelling: asking for "TEACHER" can return "Teacher".
        if (!found && text && SameNameAnyCase(*text, name)) found = key;
    });
    return found;
}

// The pointer leads into the record's own array, so it must not be used after the record is
// cleared or destroyed.
const CMacroValue* RecordValues(const CMacroValue& record) {
    return IsArrayValue(record) ? record.GetArray()->Find(MacroArray::Key{std::u16string(kLoginPath)}) : nullptr;
}

const CMacroValue* RecordValue(const CMacroValue& record, std::u16string_view name) {
    const CMacroValue* values = RecordValues(record);
    // The lookup takes two steps: the name is matched without regard to case, then the array is
    // asked with the exact key it stores.
    const auto key = values ? RecordKey(*values, name) : std::nullopt;
    return key ? values->GetArray()->Find(*key) : nullptr;
}

// A long of the record; 0 when it has none or the value is no number.
int32_t RecordLong(const CMacroValue& record, std::u16string_view name) {
    const CMacroValue* value = RecordValue(record, name);
    if (!value) return 0;
    try {
        return value->ToLong();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return 0;
    }
}

std::u16string RecordText(const CMacroValue& record, std::u16string_view name) {
    const CMacroValue* value = RecordValue(record, name);
    // A value that is not text gives an empty string; a number is not converted.
    return value && IsTextValue(*value) ? TextOf(*value) : std::u16string();
}

// A record of the one value "Teacher".
void MakeTeacherRecord(CMacroValue& record, int32_t teacher) {
    // Builds the same nesting that a read returns. For teacher 1 that is the login path holding an
    // inner array in which "Teacher" is 1.
    record.MakeArray();
    CMacroValue& values = record.GetArray()->Slot(MacroArray::Key{std::u16string(kLoginPath)});
    values.MakeArray();
    values.GetArray()->Slot(MacroArray::Key{std::u16string(u"Teacher")}).SetLong(teacher);
}

// A missing record, a missing value and a stored 0 all give 0, so callers that must tell them
// apart have to read the record themselves, as GetGrade does.
int32_t LoginLong(std::u16string_view name) {
    CMacroValue record;
    return ReadLoginSettings(record) ? RecordLong(record, name) : 0;
}

plat::ComPtr<CDispatchPart> ItemNamed(CDispatchPart& collection, const char16_t* name) {
    CMacroValue item;
    CallDefaultMember(collection, item, CMacroArgSpec().SetWide(name));
    return RequireObject(item);
}

struct TeacherItem {
    const char16_t* caption;
    const char16_t* command;
    const char16_t* message;
    int32_t helpContext;  // 0: none set
};

// Adds a separator and then the given items to one named menu. Any failing step raises at once,
// and what was added before it stays in the menu.
void AddTeacherItems(CDispatchPart& menuBarMenus, const char16_t* menuName, std::initializer_list<TeacherItem> items) {
    const auto menu = ItemNamed(menuBarMenus, menuName);
    const auto menus = RequireObjectProperty(*menu, u"Menus");
    // Current is moved to the menu's Count before anything is added, so that the additions come
    // after the existing entries.
    if (!PutPropertyByName(*menus, u"Current", CMacroArgSpec().SetLong(RequireLongProperty(*menus, u"Count"))) ||
        !CallMethodByName(*menus, u"AddSeparator", nullptr, CMacroArgSpec().SetLong(1))) {
        RaiseMissingMember();
    }
    for (const TeacherItem& entry : items) {
        CMacroValue added;
        if (!CallMethodByName(*menus, u"AddItem", &added, CMacroArgSpec().SetWide(entry.caption),
                              CMacroArgSpec().SetWide(entry.command), CMacroArgSpec().SetLong(0),
                              CMacroArgSpec().SetLong(1))) {
            RaiseMissingMember();
        }
        const auto item = RequireObject(added);
        bool set = PutPropertyByName(*item, u"Message", CMacroArgSpec().SetWide(entry.message));
        if (entry.helpContext != 0) {
            set = set && PutPropertyByName(*item, u"HelpContextID", CMacroArgSpec().SetLong(entry.helpContext));
        }
        // The && chain stops at the first property that cannot be set, and the single test below
        // then raises for whichever one it was.
        set = set && PutPropertyByName(*item, u"Enabled", CMacroArgSpec().SetBool(1)) &&
              PutPropertyByName(*item, u"Name", CMacroArgSpec().SetWide(entry.command)) &&
              PutPropertyByName(*item, u"CommandType", CMacroArgSpec().SetLong(1));
        if (!set) RaiseMissingMember();
    }
}

}  // namespace

bool ReadLoginSettings(CMacroValue& record) {
    // Cleared before the edition test, so the home edition's false also comes with an empty
    // record.
    record.Clear();
    if (!IsSchoolEdition()) return false;
    try {
        ReadRecord(record);
    } catch (const kelto::CMacroException& error) {
        // Passing the not-implemented error on here also keeps it from starting a repair, which
        // would overwrite the stored record.
        if (!IsHostError(error)) throw;
        kelto::ResetMacroError();
        CMacroValue repaired;
        MakeTeacherRecord(repaired, 1);
        // The result of the write is ignored because the second read decides. An error from that
        // read is raised inside this handler and so reaches the caller.
        static_cast<void>(WriteLoginSettings(repaired));
        ReadRecord(record);
    }
    return IsArrayValue(record);
}

bool WriteLoginSettings(const CMacroValue& record) {
    try {
        if (!CallMethodByName(*RequireGlobal(u"Registry"), u"VLRegSetAArray", nullptr, CMacroArgSpec().SetWide(kLoginPath),
                              CMacroArgSpec().SetArray(IsArrayValue(record) ? record.GetArray() : nullptr))) {
            RaiseMissingMember();
        }
    } catch (const kelto::CMacroException& error) {
        if (!IsHostError(error)) throw;
        kelto::ResetMacroError();
        return false;
    }
    return true;
}

// The capital spelling is no obstacle to a record that stores "Teacher", as names are matched
// without regard to case. Any value other than 0 counts as true.
bool IsTeacher() { return LoginLong(u"TEACHER") != 0; }
bool IsDebugLogin() { return LoginLong(u"DEBUG") != 0; }

int32_t GetGrade() {
    CMacroValue record;
    // A record that lacks the value, or holds something that is no number there, gives 0, the
    // first school year, and not -1.
    return ReadLoginSettings(record) ? RecordLong(record, u"GAKUNEN") : -1;
}

void SetAccountFolder() {
    CMacroValue record;
    ReadLoginSettings(record);
    // Without a record the strings set by an earlier call stay as they are.
    if (!IsArrayValue(record)) return;
    const std::u16string folder = RecordText(record, u"ClassFolder");
    const std::u16string name = RecordText(record, u"ClassFolderName");
    AccountStrings& account = Account();
    // A folder "D:\Class" with the name "1A" gives "D:\Class\1A". The class forms folder is the
    // same path.
    account.folder = folder + u"\\" + name;
    account.caption = name;
    account.classForms = account.folder;
}

const std::u16string& AccountFolder() { return Account().folder; }
const std::u16string& AccountCaption() { return Account().caption; }
const std::u16string& ClassFormsFolder() { return Account().classForms; }
// Assigning an empty struct keeps the instance itself, so references handed out earlier stay valid
// and now show empty strings.
void ForgetAccountFolder() { Account() = AccountStrings{}; }

void SetupApplicationIdentity() {
    const auto application = GetApplication();
    if (!application) RaiseMissingMember();
    if (!IsSchoolEdition()) {
        CMacroValue path;
        if (!GetPropertyByName(*application, u"PATH", path)) RaiseMissingMember();
        // The two parts are joined without a separator, so the path has to end in one. A path that
        // is not text leaves the bare file name.
        const std::u16string helpFile = (IsTextValue(path) ? TextOf(path) : std::u16string()) + u"KELTOH.HLP";
        if (!PutPropertyByName(*application, u"HELPFILE", CMacroArgSpec().SetWide(helpFile.c_str())) ||
            !PutPropertyByName(*application, u"HELPCOMMAND", CMacroArgSpec().SetLong(kHelpContents)) ||
            !PutPropertyByName(*application, u"CAPTION", CMacroArgSpec().SetWide(u"KeltoZove"))) {
            RaiseMissingMember();
        }
        return;
    }
    if (!AccountCaption().empty()) {
        const std::u16string caption = u"KeltoGlimt " + AccountCaption();
        if (!PutPropertyByName(*application, u"HELPCOMMAND", CMacroArgSpec().SetLong(kHelpContents)) ||
            !PutPropertyByName(*application, u"CAPTION", CMacroArgSpec().SetWide(caption.c_str())) ||
            !PutPropertyByName(*application, u"FORECOLOR", CMacroArgSpec().SetLong(kSchoolCaptionColour))) {
            RaiseMissingMember();
        }
        return;
    }
    // A debugging login goes on without an account, and the caption, colour and help command stay
    // untouched.
    if (IsDebugLogin()) return;
    // The message comes before QUIT, so that the user learns the reason while the application is
    // still there.
    static_cast<void>(ShowErrorByCode(kNoClassAccountMessage, nullptr, kPlainButtons, 0));
    if (!CallMethodByName(*application, u"QUIT", nullptr)) RaiseMissingMember();
}

void AddTeacherMenuItems(CDispatchPart& menuBar) {
    if (!IsSchoolEdition() || !IsTeacher()) return;
    // One try covers both menus: a host error while "Word" is extended also leaves "Insert"
    // without its item.
    try {
        const auto menus = RequireObjectProperty(menuBar, u"Menus");
        AddTeacherItems(*menus, u"Word",
                        {{u"文書の間違いをチェック(&P)...", u"BHO",
                          u"文書中での間違いや､用語が不統一な個所をチェックします｡", 0},
                         {u"文書の表現をチェック(&Q)...", u"BHT", u"文書中で訂正した方がよい表現をチェックします｡", 0}});
        AddTeacherItems(*menus, u"Insert", {{u"Lumo部品を貼る(&I)", u"ARI", u"Lumo部品を貼ります｡", 601322}});
    } catch (const kelto::CMacroException& error) {
        if (!IsHostError(error)) throw;
        kelto::ResetMacroError();
    }
}

void SetAccountFolderProcedure(kelto::CMacroArgs&, CMacroValue&) { SetAccountFolder(); }
void GetAccountFolderProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetTextValue(result, AccountFolder()); }
void GetAccountFolderCapProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetTextValue(result, AccountCaption()); }
void GetClassFormsFolderProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, ClassFormsFolder());
}
void IsTeacherProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(IsTeacher()); }

void DisplayHelpCtlRegProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue record;
    if (!ReadLoginSettings(record)) return;
    const int32_t teacher = RecordLong(record, u"TEACHER");
    // The record is known to be an array here, but it may lack the path. Slot then supplies the
    // entry and the next line makes it an array.
    CMacroValue& values = record.GetArray()->Slot(MacroArray::Key{std::u16string(kLoginPath)});
    if (!IsArrayValue(values)) values.MakeArray();
    // Reusing the stored spelling replaces the existing value; a fixed name could add a second
    // entry that differs only in case.
    const MacroArray::Key key = RecordKey(values, u"Teacher").value_or(MacroArray::Key{std::u16string(u"Teacher")});
    CMacroValue& slot = values.GetArray()->Slot(key);
    slot.Clear();
    // The exclusive or with 1 turns 1 into 0 and 0 into 1.
    slot.SetLong(teacher ^ 1);
    // The whole record goes back, so the other login values are written along with the changed
    // flag.
    static_cast<void>(WriteLoginSettings(record));
}

}  // namespace klib
