#include "library/documents/kelto_document.h"

#include <utility>

#include "library/documents/kelto_windows.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/library_errors.h"

namespace klib {
PLAT_IMPLEMENT_DYNAMIC(CKeltoDocument, plat::CCmdTarget)

CKeltoDocument::CKeltoDocument(CKeltoDocuments& owner, plat::ComPtr<kelto::CDispatchPart> hostDocument)
    : owner_(&owner), hostDocument_(std::move(hostDocument)) {}

CKeltoDocument::~CKeltoDocument() { Close(); }

void CKeltoDocument::CheckUsable() const {
    if (closed_ || !owner_ || !hostDocument_) RaiseKeltoObjectError(kDocumentClosedError);
}

void CKeltoDocument::Close() {
    closed_ = true;
    owner_ = nullptr;
    hostDocument_ = {};
    if (windows_) static_cast<CKeltoWindows*>(windows_->GetOuterObject())->Detach();
}

void CKeltoDocument::ReadHostMember(const char16_t* name, kelto::CMacroValue& result) {
    if (!GetPropertyByName(*hostDocument_, name, result)) RaiseUnexpected();
}

void CKeltoDocument::ReadInformation(const char16_t* name, kelto::CMacroValue& result) {
    kelto::CMacroValue information;
    ReadHostMember(u"Information", information);
    const plat::ComPtr<kelto::CDispatchPart> part = HostObjectOf(information);
    if (!part || !GetPropertyByName(*part, name, result)) RaiseUnexpected();
}

void CKeltoDocument::GetTitle(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadInformation(u"Title", result); }
void CKeltoDocument::GetPath(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadInformation(u"Path", result); }
void CKeltoDocument::GetReadOnly(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadInformation(u"ReadOnly", result);
}

void CKeltoDocument::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadHostMember(u"Name", result); }
void CKeltoDocument::GetFullName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadHostMember(u"FullName", result);
}
void CKeltoDocument::GetSaved(kelto::CMacroArgs&, kelto::CMacroValue& result) { ReadHostMember(u"Saved", result); }
void CKeltoDocument::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetApplicationValue(result); }

void CKeltoDocument::GetWindows(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (!windows_) windows_ = kelto::AdoptDispatch(new CKeltoWindows(*this));
    result.Clear();
    result.SetObject(windows_.Get(), kelto::macro_ref::kAddRef);
}

void CKeltoDocument::Activate(kelto::CMacroArgs&, kelto::CMacroValue&) { ActivateWindow(); }

plat::ComPtr<kelto::CDispatchPart> CKeltoDocument::FindHostWindow() const {
    const plat::ComPtr<kelto::CDispatchPart> windows = GetGlobalObject(u"Windows");
    if (!windows) RaiseKeltoObjectError(kDocumentClosedError);
    kelto::CMacroValue count;
    if (!GetPropertyByName(*windows, u"Count", count)) RaiseUnexpected();
    for (int32_t index = 1; index <= count.ToLong(); ++index) {
        kelto::CMacroValue window;
        CallDefaultMember(*windows, window, kelto::CMacroArgSpec().SetLong(index));
        const plat::ComPtr<kelto::CDispatchPart> part = HostObjectOf(window);
        if (!part) continue;
        kelto::CMacroValue document;
        if (GetPropertyByName(*part, u"Document", document) && HostObjectOf(document).Get() == hostDocument_.Get()) {
            return part;
        }
    }
    RaiseKeltoObjectError(kDocumentClosedError);
}

void CKeltoDocument::ActivateWindow() {
    const plat::ComPtr<kelto::CDispatchPart> window = FindHostWindow();
    const plat::ComPtr<kelto::CDispatchPart> windows = GetGlobalObject(u"Windows");
    if (!PutRefPropertyByName(*windows, u"Current", kelto::CMacroArgSpec().SetObject(window.Get()))) RaiseUnexpected();
}

plat::ComPtr<kelto::CDispatchPart> HostObjectOf(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& object = kelto::Dereferenced(value);
    if (!kelto::IsObjectValue(object, 2)) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
}

void SetApplicationValue(kelto::CMacroValue& result) {
    result.Clear();
    const plat::ComPtr<kelto::CDispatchPart> application = GetApplication();
    if (application) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace klib
