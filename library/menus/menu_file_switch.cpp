#include "library/menus/menu_file_switch.h"

#include <optional>

#include "common/runtime/macro_error.h"
#include "library/file/file_existence.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/in_place_menu.h"
#include "library/menus/menu_initialize.h"
#include "library/menus/menu_version.h"
#include "library/menus/menubar_cache.h"
#include "library/menus/menubar_file.h"
#include "library/menus/menubar_lookup.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/menubar_names.h"
#include "library/startup/required_calls.h"
#include "library/startup/school_account.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kStandInMenubar[] = u"DummyMbar";
constexpr int32_t kStandInMenubarKind = 1;
constexpr int32_t kSwitchMainMenubar = 0;
constexpr int32_t kSwitchSourceMenuFile = 1;
constexpr int32_t kSwitchMessageButtons = 1;

// Closes the project the value holds on every way out.
class ProjectCloser {
public:
    explicit ProjectCloser(CMacroValue& project) : project_(project) {}
    ~ProjectCloser() { CloseLeftProject(project_); }
    ProjectCloser(const ProjectCloser&) = delete;
    ProjectCloser& operator=(const ProjectCloser&) = delete;

private:
    CMacroValue& project_;
};

// The file opened read-only and checked in the switching mode: 0, or the message code.
int32_t OpenCheckedMenuFile(const std::u16string& fileName, bool allowUpdate, CMacroValue& project) {
    if (OpenToolBoxFile(fileName, definition_open_mode::kMenuReadOnly, project) != 0) {
        return menu_file_code::kNotMenuFileSwitch;
    }
    return CheckMenuFileVersion(project, 1, allowUpdate);
}

// Every menubar but the stand-in, from the last to the first.
void DeleteMenubarsButStandIn(CDispatchPart& menuBars) {
    for (int32_t index = ReadLongMember(menuBars, u"Count"); index >= 1; --index) {
        CMacroValue bar;
        RequireMember(CallMethodByName(menuBars, u"Item", &bar, CMacroArgSpec().SetLong(index)));
        const auto menubar = RequireObject(bar);
        if (ReadTextMember(*menubar, u"Name") != kStandInMenubar) CallPlainMethod(*menubar, u"Delete");
    }
}

bool IsFileHistoryVisible() {
    CMacroValue history;
    CallProcedure(u"GETREGFILEHISTORY", &history);
    const std::optional<int32_t> visible = NumberValue(KeyedElement(history, u"Visible"));
    return visible == 1;
}

// The menubars made from the checked file: the main menubar with its demand-load submenus, the
// grayout cache (the file's own, else built and stored into it), the file history and the
// in-place menubar.
void LoadMenuFile(const std::u16string& fileName, CMacroValue& project, CDispatchPart& menuBars) {
    DeleteMenubarsButStandIn(menuBars);
    KeepMenubarList(RequireObject(project).Get());
    CMacroValue main;
    if (const int32_t loaded = LoadMenubar(kSwitchMainMenubar, main, project, kSwitchSourceMenuFile, false, true); loaded != 0) {
        static_cast<void>(ShowErrorByCode(menu_file_code::kNotMenuFileSwitch, kSwitchMessageButtons));
        return;
    }
    const auto mainBar = RequireObject(main);
    CMacroValue caption;
    ReadMember(*RequireObject(project), u"Caption", caption);
    CloseLeftProject(project);
    if (!TakeStoredCache(caption)) {
        if (const int32_t stored = StoreMenubarCache(fileName, *mainBar, IsFileInUse); stored != 0) {
            static_cast<void>(ShowErrorByCode(stored, kSwitchMessageButtons));
        }
    }
    if (IsFileHistoryVisible()) {
        CallProcedure(u"KELTOCREATEFILELIST", nullptr, CMacroArgSpec().SetObject(mainBar.Get()));
        AddTeacherMenuItems(*mainBar);
    }
    MakeInPlaceMenu();
}

// A new menu file from the system project: false when it could not be saved or the host refused
// to make it (reported).
bool MadeMenuFile(const std::u16string& fileName) {
    try {
        return CreateMenuFile(fileName) == 0;
    } catch (const kelto::CMacroException& error) {
        static_cast<void>(CaughtProjectError(error));
        return false;
    }
}

}  // namespace

int32_t CheckMenuFile(const std::u16string& fileName, bool showMessage) {
    if (!FileExistsAsFile(fileName)) return 1;
    int32_t code = 0;
    {
        CMacroValue project;
        const ProjectCloser closer(project);
        code = OpenCheckedMenuFile(fileName, false, project);
    }
    if (code == 0) return 1;
    if (!showMessage) return code;
    static_cast<void>(ShowErrorByCode(code, kSwitchMessageButtons));
    return 0;
}

int32_t ChangeMenuFile(const std::u16string& fileName) {
    if (!FileExistsAsFile(fileName) && !MadeMenuFile(fileName)) return 1;
    CMacroValue project;
    const ProjectCloser closer(project);
    // The file is opened and checked before any menubar goes: a file that cannot be used leaves
    // the application with the menus it had.
    if (const int32_t code = OpenCheckedMenuFile(fileName, true, project); code != 0) {
        CloseLeftProject(project);
        static_cast<void>(ShowErrorByCode(code, kSwitchMessageButtons));
        return 0;
    }
    const auto menuBars = RequireGlobal(u"MenuBars");
    CMacroValue added;
    if (MenubarExists(*menuBars, kStandInMenubar)) {
        added.SetObject(MenubarNamed(*menuBars, kStandInMenubar).Get(), kelto::macro_ref::kAddRef);
    } else {
        RequireMember(CallMethodByName(*menuBars, u"Add", &added, CMacroArgSpec().SetWide(kStandInMenubar),
                                       CMacroArgSpec().SetLong(kStandInMenubarKind)));
    }
    const auto standIn = RequireObject(added);
    CallPlainMethod(*standIn, u"Activate");
    LoadMenuFile(fileName, project, *menuBars);
    if (MenubarExists(*menuBars, menubar_name::kMain)) {
        CallPlainMethod(*MenubarNamed(*menuBars, menubar_name::kMain), u"Activate");
        CallPlainMethod(*standIn, u"Delete");
    }
    return 0;
}

void CheckMenuFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(CheckMenuFile(TextOf(*args.GetItem(0)), kelto::Dereferenced(*args.GetItem(1)).ToBool()));
}

void ChangeMenuFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(ChangeMenuFile(TextOf(*args.GetItem(0))));
}

}  // namespace klib
