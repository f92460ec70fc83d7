/*
 * Opens the dialogs of the find project and closes that project again. An open procedure looks for
 * the project among the host's Projects and, if it is not there, OpenFindProject opens it, loads
 * its dialog library into the system project and sets up messages, help and the running operation;
 * the dialog is then added through Dialogs. The project opened here is held in one shared pointer
 * until the close procedure takes it, ends the operation and restores the help file. Opening and
 * closing therefore belong in pairs.
 */
#include "library/file/file_find_dialogs.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/errors/coded_message_lookup.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/folder_paths.h"
#include "library/startup/required_calls.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr char16_t kFindProjectName[] = u"VLFFIND";
constexpr char16_t kFindFolder[] = u"Vllib32";
constexpr char16_t kFindProjectFile[] = u"vlffind.mpj";
constexpr char16_t kFindDialogLibrary[] = u"QFIND_DLG";
constexpr char16_t kFindMessageTable[] = u"qfind_em.tbl";
constexpr int32_t kReadOnlyOpen = 1;
constexpr int32_t kFindHelpKind = 1;
constexpr int32_t kModelessStyle = 12;
constexpr int32_t kFlaggedStyle = 4;

// The pointer is allocated once and not deleted, so no destructor releases the project at process
// exit. It is let go by the close procedure or by the next opening.
DispatchPtr& HeldProject() {
    static DispatchPtr* const held = new DispatchPtr;
    return *held;
}

// Walks the projects from position 1 and stops at the first with the right name. A host error
// during the walk is reported and counts as not open, so the caller then tries to open the
// project.
bool IsFindProjectOpen(kelto::CDispatchPart& projects) {
    bool open = false;
    const bool walked = RunReportingHostErrors([&] {
        const int32_t count = ReadLongMember(projects, u"Count");
        for (int32_t position = 1; position <= count && !open; ++position) {
            CMacroValue item;
            CallDefaultMember(projects, item, CMacroArgSpec().SetLong(position));
            const DispatchPtr project = ObjectOf(item);
            open = project && ReadTextMember(*project, u"Name") == kFindProjectName;
        }
    });
    return walked && open;
}

// The project opened and prepared; null when it could not be opened.
DispatchPtr OpenFindProject(kelto::CDispatchPart& projects) {
    const std::u16string folder = SearchFolderPath(kFindFolder);
    // Joined without a separator, so the folder path has to end with one already.
    const std::u16string path = folder + kFindProjectFile;
    // Let go before the attempt, so after a failed opening no earlier project is still held.
    HeldProject() = nullptr;
    DispatchPtr project;
    // Only the opening itself runs under the error reporting and answers null on failure. Errors
    // in the steps further down go on to the caller.
    if (!RunReportingHostErrors([&] {
            CMacroValue opened;
            RequireMember(CallMethodByName(projects, u"Open", &opened, CMacroArgSpec().SetWide(path.c_str()),
                                           CMacroArgSpec().SetLong(kReadOnlyOpen)));
            project = ObjectOf(opened);
        }) ||
        !project) {
        return nullptr;
    }
    // Held before the remaining steps, so that the close procedure can still close the project if
    // one of them throws.
    HeldProject() = project;

    // The way to the dialogs: the project's Elements, the element named kFindDialogLibrary, its
    // Get, and then LoadLibrary of the system project under the same name. Each object is tested
    // before it is used.
    CMacroValue elements;
    ReadMember(*project, u"Elements", elements);
    const DispatchPtr elementList = ObjectOf(elements);
    RequireMember(static_cast<bool>(elementList));
    CMacroValue element;
    CallDefaultMember(*elementList, element, CMacroArgSpec().SetWide(kFindDialogLibrary));
    const DispatchPtr dialogElement = ObjectOf(element);
    RequireMember(static_cast<bool>(dialogElement));
    CMacroValue library;
    RequireMember(CallMethodByName(*dialogElement, u"Get", &library));
    const DispatchPtr system = RequireSystemProject();
    RequireMember(CallMethodByName(*system, u"LoadLibrary", nullptr, CMacroArgSpec().SetWide(kFindDialogLibrary),
                                   CMacroArgSpec().SetValueRef(&library)));

    // The answer is dropped: the dialog is opened whatever comes of adding the message table.
    static_cast<void>(AddErrMsgFile(folder + kFindMessageTable));
    // RESTOREHELPFILE in the close procedure is the counterpart of this call, as KELTOENDOPERATION
    // is of the one below.
    CallProcedure(u"SETHELPFILE", nullptr, CMacroArgSpec().SetWide(kFindProjectName),
                  CMacroArgSpec().SetLong(kFindHelpKind));
    CallProcedure(u"KELTOBEGINOPERATION", nullptr);
    return project;
}

struct DialogPlace {
    int32_t x;
    int32_t y;
};

