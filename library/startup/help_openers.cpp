/*
 * Opens the host's help at a topic, as a popup, at the contents, by search text or for
 * troubleshooting, and swaps the application's help file for a named user and back. The openers
 * that call StartHelp do so before the help call, because requests from a help page are ignored
 * until the help commander exists. Saved help files are kept in one map by name, filled by
 * SaveAndSetHelpFile and emptied entry by entry by RestoreSavedHelpFile. Without an application
 * the functions that drive it return quietly.
 */
#include "library/startup/help_openers.h"

#include <array>
#include <map>

#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/folder_paths.h"
#include "library/startup/help_commands.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

namespace help_command {
constexpr int32_t kContext = 1;
constexpr int32_t kContextPopup = 8;
constexpr int32_t kMacro = 258;
constexpr int32_t kPartialKey = 261;
constexpr int32_t kTrouble = 15;
}  // namespace help_command

constexpr int32_t kContentsTopic = 6024;
constexpr int32_t kFileFindHelp = 1;
constexpr int32_t kFileFindTable = 2;
constexpr const char16_t* kViewerWindow = u">proc1";

// Never destroyed: cleared at the library object's end, also at exit.
std::map<std::u16string, std::u16string>& SavedHelpFiles() {
    static auto* saved = new std::map<std::u16string, std::u16string>;
    return *saved;
}

std::u16string EditionHelpFile() {
    static constexpr std::array<const char16_t*, 3> kFiles = {u"KELTOH.HLP", u"", u"VODOZIV.HLP"};
    const int32_t edition = StoredHostEdition();
    // Editions count from 1 and the array from 0, so edition 3 picks VODOZIV.HLP; a number outside
    // 1 to 3 falls back to the first entry.
    return kFiles[edition >= 1 && edition <= 3 ? static_cast<size_t>(edition - 1) : 0];
}

CMacroArgSpec Text(const std::u16string& text) { return CMacroArgSpec().SetWide(text.c_str()); }
CMacroArgSpec Long(int32_t value) { return CMacroArgSpec().SetLong(value); }

// All help calls pass through here. The type of the last argument depends on the command: a number
// for a topic, a text for a macro or a search key.
void Help(kelto::CDispatchPart& application, const std::u16string& file, int32_t command, const CMacroArgSpec& data) {
    RequireMemberFound(CallMethodByName(application, u"Help", nullptr, Text(file), Long(command), data));
}

std::u16string ApplicationText(kelto::CDispatchPart& application, const char16_t* name) {
    CMacroValue value;
    RequireMemberFound(GetPropertyByName(application, name, value));
    return TextOf(kelto::Dereferenced(value));
}

// A name given as an object (its `Name`) or as a text.
std::u16string HelpFileNameArgument(kelto::CMacroArgs& args) {
    const CMacroValue& given = kelto::Dereferenced(*args.GetItem(0));
    if (given.GetType() != kelto::macro_type::kObject) return TextOf(given);
    const DispatchPtr object = RequireObject(given);
    CMacroValue name;
    RequireMemberFound(GetPropertyByName(*object, u"Name", name));
    return TextOf(kelto::Dereferenced(name));
}

// Null stands for an argument that is absent as well as for one passed empty, so callers treat
// both alike. The pointer refers to the argument's own value and must not be kept beyond the call.
const CMacroValue* OptionalArgument(kelto::CMacroArgs& args, uint32_t index) {
    if (args.GetCount() <= index) return nullptr;
    const CMacroValue& value = kelto::Dereferenced(*args.GetItem(index));
    return kelto::IsEmptyValue(value) ? nullptr : &value;
}

// Only the integer types count. A number of another type, such as a double, makes
// OpenViewerHelpProcedure fall back to kind 0.
bool IsWholeNumber(const CMacroValue& value) {
    const uint32_t type = value.GetType();
    return type == kelto::macro_type::kLong || type == kelto::macro_type::kShort || type == kelto::macro_type::kByte;
}

}  // namespace

// Kinds 1 and 2 come with the folder found for Vllib32; other kinds give the bare file name of the
// edition, to which SetHelpFileByKind adds the application's path.
std::u16string HelpFileOfKind(int32_t kind) {
    if (kind == kFileFindHelp) return SearchFolderPath(u"Vllib32") + u"VLFFIND.HLP";
    if (kind == kFileFindTable) return SearchFolderPath(u"Vllib32") + u"VLMISC.TBL";
    return EditionHelpFile();
}

void StartHelp() {
    const DispatchPtr application = GetApplication();
    if (!application) return;
    // Registered on every call, even when the commander already exists; only the part below is
    // done once.
    RequireMemberFound(CallMethodByName(*application, u"RegisterMessage", nullptr, Text(u"VLHelpCommand")));
    HelpCommandState& state = TheHelpCommandState();
    if (state.commander) return;
    CMacroValue made;
    RequireMemberFound(
        CallMethodByName(*RequireGlobal(u"MacroEngine"), u"CreateObject", &made, Text(u"VL.HelpCommander.1")));
    // Holding the commander in the shared state is what makes later calls return early, until
    // ClearHelpCommandState drops it and the next call creates a new one.
    state.commander = RequireObject(made);
    CMacroValue handle;
    // The commander is given the application's main window handle.
    RequireMemberFound(GetPropertyByName(*application, u"hWnd", handle));
    RequireMemberFound(CallMethodByName(*state.commander, u"HLPCMD_SetHWND", nullptr, Long(1),
                                        Long(kelto::Dereferenced(handle).ToLong())));
}

