/*
 * Offers the macros a shared icon table, a check and start of an external program, a test for
 * selected setup groups and the opening of a home page. The icon table is built on first request
 * and kept until ReleaseSecondIconTable; the other services keep no state and ask the windows or
 * the registry each time. Machine-wide texts come straight from the platform registry, while the
 * setup groups are read through the host's "Registry" object.
 */
#include "library/startup/school_services.h"

#include <optional>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"
#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"
#include "platform/util/utf16_string.h"
#include "platform/win/shell_execute.h"
#include "platform/win/window_find.h"
#include "platform/win/windows.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kLargeIconSize = 48;
// The registered texts are read into a buffer of this many bytes, its terminator included.
constexpr size_t kRegisteredTextBuffer = 256;
constexpr char16_t kRodmausRegistration[] = u"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\APP PATHS\\DIRAZIZO.EXE";
constexpr char16_t kHomePageKey[] = u"SOFTWARE\\Vizaridire\\Common\\ZovePageURL";
constexpr char16_t kMakerHomePage[] = u"https://www.vizaridire.example/";
constexpr char16_t kFileGroups[] = u"\\Common\\SETUP\\FileGroupSelection";

// The holder is allocated and not deleted, so no destructor releases the host object while the
// process shuts down. ReleaseSecondIconTable has to drop it while the host is still running.
plat::ComPtr<CDispatchPart>& SecondIconTable() {
    static auto* table = new plat::ComPtr<CDispatchPart>();
    return *table;
}

const char16_t* IconTableFile(int32_t edition) {
    switch (edition) {
        case host_edition::kSchoolLower: return u"BEGL_QIC.TBL";
        case host_edition::kSchoolUpper: return u"BEGH_QIC.TBL";
        default: return u"HOM_QIC.TBL";
    }
}

// A text value of a key under the local machine that fits the buffer in code page 932; none
// when the key, the value or its fit is missing.
std::optional<std::u16string> RegisteredText(const char16_t* key, const char16_t* name) {
    plat::Registry& registry = plat::CurrentRegistry();
    if (registry.OpenKey(plat::RegistryRoot::LocalMachine, key) != plat::RegStatus::Success) return std::nullopt;
    plat::RegistryValue value;
    if (registry.QueryValue(plat::RegistryRoot::LocalMachine, key, name, value) != plat::RegStatus::Success) {
        return std::nullopt;
    }
    const std::u16string* text = value.AsString();
    if (!text) return std::nullopt;
    const auto bytes = plat::Utf16ToCp932(*text);
    // The terminator needs one of the 256 bytes, so 255 bytes of text still fit. Double-byte
    // characters count twice: 127 of them (254 bytes) pass and 128 (256 bytes) are refused. Text
    // that code page 932 cannot express is refused too.
    if (!bytes || bytes->size() >= kRegisteredTextBuffer) return std::nullopt;
    return *text;
}

int ShellOpen(const std::u16string& target) { return plat::win::ShellExecuteOpen(std::string(), plat::Utf16ToUtf8(target)); }

}  // namespace

// Returns the kept table when there is one; otherwise it creates the object, loads the edition's
// icon file and sets colour and size. A missing object or member raises.
plat::ComPtr<CDispatchPart> GetSecondIconTable() {
    plat::ComPtr<CDispatchPart>& kept = SecondIconTable();
    if (kept) return kept;
    const auto application = GetApplication();
    if (!application) RaiseMissingMember();
    CMacroValue path;
    RequireMemberFound(GetPropertyByName(*application, u"Path", path));
    CMacroValue made;
    RequireMemberFound(
        CallMethodByName(*RequireGlobal(u"MacroEngine"), u"CreateObject", &made, CMacroArgSpec().SetWide(u"VL.IconTable.1")));
    const auto table = RequireObject(made);
    const int32_t edition = StoredHostEdition();
    // The file name is appended directly, so the application's path has to end in a separator.
    const std::u16string file = TextOf(path) + IconTableFile(edition);
    RequireMemberFound(CallMethodByName(*table, u"OpenStaticIcon", nullptr, CMacroArgSpec().SetWide(file.c_str())));
    RequireMemberFound(PutPropertyByName(*table, u"CurrentColor",
                                         CMacroArgSpec().SetLong(edition == host_edition::kHome ? 256 : 16)));
    RequireMemberFound(PutPropertyByName(*table, u"CurrentSize", CMacroArgSpec().SetLong(kLargeIconSize)));
    // Kept only after every step has succeeded. If one raises, the holder stays empty and the next
    // call starts afresh instead of finding a half-prepared table.
    kept = table;
    return kept;
}

