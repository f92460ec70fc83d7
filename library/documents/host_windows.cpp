/*
 * Reads the host's window list through late-bound calls and closes single windows in it. A close
 * is judged by walking the list again afterwards, not by what the call answers, and the host is
 * asked for a reason only while the window is still listed.
 */
#include "library/documents/host_windows.h"

#include "library/documents/document_call_part.h"
#include "library/documents/kelto_document.h"
#include "library/documents/object_error_map.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

}  // namespace

int32_t HostWindowCount(kelto::CDispatchPart& windows) {
    kelto::CMacroValue count;
    if (!GetPropertyByName(windows, u"Count", count)) RaiseUnexpected();
    return count.ToLong();
}

DispatchPtr HostWindowAt(kelto::CDispatchPart& windows, int32_t index) {
    kelto::CMacroValue window;
    CallDefaultMember(windows, window, kelto::CMacroArgSpec().SetLong(index));
    return HostObjectOf(window);
}

DispatchPtr DocumentOfWindow(kelto::CDispatchPart& window) {
    kelto::CMacroValue document;
    if (!GetPropertyByName(window, u"Document", document)) return {};
    return HostObjectOf(document);
}

bool IsHostWindowOpen(kelto::CDispatchPart& window) {
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    if (!windows) return false;
    const int32_t count = HostWindowCount(*windows);
    for (int32_t index = 1; index <= count; ++index) {
        // Compared by address, so this relies on the host handing out the same dispatch part for
        // the same window.
        if (HostWindowAt(*windows, index).Get() == &window) return true;
    }
    return false;
}

int32_t CloseHostWindow(kelto::CDispatchPart& window, const int32_t* option) {
    // Holds a reference across the close, since the window's address is still compared afterwards.
    const DispatchPtr held(&window);
    const bool asked = option ? CallMethodByName(window, u"Close", nullptr, kelto::CMacroArgSpec().SetLong(*option))
                              : CallMethodByName(window, u"Close", nullptr);
    if (!asked) RaiseUnexpected();
    if (!IsHostWindowOpen(window)) return kNoObjectError;
    kelto::CMacroValue result;
    CallProcedure(u"GETDOCCLOSERESULT", &result);
    const int32_t error = result.ToLong();
    // The window is still there, so "no error" cannot stand and becomes 1; another result, say 5,
    // is passed on.
    return error == kNoObjectError ? kCloseRefusedError : error;
}

uint32_t WindowLimitCode() {
    constexpr int32_t kMaxDocumentWindows = 32;
    constexpr uint32_t kTooManyWindows = 0x1030961;
    constexpr uint32_t kLowMemory = 0x103000C;
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    // 32 windows give too many windows; 31, or no window list at all, give low memory.
    return windows && HostWindowCount(*windows) >= kMaxDocumentWindows ? kTooManyWindows : kLowMemory;
}

}  // namespace klib
