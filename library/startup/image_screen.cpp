/*
 * Puts the host's toolbars, active menubar and closing permission into the state that fits the
 * window, and fills the menubars it needs for that. ToImageScreen keeps no state of its own: it
 * asks IsPrintImageShown on each call and sets the whole screen one way or the other. It activates
 * the print menubar only if the host has one, so MakePrintViewMenu must have added it by then for
 * the switch to be complete. RefreshSchoolScreen goes through the macro name TOIMAGESCREEN instead
 * of calling the function directly.
 */
#include "library/startup/image_screen.h"

#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/command_library_cache.h"
#include "library/startup/menubar_names.h"
#include "library/startup/print_image.h"
#include "library/startup/required_calls.h"
#include "library/startup/school_ime.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kImageCommandLibrary = 15;
// The menu file, from which the main menubar's demand-load submenus are filled.
constexpr int32_t kFromMenuFile = 1;

void ShowToolBars(bool show) {
    for (const char16_t* name : {u"標準", u"書式１"}) {
        CallProcedure(u"SETTOOLBOXDISPLAY", nullptr, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetLong(show ? 1 : 0));
    }
}

bool MenuBarExists(kelto::CDispatchPart& menuBars, const char16_t* name) {
    CMacroValue exists;
    RequireMemberFound(CallMethodByName(menuBars, u"IsExisted", &exists, CMacroArgSpec().SetWide(name)));
    return kelto::Dereferenced(exists).ToBool();
}

// The name is tested before the lookup, so asking for a menubar the host lacks leaves the active
// one in place.
void ActivateMenuBar(const char16_t* name) {
    const auto menuBars = GetGlobalObject(u"MenuBars");
    if (!menuBars || !MenuBarExists(*menuBars, name)) return;
    CMacroValue bar;
    CallDefaultMember(*menuBars, bar, CMacroArgSpec().SetWide(name));
    RequireMemberFound(CallMethodByName(*RequireObject(bar), u"Activate", nullptr));
}

void PutCanClose(bool canClose) {
    const auto application = GetApplication();
    if (!application) return;
    RequireMemberFound(PutPropertyByName(*application, u"CanClose", CMacroArgSpec().SetBool(canClose ? 1 : 0)));
}

bool ApplicationInitialized(kelto::CDispatchPart& application) {
    CMacroValue initialized;
    RequireMemberFound(GetPropertyByName(application, u"XVLINIT", initialized));
    return kelto::Dereferenced(initialized).ToBool();
}

}  // namespace

void ToImageScreen() {
    const auto windows = GetGlobalObject(u"Windows");
    if (!windows || RequireLongProperty(*windows, u"Count") == 0) return;
    // Taken only once a window is known to be open, and held to the end of the function, so it
    // covers both the print branch with its early return and the normal one.
    const CommandLibraryUse library(kImageCommandLibrary);
    if (IsPrintImageShown()) {
        ShowToolBars(false);
        ActivateMenuBar(kPrintMenuBar);
        PutCanClose(false);
        if (const auto document = GetGlobalObject(u"Document")) {
            RequireMemberFound(PutPropertyByName(*document, u"DISAPPROVEEDITING", CMacroArgSpec().SetBool(1)));
        }
        return;
    }
    ShowToolBars(true);
    ActivateMenuBar(menubar_name::kMain);
    PutCanClose(true);
}

void MakePrintViewMenu() {
    // The application's menubars are the host's "MenuBars".
    const auto menuBars = GetGlobalObject(u"MenuBars");
    if (!GetApplication() || !menuBars) return;
    CMacroValue main;
    CallDefaultMember(*menuBars, main, CMacroArgSpec().SetWide(menubar_name::kMain));
    // Runs before the test for the print menubar, so the main menubar's submenus are loaded even
    // when there is nothing to add.
    CallProcedure(u"MENUBARLOADSUBMENU", nullptr, CMacroArgSpec().SetValueRef(&main), CMacroArgSpec().SetLong(kFromMenuFile));
    // Keeps a repeated call from adding a second print menubar.
    if (MenuBarExists(*menuBars, kPrintMenuBar)) return;
    const auto projects = GetGlobalObject(u"Projects");
    if (!projects) return;
    const auto system = SystemProjectOf(*projects);
    if (!system) RaiseMissingMember();
    CMacroValue element;
    CallDefaultMember(*RequireObjectProperty(*system, u"Elements"), element, CMacroArgSpec().SetWide(kPrintMenuBar));
    const auto stored = RequireObject(element);
    CMacroValue data;
    // The stored data is fetched before the menubar is added. If Get raises, no empty print
    // menubar is left behind, which the test above would take for a finished one on the next call.
    RequireMemberFound(CallMethodByName(*stored, u"Get", &data));
    CMacroValue added;
    RequireMemberFound(CallMethodByName(*menuBars, u"Add", &added, CMacroArgSpec().SetWide(kPrintMenuBar),
                                        CMacroArgSpec().SetLong(1)));
    RequireMemberFound(CallMethodByName(*RequireObject(added), u"ReadFrom", nullptr, CMacroArgSpec().SetValueRef(&data)));
    // The element is freed last, after ReadFrom has taken the data.
    RequireMemberFound(CallMethodByName(*stored, u"Free", nullptr));
}

void RefreshSchoolScreen() {
    CallProcedure(u"TOIMAGESCREEN", nullptr);
    if (StoredHostEdition() == host_edition::kHome) return;
    const auto application = GetApplication();
    // The flag is read last, only in a school edition whose input method state is 1.
    if (!application || GetSchoolImeState() != 1 || ApplicationInitialized(*application)) return;
    SetDefaultDictionary();
    // Set after the dictionary call has returned: if that call raises, XVLINIT stays false and the
    // next refresh tries again.
    RequireMemberFound(PutPropertyByName(*application, u"XVLINIT", CMacroArgSpec().SetBool(1)));
}

void ToImageScreenProcedure(kelto::CMacroArgs&, CMacroValue&) { ToImageScreen(); }
void MakePrintViewMenuProcedure(kelto::CMacroArgs&, CMacroValue&) { MakePrintViewMenu(); }

}  // namespace klib
