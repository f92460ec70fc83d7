/*
 * Presents a document's single window as a collection of one. The CKeltoWindow is made by Window()
 * when first needed and then kept, so ITEM, CURRENT and the enumerator hand out the same object.
 * The document pointer is not owned; Detach clears it here and in the window, after which
 * CheckUsable raises the closed error. Methods that use the document expect that check to have
 * passed.
 */
#include "library/documents/kelto_windows.h"

#include "library/documents/argument_checks.h"
#include "library/documents/document_enumerators.h"
#include "library/documents/edition_project.h"
#include "library/documents/kelto_document.h"
#include "library/documents/kelto_window.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/library_errors.h"

namespace klib {
namespace {

// Serves both as the one valid index and as the count.
constexpr int32_t kTheWindow = 1;

}  // namespace

PLAT_IMPLEMENT_DYNAMIC(CKeltoWindows, plat::CCmdTarget)

CKeltoWindows::~CKeltoWindows() { Detach(); }

void CKeltoWindows::CheckUsable() const {
    if (!document_) RaiseKeltoObjectError(kDocumentClosedError);
}

// Safe to repeat: CloseWindows calls it, and the destructor calls it again later. A window not yet
// made needs no detaching.
void CKeltoWindows::Detach() {
    document_ = nullptr;
    if (window_) static_cast<CKeltoWindow*>(window_->GetOuterObject())->Detach();
}

// Making the window dereferences the document, so the first call must come before Detach.
// PutCurrent compares against this object, which is why it is made just once.
CKeltoWindow& CKeltoWindows::Window() {
    if (!window_) window_ = kelto::AdoptDispatch(new CKeltoWindow(*document_));
    return *static_cast<CKeltoWindow*>(window_->GetOuterObject());
}

void CKeltoWindows::SetWindowValue(kelto::CMacroValue& result) {
    result.Clear();
    result.SetObject(&Window().DispatchPart(), kelto::macro_ref::kAddRef);
}

void CKeltoWindows::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // ToLong converts the argument first, whereas PutCurrent takes a number as an index only when
    // it is a short or a long.
    if (kelto::Dereferenced(*args.GetItem(0)).ToLong() != kTheWindow) RaiseBadIndex();
    SetWindowValue(result);
}

void CKeltoWindows::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetApplicationValue(result); }

void CKeltoWindows::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.SetObject(&document_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CKeltoWindows::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kTheWindow); }

void CKeltoWindows::GetCurrent(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetWindowValue(result); }

void CKeltoWindows::PutCurrent(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetPutValue());
    const uint32_t type = value.GetType();
    if (type == kelto::macro_type::kShort || type == kelto::macro_type::kLong) {
        if (value.ToLong() != kTheWindow) RaiseBadIndex();
        document_->ActivateWindow();
        return;
    }
    // The window is compared by identity; when it is the right one nothing more happens, not even
    // an activation.
    if (HostObjectOf(value).Get() != &Window().DispatchPart()) RaiseBadIndex();
}

void CKeltoWindows::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    auto* enumerator = new CEnumKeltoWindows(plat::ComPtr<kelto::CDispatchPart>(&Window().DispatchPart()), kTheWindow);
    result.SetUnknown(static_cast<kelto::IMacroEnumVariant*>(enumerator), kelto::macro_ref::kHandOver);
}

// Acts on the host's whole "Windows" object, not just on this document's window. The kind is
// passed on unchecked.
void CKeltoWindows::Arrange(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> windows = GetGlobalObject(u"Windows");
    const int32_t kind = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    if (!windows || !CallMethodByName(*windows, u"Arrange", nullptr, kelto::CMacroArgSpec().SetLong(kind))) {
        RaiseUnexpected();
    }
}

void CKeltoWindows::CloseWindows(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CEditionProjectSwitch edition;
    int32_t storage = 0;
    const int32_t* option = SaveOptionArgument(args, storage);
    document_->CloseThroughHost(option);
    // Reached once the close has gone through, so a close that raises leaves the collection and
    // its window attached.
    Detach();
}

}  // namespace klib