// A number of a saved position; nullopt for a value that is none.
std::optional<int32_t> PlaceNumber(const CMacroValue& entry, int32_t index) {
    return NumberValue(ArrayElement(entry, index));
}

// Takes the name of the host procedure to ask, so that width and height share the code.
int32_t ScreenSize(const char16_t* procedure) {
    CMacroValue size;
    CallProcedure(procedure, &size);
    return kelto::Dereferenced(size).ToLong();
}

// The place the user last gave the dialog, pulled back so that its far edge lies on the screen;
// nullopt without a saved place of four numbers.
std::optional<DialogPlace> SavedPlace(const std::u16string& name) {
    CMacroValue places;
    CallProcedure(u"GetRegDialogPos", &places);
    const CMacroValue* entry = KeyedElement(places, name.c_str());
    if (!entry) return std::nullopt;
    const std::optional<int32_t> x = PlaceNumber(*entry, 1);
    const std::optional<int32_t> y = PlaceNumber(*entry, 2);
    const std::optional<int32_t> width = PlaceNumber(*entry, 3);
    const std::optional<int32_t> height = PlaceNumber(*entry, 4);
    // One missing number discards the whole place, and the host is then given no position at all.
    if (!x || !y || !width || !height) return std::nullopt;
    DialogPlace place{*x, *y};
    const int32_t screenWidth = ScreenSize(u"CRTGraphWidth");
    const int32_t screenHeight = ScreenSize(u"CRTGraphHeight");
    // The test is on the corner. On a screen 1024 wide, a dialog of width 300 saved at x 1500
    // moves to 724, while an x of 900 stays as it is.
    if (place.x > screenWidth) place.x = screenWidth - *width;
    if (place.y > screenHeight) place.y = screenHeight - *height;
    return place;
}

// The arguments of Add go by position, with the style as the seventh. The two unset ones keep the
// places before it, and an unset x or y passes no position.
void AddFindDialog(const std::u16string& name, const CMacroArgSpec& x, const CMacroArgSpec& y,
                   const CMacroArgSpec& style, CMacroValue& result) {
    const DispatchPtr dialogs = RequiredGlobal(u"Dialogs");
    RequireMember(CallMethodByName(*dialogs, u"Add", &result, CMacroArgSpec().SetWide(name.c_str()),
                                   CMacroArgSpec().SetWide(kFindProjectName), x, y, CMacroArgSpec(), CMacroArgSpec(),
                                   style));
}

}  // namespace

void QFindOpenDialog2Procedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    result.Clear();
    const DispatchPtr projects = RequiredGlobal(u"Projects");
    // OpenFindProject runs only when the project is not open yet; if it fails, the result stays
    // cleared.
    if (!IsFindProjectOpen(*projects) && !OpenFindProject(*projects)) return;
    AddFindDialog(name, CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(), result);
}

void QFindOpenDialog3Procedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    // The second argument is optional: missing, empty or 0 gives kModelessStyle, any other number
    // kFlaggedStyle. The conversion comes last, so a missing or empty value is not converted.
    const CMacroValue* flag = args.GetCount() > 1 ? args.GetItem(1) : nullptr;
    const bool flagged = flag && kelto::Dereferenced(*flag).GetType() != kelto::macro_type::kEmpty &&
                         kelto::runtime::ConvertToLong(*flag) != 0;
    const CMacroArgSpec style = CMacroArgSpec().SetLong(flagged ? kFlaggedStyle : kModelessStyle);
    result.Clear();
    const DispatchPtr projects = RequiredGlobal(u"Projects");
    // With the project already open the saved place is not consulted; it is used only for the
    // dialog that comes with a fresh opening.
    if (IsFindProjectOpen(*projects)) {
        AddFindDialog(name, CMacroArgSpec(), CMacroArgSpec(), style, result);
        return;
    }
    if (!OpenFindProject(*projects)) return;
    if (const std::optional<DialogPlace> place = SavedPlace(name)) {
        AddFindDialog(name, CMacroArgSpec().SetLong(place->x), CMacroArgSpec().SetLong(place->y), style, result);
    } else {
        AddFindDialog(name, CMacroArgSpec(), CMacroArgSpec(), style, result);
    }
}

// Ends the operation and restores the help file even when no project is held, for instance when it
// was found open and not opened here.
void CloseQFindProjFile2Procedure(kelto::CMacroArgs&, CMacroValue&) {
    CallProcedure(u"KELTOENDOPERATION", nullptr);
    CallProcedure(u"RESTOREHELPFILE", nullptr, CMacroArgSpec().SetWide(kFindProjectName));
    DispatchPtr& held = HeldProject();
    if (!held) return;
    // The local copy keeps the project alive while the shared pointer is emptied. Since that
    // happens before Close, a failing Close leaves nothing held and a second call does not close
    // it again.
    const DispatchPtr project = held;
    held = nullptr;
    CallPlainMethod(*project, u"Close");
}

}  // namespace klib
