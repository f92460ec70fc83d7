/*
 * Out-of-line helpers for the document objects' calls: CDocumentCallPart runs TurnOffBreakKey
 * after CheckUsable and before its call scope opens.
 */
#include "library/documents/document_call_part.h"

#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

constexpr uint32_t kBadIndex = 0x8002000B;   // DISP_E_BADINDEX
constexpr uint32_t kUnexpected = 0x8001FFFF;  // RPC_E_UNEXPECTED

}  // namespace

void TurnOffBreakKey() {
    const plat::ComPtr<kelto::CDispatchPart> engine = GetGlobalObject(u"MacroEngine");
    // The returned status is dropped, so it cannot stop the member call.
    if (!engine) return;
    (void)CallMethodByName(*engine, u"GetBreakKeySave", nullptr, kelto::CMacroArgSpec().SetBool(0));
}

// The cast carries an OLE code through the macro error type.
void RaiseBadIndex() { kelto::RaiseMacroError(static_cast<kelto::MacroErrorCode>(kBadIndex)); }
void RaiseUnexpected() { kelto::RaiseMacroError(static_cast<kelto::MacroErrorCode>(kUnexpected)); }

}  // namespace klib
