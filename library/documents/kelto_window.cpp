#include "library/documents/kelto_window.h"

#include "library/documents/kelto_document.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/library_errors.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeltoWindow, plat::CCmdTarget)

void CKeltoWindow::CheckUsable() const {
    if (!document_) RaiseKeltoObjectError(kDocumentClosedError);
}

void CKeltoWindow::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetApplicationValue(result); }

void CKeltoWindow::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.SetObject(&document_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CKeltoWindow::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (!GetPropertyByName(*document_->FindHostWindow(), u"Caption", result)) RaiseUnexpected();
}

void CKeltoWindow::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    kelto::CMacroValue caption;
    caption.Copy(kelto::Dereferenced(*args.GetPutValue()));
    if (!PutPropertyByName(*document_->FindHostWindow(), u"Caption", kelto::CMacroArgSpec().SetValueRef(&caption))) {
        RaiseUnexpected();
    }
}

}  // namespace klib
