/*
 * Reads the function mode from the host's window and cancels it through the document, for C++
 * callers and, by thin wrappers, for macros; a mode that cannot be read counts as 0, so
 * CancelFunctionModeEx then leaves the document alone.
 */
#include "library/file/function_mode.h"

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

constexpr int32_t kHighestFunctionMode = 16;
constexpr int32_t kChartActiveMode = 11;

}  // namespace

int32_t GetFunctionMode() {
    const plat::ComPtr<kelto::CDispatchPart> window = GetGlobalObject(u"Window");
    if (!window) return 0;
    kelto::CMacroValue mode;
    try {
        if (!GetPropertyByName(*window, u"FunctionMode", mode)) return 0;
    } catch (const kelto::CMacroException&) {
        // Catching the exception is not enough: the recorded macro error is cleared too, since the
        // caller gets an ordinary 0.
        kelto::ResetMacroError();
        return 0;
    }
    const int32_t value = Dereferenced(mode).ToLong();
    // 16 is passed on; 17 and -1 both become 0.
    return value >= 1 && value <= kHighestFunctionMode ? value : 0;
}

void CancelFunctionMode() {
    if (const plat::ComPtr<kelto::CDispatchPart> document = GetGlobalObject(u"Document")) {
        CallPlainMethod(*document, u"CancelMode");
    }
}

void CancelFunctionModeEx() {
    // Without a document there is nothing to cancel, and the window is not asked for its mode.
    if (!GetGlobalObject(u"Document")) return;
    const int32_t mode = GetFunctionMode();
    if (mode != 0 && mode != kChartActiveMode) CancelFunctionMode();
}

void GetFunctionModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(GetFunctionMode()); }
void CancelFunctionModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { CancelFunctionMode(); }
void CancelFunctionModeExProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { CancelFunctionModeEx(); }

}  // namespace klib
