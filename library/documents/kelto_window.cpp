/*
 * Presents a document's host window to macros by passing property reads and writes on by name.
 * ReadHostWindow and WriteHostWindow do the work for the accessors, and both get their target from
 * HostWindow, which asks the document for it at each call, so no host window pointer is kept that
 * could go stale. The document pointer is not owned: Detach clears it, and CheckUsable must have
 * passed before any method that uses it runs.
 */
#include "library/documents/kelto_window.h"

#include "library/documents/argument_checks.h"
#include "library/documents/edition_project.h"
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

// The window's number also comes back from the search but is not needed here.
plat::ComPtr<kelto::CDispatchPart> CKeltoWindow::HostWindow() const {
    int32_t number = 0;
    plat::ComPtr<kelto::CDispatchPart> window = document_->FindHostWindowNumbered(number);
    if (!window) RaiseUnexpected();
    return window;
}

void CKeltoWindow::ReadHostWindow(const char16_t* name, kelto::CMacroValue& result) {
    if (!GetPropertyByName(*HostWindow(), name, result)) RaiseUnexpected();
}

// The value is copied out of the caller's argument first, and the host call receives a reference
// to that copy, which therefore has to live until the call returns.
void CKeltoWindow::WriteHostWindow(const char16_t* name, kelto::CMacroArgs& args) {
    kelto::CMacroValue value;
    value.Copy(kelto::Dereferenced(*args.GetPutValue()));
    if (!PutPropertyByName(*HostWindow(), name, kelto::CMacroArgSpec().SetValueRef(&value))) {
        RaiseUnexpected();
    }
}

// The accessors from here on convert and check nothing: a width or state goes to the host as the
// macro gave it, and a refusal comes back as RPC_E_UNEXPECTED.
void CKeltoWindow::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadHostWindow(u"Caption", result); }
void CKeltoWindow::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteHostWindow(u"Caption", args); }
void CKeltoWindow::GetLeft(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadHostWindow(u"Left", result); }
void CKeltoWindow::PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteHostWindow(u"Left", args); }
void CKeltoWindow::GetTop(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadHostWindow(u"Top", result); }
void CKeltoWindow::PutTop(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteHostWindow(u"Top", args); }
void CKeltoWindow::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadHostWindow(u"Width", result); }
void CKeltoWindow::PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteHostWindow(u"Width", args); }
void CKeltoWindow::GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadHostWindow(u"Height", result); }
void CKeltoWindow::PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteHostWindow(u"Height", args); }
void CKeltoWindow::GetWindowState(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadHostWindow(u"WindowState", result);
}
void CKeltoWindow::PutWindowState(kelto::CMacroArgs& args, kelto::CMacroValue&) { WriteHostWindow(u"WindowState", args); }

void CKeltoWindow::CloseWindow(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CEditionProjectSwitch edition;
    int32_t storage = 0;
    const int32_t* option = SaveOptionArgument(args, storage);
    document_->CloseThroughHost(option);
    // Comes after the close, so that a close that raises an error leaves this object attached and
    // usable.
    Detach();
}

}  // namespace klib
