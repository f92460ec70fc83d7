#include "library/documents/kelto_document.h"

#include <utility>

#include "common/runtime/macro_error.h"
#include "library/documents/kelto_windows.h"
#include "library/documents/object_error_map.h"
#include "library/frame/document_object_call.h"
#include "library/frame/procedure_call.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/library_errors.h"

namespace klib {
namespace {

constexpr int32_t kNewDocumentError = 92;
constexpr int32_t kNotEditableError = 94;
constexpr uint32_t kRangeReversedCode = 0x1052711;
constexpr uint32_t kPageSetupUnreachableCode = 0x1050001;

// The document is the host's active one while an operation runs; the window active before is
// active again afterwards, however the operation ends.
class CDocumentActivation {
public:
    explicit CDocumentActivation(CKeltoDocument& document) : previous_(GetGlobalObject(u"Window")) {
        document.ActivateWindow();
    }
    ~CDocumentActivation() {
        const plat::ComPtr<kelto::CDispatchPart> windows = GetGlobalObject(u"Windows");
        if (previous_ && windows) {
            (void)PutRefPropertyByName(*windows, u"Current", kelto::CMacroArgSpec().SetObject(previous_.Get()));
        }
    }
    CDocumentActivation(const CDocumentActivation&) = delete;
    CDocumentActivation& operator=(const CDocumentActivation&) = delete;

private:
    plat::ComPtr<kelto::CDispatchPart> previous_;
};

// Argument `index` when it was passed.
const kelto::CMacroValue* PrintArgument(kelto::CMacroArgs& args, uint32_t index) {
    if (index >= args.GetCount()) return nullptr;
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(index));
    return kelto::IsEmptyValue(value) ? nullptr : &value;
}

int32_t PrintLong(kelto::CMacroArgs& args, uint32_t index, int32_t absent) {
    const kelto::CMacroValue* value = PrintArgument(args, index);
    return value ? value->ToLong() : absent;
}

bool PrintBool(kelto::CMacroArgs& args, uint32_t index) {
    const kelto::CMacroValue* value = PrintArgument(args, index);
    return value && value->ToBool();
}

}  // namespace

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

void CKeltoDocument::PrintOut(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t from = PrintLong(args, 0, 0);
    const int32_t to = PrintLong(args, 1, 0);
    const int32_t fromRecord = PrintLong(args, 9, 0);
    const int32_t toRecord = PrintLong(args, 10, 0);
    if (to < from || toRecord < fromRecord) RaiseResultAsObjectError(kRangeReversedCode);
    const kelto::CMacroValue* addPageNumber = PrintArgument(args, 3);
    const kelto::CMacroValue* initialPage = PrintArgument(args, 4);
    bool numbered = addPageNumber && addPageNumber->ToBool();
    int32_t startPage = initialPage ? initialPage->ToLong() : 0;
    if (!addPageNumber || !initialPage) {
        kelto::CMacroValue setupValue;
        const plat::ComPtr<kelto::CDispatchPart> setup =
            GetPropertyByName(*hostDocument_, u"PageSetup", setupValue) ? HostObjectOf(setupValue) : nullptr;
        if (!setup || !CallMethodByName(*setup, u"__Initialize", nullptr)) {
            RaiseResultAsObjectError(kPageSetupUnreachableCode);
        }
        if (!initialPage) {
            kelto::CMacroValue start;
            if (!GetPropertyByName(*setup, u"__StartPageNumber", start)) RaiseResultAsObjectError(kPageSetupUnreachableCode);
            startPage = start.ToLong();
        }
        if (!addPageNumber) {
            kelto::CMacroValue decorations;
            kelto::CMacroValue first;
            kelto::CMacroValue position;
            const plat::ComPtr<kelto::CDispatchPart> list =
                GetPropertyByName(*setup, u"__PageDecos", decorations) ? HostObjectOf(decorations) : nullptr;
            if (!list) RaiseResultAsObjectError(kPageSetupUnreachableCode);
            CallDefaultMember(*list, first, kelto::CMacroArgSpec().SetLong(1));
            const plat::ComPtr<kelto::CDispatchPart> decoration = HostObjectOf(first);
            if (!decoration || !GetPropertyByName(*decoration, u"__Position", position)) {
                RaiseResultAsObjectError(kPageSetupUnreachableCode);
            }
            numbered = position.ToLong() != 0;
        }
    }
    kelto::CMacroValue answer;
    using Spec = kelto::CMacroArgSpec;
    if (!CallMethodByName(*hostDocument_, u"PrintOut", &answer, Spec().SetLong(from), Spec().SetLong(to),
                          Spec().SetLong(PrintLong(args, 2, 1)), Spec().SetBool(PrintBool(args, 7) ? 1 : 0),
                          Spec().SetLong(startPage), Spec().SetBool(numbered ? 1 : 0),
                          Spec().SetShort(PrintLong(args, 6, 1) - 1), Spec().SetBool(PrintBool(args, 5) ? 1 : 0),
                          Spec().SetShort(PrintLong(args, 8, 1) - 1), Spec().SetLong(0), Spec().SetLong(fromRecord),
                          Spec().SetLong(toRecord), Spec().SetLong(0), Spec().SetLong(0), Spec().SetLong(0),
                          Spec().SetBool(PrintBool(args, 11) ? 1 : 0))) {
        RaiseUnexpected();
    }
    RaiseResultAsObjectError(static_cast<uint32_t>(answer.ToLong()));
}

void CKeltoDocument::Save(kelto::CMacroArgs&, kelto::CMacroValue&) {
    const CDocumentActivation activation(*this);
    kelto::CMacroValue isNew;
    ReadHostMember(u"xvlIsNew", isNew);
    if (isNew.ToLong() != 0) RaiseKeltoObjectError(kNewDocumentError);
    kelto::CMacroValue editable;
    ReadInformation(u"Editable", editable);
    if (!editable.ToBool()) RaiseKeltoObjectError(kNotEditableError);
    SetWarningMode(0);
    kelto::CMacroValue code;
    CallProcedure(u"EXECUTEDOCUMENTSAVE", &code);
    RaiseResultAsObjectError(static_cast<uint32_t>(code.ToLong()));
}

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