void OpenViewerHelp(int32_t id, int32_t kind) {
    const DispatchPtr application = GetApplication();
    if (!application) return;
    // The window name is appended to the file in the help viewer's own form, for example
    // "KELTOH.HLP>proc1".
    const std::u16string file = HelpFileOfKind(kind) + kViewerWindow;
    StartHelp();
    Help(*application, file, help_command::kContext, Long(id));
}

// Unlike OpenViewerHelp this does not call StartHelp, so commands requested from the page work
// only if the commander was created earlier.
void OpenViewerHelpFile(int32_t id, const std::u16string& file) {
    const DispatchPtr application = GetApplication();
    if (!application) return;
    Help(*application, file + kViewerWindow, help_command::kContext, Long(id));
}

void SetHelpFileByKind(const std::u16string& name, int32_t kind) {
    const DispatchPtr application = GetApplication();
    if (!application) return;
    // The files of kinds 1 and 2 already carry a folder, so the application's path is put only
    // before the edition's file.
    const std::u16string file = kind == kFileFindHelp || kind == kFileFindTable
                                    ? HelpFileOfKind(kind)
                                    : ApplicationText(*application, u"Path") + EditionHelpFile();
    SaveAndSetHelpFile(name, file);
}

void SaveAndSetHelpFile(const std::u16string& name, const std::u16string& file) {
    const DispatchPtr application = GetApplication();
    if (!application) return;
    // The present file is read before it is replaced. A second save under the same name overwrites
    // the first: after setting A and then B for one name, restoring brings back A, not the file
    // from before A.
    SavedHelpFiles()[name] = ApplicationText(*application, u"helpFile");
    RequireMemberFound(PutPropertyByName(*application, u"helpFile", Text(file)));
}

void RestoreSavedHelpFile(const std::u16string& name) {
    const DispatchPtr application = GetApplication();
    if (!application) return;
    auto& saved = SavedHelpFiles();
    const auto found = saved.find(name);
    // A name with nothing saved sets the help file to the empty text.
    const std::u16string file = found != saved.end() ? found->second : std::u16string();
    RequireMemberFound(PutPropertyByName(*application, u"helpFile", Text(file)));
    // The entry is dropped only after the host has accepted the file, so a failed restore can be
    // tried again. Once it is gone, the next restore for that name counts as nothing saved.
    if (found != saved.end()) saved.erase(found);
}

void OpenViewerHelpProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t id = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const CMacroValue* second = OptionalArgument(args, 1);
    // The second argument's type chooses the meaning: a text is a help file, a whole number is a
    // kind, and anything else, or none, means kind 0.
    if (second && IsTextValue(*second)) {
        OpenViewerHelpFile(id, TextOf(*second));
    } else if (second && IsWholeNumber(*second)) {
        OpenViewerHelp(id, second->ToLong());
    } else {
        OpenViewerHelp(id, 0);
    }
}

void OpenPopupHelpProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr application = GetApplication();
    if (!application) return;
    // The popup comes from the help file set in the application at that moment, so it follows
    // SaveAndSetHelpFile; the contents, search and trouble openers use the edition's file instead.
    const std::u16string file = ApplicationText(*application, u"helpFile");
    StartHelp();
    Help(*application, file, help_command::kContextPopup, Long(kelto::Dereferenced(*args.GetItem(0)).ToLong()));
}

void OpenHelpContentsProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const DispatchPtr application = GetApplication();
    if (!application) return;
    StartHelp();
    // Two calls on the same file: the macro runs first, then the contents topic is shown.
    Help(*application, EditionHelpFile(), help_command::kMacro, Text(u"NS()"));
    Help(*application, EditionHelpFile(), help_command::kContext, Long(kContentsTopic));
}

void OpenHelpSearchStringProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr application = GetApplication();
    if (!application) return;
    StartHelp();
    // The search text is taken only when exactly one argument is given; with any other count the
    // search opens with an empty key.
    const std::u16string text = args.GetCount() == 1 ? TextOf(kelto::Dereferenced(*args.GetItem(0))) : std::u16string();
    Help(*application, EditionHelpFile(), help_command::kPartialKey, Text(text));
}

void OpenHelpTroubleProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const DispatchPtr application = GetApplication();
    if (!application) return;
    StartHelp();
    Help(*application, EditionHelpFile(), help_command::kTrouble, Long(0));
}

void StartHelpProcedure(kelto::CMacroArgs&, CMacroValue&) { StartHelp(); }

void SetHelpFileProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = HelpFileNameArgument(args);
    const CMacroValue* file = OptionalArgument(args, 1);
    if (file && IsTextValue(*file)) {
        SaveAndSetHelpFile(name, TextOf(*file));
    } else {
        // Without a second argument the kind is 0, which gives the edition's file in the
        // application's folder. A value that is not a text is converted to a number and used as
        // the kind.
        SetHelpFileByKind(name, file ? file->ToLong() : 0);
    }
}

void RestoreHelpFileProcedure(kelto::CMacroArgs& args, CMacroValue&) { RestoreSavedHelpFile(HelpFileNameArgument(args)); }

void DialogHelpVisCtlProcedure(kelto::CMacroArgs&, CMacroValue&) {}

// Forgets the saved files without putting them back; the application's current help file stays as
// it is.
void ClearSavedHelpFiles() { SavedHelpFiles().clear(); }

}  // namespace klib
