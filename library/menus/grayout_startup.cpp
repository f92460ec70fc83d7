/*
 * Wraps host and macro-library calls made around start-up, turning macro errors into a bool or a
 * code where a caller needs an answer. The macro-file check is a chain: a named procedure gives
 * the path, the host's engine creates the library object, and asking that object for the list
 * shows whether the file can be read. The stationary question works differently: its answer is
 * cached and its errors pass to the caller.
 */
#include "library/menus/grayout_startup.h"

#include <optional>

#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/grayout_modes.h"
#include "library/startup/required_calls.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The status the macro library raises when a macro file cannot be read.
constexpr auto kFileUnreadable = static_cast<kelto::MacroErrorCode>(static_cast<int32_t>(0x8007000A));

// Empty until the host has answered. A failed question leaves it empty, so the next call asks
// again.
std::optional<bool> stationary;

// Null covers a missing MacroEngine, a missing CreateObject member and a result that is no object;
// errors raised by the host pass through to the caller's handler.
plat::ComPtr<kelto::CDispatchPart> CreateMacrosObject() {
    const auto engine = GetGlobalObject(u"MacroEngine");
    if (!engine) return {};
    CMacroValue made;
    if (!CallMethodByName(*engine, u"CreateObject", &made, CMacroArgSpec().SetWide(u"VL.Macros.1"))) return {};
    if (made.GetType() != kelto::macro_type::kObject || !made.GetObject()) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(made.GetObject()));
}

// KELTOINITCOMPLETE has run.
bool IsInitComplete() { return TheStartFlags().toolboxReady; }

}  // namespace

bool InitKeltoStatus() {
    // Done before the host is asked, so the switch is cleared even when the answer is false.
    SetGrayoutDisabled(false);
    try {
        const auto status = GetGlobalObject(u"KeltoStatus");
        return status && CallMethodByName(*status, u"InitializeGrayoutLibrary", nullptr);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return false;
    }
}

void InitKeltoStatusProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(InitKeltoStatus()); }

std::u16string GetRegFileName(const char16_t* kind) {
    CMacroValue path;
    CallProcedure(u"GetRegGeneralFiles", &path, CMacroArgSpec().SetWide(kind));
    return TextOf(path);
}

void GetMacroFileName(kelto::CMacroArgs&, CMacroValue& result) { SetTextValue(result, GetRegFileName(u"MACRO")); }

int32_t CheckMacroFileList(const std::u16string& path) {
    try {
        const auto macros = CreateMacrosObject();
        if (!macros) return kMacroLibraryFailed;
        // No result is taken: only whether the call succeeds matters here.
        if (!CallMethodByName(*macros, u"xvlGetList", nullptr, CMacroArgSpec().SetWide(path.c_str()),
                              CMacroArgSpec().SetLong(1))) {
            return kMacroLibraryFailed;
        }
        return 0;
    } catch (const kelto::CMacroException& error) {
        kelto::ResetMacroError();
        // Error 0x8007000A answers 0x103213B while toolboxReady is unset and 0x1032401 once it is
        // set; a different error code answers 0x103213C at either time.
        if (error.GetError().code != kFileUnreadable) return kMacroLibraryFailed;
        return IsInitComplete() ? kMacroFileListFailed : kMacroFileListFailedAtStartup;
    }
}

void CheckMacroFileVersion(kelto::CMacroArgs&, CMacroValue& result) {
    std::u16string path;
    try {
        // Needs its own handler because it runs outside the try in CheckMacroFileList. A path that
        // cannot be had counts as a library failure, not as an unreadable file.
        path = GetRegFileName(u"MACRO");
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        result.SetLong(kMacroLibraryFailed);
        return;
    }
    result.SetLong(CheckMacroFileList(path));
}

void IsStationaryProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    if (!stationary) {
        auto* application = PeekApplication();
        if (!application) RaiseMissingMember();
        CMacroValue answer;
        if (!CallMethodByName(*application, u"IsStationaryManager", &answer)) RaiseMissingMember();
        stationary = answer.ToBool();
    }
    result.SetBool(*stationary);
}

}  // namespace klib