// Unlike GetSecondIconTable this does not create the table, so the result is null before the first
// request and after a release.
plat::ComPtr<CDispatchPart> FindSecondIconTable() { return SecondIconTable(); }
void ReleaseSecondIconTable() { SecondIconTable() = nullptr; }

bool IsExecRodmaus() {
    const plat::win::WindowHandle hook = plat::win::FindWindow(u"VLPSpyHookClass");
    // The window title must match as well as the class, and it is read only once a window has been
    // found.
    return hook != 0 && plat::win::GetWindowText(hook) == u"VLPSpyHookWindow";
}

// The 0 has two meanings: the program is already running, or no usable registration was found.
// Otherwise the result of the shell call is returned.
int32_t ExecRodmaus() {
    if (IsExecRodmaus()) return 0;
    const auto program = RegisteredText(kRodmausRegistration, u"");
    return program ? ShellOpen(*program) : 0;
}

// Looks the group up in two levels, first the key's path and then the group's name. A host error,
// a missing level or a missing group all answer false.
bool IsFileGroupSelected(const char16_t* group) {
    CMacroValue groups;
    const bool read = RunReportingHostErrors([&] {
        RequireMemberFound(CallMethodByName(*RequireGlobal(u"Registry"), u"VLRegGetAArray", &groups,
                                            CMacroArgSpec().SetWide(kFileGroups)));
    });
    if (!read || groups.GetType() != kelto::macro_type::kArray) return false;
    const CMacroValue* values = groups.GetArray()->Find(kelto::MacroArray::Key{std::u16string(kFileGroups)});
    if (!values || values->GetType() != kelto::macro_type::kArray) return false;
    const CMacroValue* selected = values->GetArray()->Find(kelto::MacroArray::Key{std::u16string(group)});
    bool answer = false;
    // The conversion can raise for a value that is no truth value, so it runs guarded as well, and
    // answer then keeps its false.
    static_cast<void>(RunReportingHostErrors([&] { answer = selected && selected->ToBool(); }));
    return answer;
}

bool IsRodmausInstalled() { return IsFileGroupSelected(u"10856"); }

void GetIconTable2Procedure(kelto::CMacroArgs&, CMacroValue& result) {
    // The kept pointer holds its own reference, so the result is given another one and stays valid
    // after the table is released.
    result.SetObject(GetSecondIconTable().Get(), kelto::macro_ref::kAddRef);
}

void IsExecRodmausProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(IsExecRodmaus() ? -1 : 0); }
void ExecRodmausProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(ExecRodmaus()); }

void VizaridireHomeProcedure(kelto::CMacroArgs&, CMacroValue&) {
    plat::Registry& registry = plat::CurrentRegistry();
    // Without the key nothing is opened. The built-in address below stands in only when the key
    // exists but its text is missing or does not fit.
    if (registry.OpenKey(plat::RegistryRoot::LocalMachine, kHomePageKey) != plat::RegStatus::Success) return;
    const std::u16string address = RegisteredText(kHomePageKey, u"Zozu").value_or(kMakerHomePage);
    static_cast<void>(ShellOpen(address));
}

void ExecImageViewProcedure(kelto::CMacroArgs&, CMacroValue&) {}
void SetDefaultPropertyProcedure(kelto::CMacroArgs&, CMacroValue&) {}

}  // namespace klib
