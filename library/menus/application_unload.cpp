/*
 * Shuts the application down by calling late-bound procedures and host objects in a fixed order.
 * UnloadApplication chooses between the short path, which only clears timers, and SaveAndClose,
 * and both end by hiding the main window. Most object calls drop their result, so a member the
 * host lacks does not hold up the remaining steps.
 */
#include "library/menus/application_unload.h"

#include "library/file/macro_value_reading.h"
#include "library/file/quit_state.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/app_state_saving.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_icons.h"
#include "library/startup/command_library_cache.h"
#include "library/startup/macro_file_state.h"
#include "library/startup/service_objects.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kClosingAutoMacro = 4;
constexpr int32_t kPostcardLibrary = 15;
constexpr int32_t kClosingSound = 4;

// The tables are only peeked at by the caller, so null is expected when there is none to close.
void CloseIconTable(kelto::CDispatchPart* table) {
    if (table) static_cast<void>(CallMethodByName(*table, u"Close", nullptr));
}

void ClosePostcardToolBoxes() {
    if (!IsProjectLoaded(u"POSTCARD")) return;
    CallProcedure(u"PC_CloseToolBox", nullptr, CMacroArgSpec().SetLong(1));
    CallProcedure(u"PC_CloseToolBox", nullptr, CMacroArgSpec().SetLong(2));
    // Lives to the end of the function, so the library use spans the ClosePCProjFile call below.
    // The toolbox calls above run before it is taken.
    const CommandLibraryUse library(kPostcardLibrary);
    CallProcedure(u"ClosePCProjFile", nullptr);
}

void SavePaperSettings() { static_cast<void>(CallMethodByName(GetPaperInformationsObject(), u"Save", nullptr)); }

void ClearTimers() {
    const auto application = GetApplication();
    CMacroValue timers;
    // Without an application or a Timers property there is nothing to clear.
    if (!application || !GetPropertyByName(*application, u"Timers", timers)) return;
    if (const auto collection = ObjectOf(timers)) static_cast<void>(CallMethodByName(*collection, u"Clear", nullptr));
}

void HideApplication() {
    if (const auto application = GetApplication()) {
        static_cast<void>(PutPropertyByName(*application, u"Visible", CMacroArgSpec().SetBool(0)));
    }
}

// Everything but the end: what the next start finds, and what the library opened, closed.
void SaveAndClose() {
    if (CallBoolProcedure(u"IsME_Inited")) CallProcedure(u"ME_CloseMacApps", nullptr);
    const QuitState& quit = CurrentQuitState();
    // All three flags must be 0 for the closing macro to run; any one of them being set skips it.
    if (quit.logOff == 0 && quit.lastWindowSaved == 0 && quit.avoidAutoMacro == 0) {
        CallProcedure(u"KELTO_EXECUTEAUTOMACRO", nullptr, CMacroArgSpec().SetLong(kClosingAutoMacro));
    }
    // Needs a name although it is not used again: an unnamed cursor object would be released at
    // once instead of lasting until this function returns.
    const auto cursor = CreateWaitCursor();
    // Skipped in full screen, so the window place stored earlier stays for the next start.
    if (!CallBoolProcedure(u"GETDISPLAYFULLSCREEN")) SaveAppState();
    SaveFontCareer();
    if (!MacroFileLoadFailed()) CallProcedure(u"KELTO_SAVESYSTEMMACRO", nullptr, CMacroArgSpec().SetLong(0));
    ShowStandardBoxTexts();
    CloseIconTable(PeekSmallIconTable());
    CloseIconTable(PeekLargeIconTable());
    ClosePostcardToolBoxes();
    SavePaperSettings();
    ClearTimers();
}

}  // namespace

void UnloadApplication() {
    if (CallBoolProcedure(u"ISSTATIONARY")) {
        ClearTimers();
    } else {
        SaveAndClose();
    }
    // Comes last on both paths, after the state has been read from the window.
    HideApplication();
}

void UnloadAppProcedure(kelto::CMacroArgs&, CMacroValue&) {
    UnloadApplication();
    CMacroValue edition;
    CallProcedure(u"GETMYPROCESS", &edition);
    // The edition is asked for only after the unload has finished, so the sound follows the saving
    // and closing.
    if (kelto::Dereferenced(edition).ToLong() == host_edition::kHome) {
        CallProcedure(u"PLAYSOUND", nullptr, CMacroArgSpec().SetLong(kClosingSound), CMacroArgSpec().SetBool(1),
                      CMacroArgSpec().SetBool(0));
    }
}

void FreeKeltoStatusProcedure(kelto::CMacroArgs&, CMacroValue&) {
    if (const auto status = GetGlobalObject(u"KeltoStatus")) {
        static_cast<void>(CallMethodByName(*status, u"FreeGrayoutLibrary", nullptr));
    }
}

// The host's call is the same work as FREEKELTOSTATUS, which does nothing when there is no status
// object.
void OnUnloadAppProcedure(kelto::CMacroArgs& args, CMacroValue& result) { FreeKeltoStatusProcedure(args, result); }

void LappPaperSaveProcedure(kelto::CMacroArgs&, CMacroValue&) { SavePaperSettings(); }

}  // namespace klib
