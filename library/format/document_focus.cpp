/*
 * Reads the document window's handle afresh on each call and passes it on, either to the
 * platform's focus function or to a host method.
 */
#include "library/format/document_focus.h"

#include <cstdint>

#include "common/macro_args.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"
#include "platform/win/input_state.h"

namespace klib {
namespace {

int32_t DocumentWindowHandle() { return ReadLongMember(*RequireGlobal(u"Window"), u"WindowHandle"); }

}  // namespace

void FocusDocumentWindow() {
    // The answer is discarded, so the caller gets no word of whether the focus moved.
    static_cast<void>(plat::win::SetFocus(static_cast<plat::win::WindowHandle>(DocumentWindowHandle())));
}

void FocusDocumentThroughStatus() {
    const int32_t handle = DocumentWindowHandle();
    RequireMember(CallMethodByName(*RequireGlobal(u"KeltoStatus"), u"SetFocus", nullptr, kelto::CMacroArgSpec().SetLong(handle)));
}

}  // namespace klib
