#include "library/documents/document_activation.h"

#include "common/runtime/macro_error.h"
#include "library/documents/host_windows.h"
#include "library/documents/kelto_document.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"

namespace klib {

CDocumentActivation::CDocumentActivation(CKeltoDocument& document) : previous_(GetGlobalObject(u"Window")) {
    document.ActivateWindow();
}

CDocumentActivation::~CDocumentActivation() {
    const plat::ComPtr<kelto::CDispatchPart> windows = GetGlobalObject(u"Windows");
    if (!previous_ || !windows) return;
    // The restore runs while an error of the operation may be passing: one of its own (a host
    // that no longer answers) is dropped rather than raised from here.
    try {
        if (!IsHostWindowOpen(*previous_)) return;
        (void)PutRefPropertyByName(*windows, u"Current", kelto::CMacroArgSpec().SetObject(previous_.Get()));
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
}

}  // namespace klib
