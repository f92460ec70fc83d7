/*
 * Sets up the application's operation at start-up and keeps the key assignment in step between the
 * settings and the host. InitAppOperation fetches the application and hands it to SetUpOperation,
 * which applies the operation settings, places the main window, takes the wait cursor and sets the
 * full-screen display, in that order. Macro errors on that path meet in one handler, so the ready
 * notice follows success and failure alike. SetKeyAssignment serves both this path and its own
 * macro procedure.
 */
#include "library/startup/app_operation.h"

#include <optional>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/full_screen_display.h"
#include "library/startup/function_key_row.h"
#include "library/startup/preload_library.h"
#include "library/startup/registry_settings.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr char16_t kOperationKey[] = u"\\General\\Operation";
constexpr int32_t kMaximised = 1;
// The saved state writes maximised as 2 where the application's WindowState is given 1;
// SetUpOperation translates.
constexpr int32_t kSavedMaximised = 2;

void Require(bool found) {
    if (!found) RaiseMissingMember();
}

bool IsNotBuilt(const kelto::CMacroException& error) {
    return error.GetError().code == kelto::MacroErrorCode::kNotImplemented;
}

void ReadWholeSetting(const char16_t* subkey, CMacroValue& settings) { ReadProfileSetting(subkey, u"", settings); }

// A setting of a whole key read: its value as a long; absent when the key has none.
std::optional<int32_t> SettingLong(const CMacroValue& settings, const char16_t* name) {
    // A key that did not read as an array counts like a missing value, so callers need only one
    // test.
    if (settings.GetType() != kelto::macro_type::kArray) return std::nullopt;
    const CMacroValue* value = settings.GetArray()->Find(MacroArray::Key{std::u16string(name)});
    if (!value) return std::nullopt;
    return value->ToLong();
}

bool BoolProperty(CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    Require(GetPropertyByName(object, name, value));
    return value.ToBool();
}

void PutLong(CDispatchPart& object, const char16_t* name, int32_t value) {
    Require(PutPropertyByName(object, name, CMacroArgSpec().SetLong(value)));
}

// One position value of the main window: the command line's when it gave one, else the saved
// one (sizes only when above 0).
void PlaceWindowValue(CDispatchPart& application, const char16_t* name, int32_t given, const CMacroValue& state,
                      bool sizeOnly) {
    if (given != kPositionNotGiven) {
        PutLong(application, name, given);
        return;
    }
    const std::optional<int32_t> saved = SettingLong(state, name);
    // Only saved sizes are checked: a saved Width of 0 leaves the window's width as it is, while a
    // saved Left of -8 is applied. A value from the command line was put above unchecked.
    if (saved && (!sizeOnly || *saved > 0)) PutLong(application, name, *saved);
}

void SetUpOperation(CDispatchPart& application) {
    CMacroValue operation;
    ReadWholeSetting(kOperationKey, operation);
    // More than a read: SetKeyAssignment writes the value back under the same key, so a missing
    // setting ends up stored as 0.
    SetKeyAssignment(SettingLong(operation, u"KeyAssignment").value_or(0));
    SetFunctionKeyDisplay(SettingLong(operation, u"DisplayFunctionKey").value_or(0) != 0);

    const bool automation = BoolProperty(application, u"RunEmbedded") || BoolProperty(application, u"RunAutomation");
    CMacroValue state;
    ReadWholeSetting(u"\\State", state);
    int32_t windowState = SettingLong(state, u"WindowState").value_or(0);
    if (windowState == kSavedMaximised) windowState = kMaximised;
    // Position and size count only for state 0. A saved 2 has become 1 by now, so a maximised
    // window skips them, the command line's values included.
    if (windowState == 0) {
        const StartFlags& flags = TheStartFlags();
        PlaceWindowValue(application, u"Left", flags.windowX, state, false);
        PlaceWindowValue(application, u"Top", flags.windowY, state, false);
        PlaceWindowValue(application, u"Height", flags.windowHeight, state, true);
        PlaceWindowValue(application, u"Width", flags.windowWidth, state, true);
    }
    // Run embedded or by automation, the window keeps its present state, though the position above
    // was still applied.
    if (!automation) PutLong(application, u"WindowState", windowState);

    HoldWaitCursor(*CreateWaitCursor());

    CMacroValue pane;
    ReadWholeSetting(u"\\Pane\\Common", pane);
    SetDisplayFullScreen(SettingLong(pane, u"FullScreen").value_or(0) != 0);
    // The last step, so an error in an earlier one leaves AutoRedraw untouched.
    Require(PutPropertyByName(application, u"AutoRedraw", CMacroArgSpec().SetBool(1)));
}

}  // namespace

void InitAppOperation() {
    bool notBuilt = false;
    try {
        const auto application = GetApplication();
        if (!application) RaiseMissingMember();
        SetUpOperation(*application);
    } catch (const kelto::CMacroException& error) {
        // Remembered rather than thrown on from here, because the notice below has to go out
        // before the error reaches the caller. Other macro errors end in this handler.
        notBuilt = IsNotBuilt(error);
        kelto::ResetMacroError();
    }
    SendPreloadNotice(preload_notice::kApplicationReady);
    if (notBuilt) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

void SetKeyAssignment(int32_t value) {
    CMacroValue setting;
    setting.SetLong(value);
    // Stored first, so the setting is kept even when a window or KeltoStatus then fails.
    WriteProfileSetting(kOperationKey, u"KeyAssignment", setting);
    // The guard covers the walk alone: after a failing window the remaining ones are skipped, but
    // KeltoStatus still gets the value. An error from KeltoStatus goes to the caller.
    static_cast<void>(RunReportingHostErrors([&] {
        ForEachItem(*RequireGlobal(u"Windows"), [&](CDispatchPart& window) { PutLong(window, u"KeyAssign", value); });
    }));
    Require(CallMethodByName(*RequireGlobal(u"KeltoStatus"), u"SetKeyAssign", nullptr, CMacroArgSpec().SetLong(value)));
}

void InitAppOperationProcedure(kelto::CMacroArgs&, CMacroValue&) { InitAppOperation(); }

void InitAppPropProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CallProcedure(u"SETPARBFUNCTIONMODE", nullptr, CMacroArgSpec().SetLong(1));
}
void SetKeyAssignmentProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // Needs one argument; it may be a reference, which is resolved before the conversion.
    SetKeyAssignment(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}
}  // namespace klib
