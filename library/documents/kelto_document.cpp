/*
 * Answers macro calls on one document through late-bound calls to the host's document object and
 * through named host procedures. Property reads hand on the host's value as it comes, from the
 * document itself or from its Information object. Activating and closing first find the document's
 * window by walking the host's window list. A close also involves the collection, whose cursor and
 * contents have to follow, and it leaves the wrapper without owner or host document, so
 * CheckUsable has to come before the members that dereference them.
 */
#include "library/documents/kelto_document.h"

#include <utility>

#include "common/runtime/macro_error.h"
#include "library/documents/argument_checks.h"
#include "library/documents/document_activation.h"
#include "library/documents/edition_project.h"
#include "library/documents/host_windows.h"
#include "library/documents/kelto_documents.h"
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
// These two are result codes for RaiseResultAsObjectError; the two above are library error numbers
// for RaiseKeltoObjectError. The two kinds are not interchangeable.
constexpr uint32_t kRangeReversedCode = 0x1052711;
constexpr uint32_t kPageSetupUnreachableCode = 0x1050001;

// An argument left out gives `absent`, so the caller picks the default: 0 for the ranges, 1 for
// the copies.
int32_t PrintLong(kelto::CMacroArgs& args, uint32_t index, int32_t absent) {
    const kelto::CMacroValue* value = GivenArgument(args, index);
    return value ? value->ToLong() : absent;
}

// An argument left out counts as false.
bool PrintBool(kelto::CMacroArgs& args, uint32_t index) {
    const kelto::CMacroValue* value = GivenArgument(args, index);
    return value && value->ToBool();
}

}  // namespace

PLAT_IMPLEMENT_DYNAMIC(CKeltoDocument, plat::CCmdTarget)

CKeltoDocument::CKeltoDocument(CKeltoDocuments& owner, plat::ComPtr<kelto::CDispatchPart> hostDocument)
    : owner_(&owner), hostDocument_(std::move(hostDocument)) {}

// The windows object can outlive this wrapper, as GetWindows hands out references to it, so
// destruction has to cut that link too.
CKeltoDocument::~CKeltoDocument() { MarkClosed(); }

void CKeltoDocument::CheckUsable() const {
    // The pointer tests also refuse a wrapper that was built without a host document and never
    // marked closed.
    if (closed_ || !owner_ || !hostDocument_) RaiseKeltoObjectError(kDocumentClosedError);
}

// Runs at a close and again in the destructor, so each step, Detach included, has to bear
// repeating.
void CKeltoDocument::MarkClosed() {
    closed_ = true;
    owner_ = nullptr;
    hostDocument_ = {};
    if (windows_) static_cast<CKeltoWindows*>(windows_->GetOuterObject())->Detach();
}

void CKeltoDocument::ReadHostMember(const char16_t* name, kelto::CMacroValue& result) {
    if (!GetPropertyByName(*hostDocument_, name, result)) RaiseUnexpected();
}

// Goes in two steps, the Information object and then the property on it; a failure of either
// raises the same error.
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
    // One windows object serves the wrapper for its whole life. MarkClosed detaches just this one,
    // so a second one made elsewhere would keep its link to a closed document.
    if (!windows_) windows_ = kelto::AdoptDispatch(new CKeltoWindows(*this));
    result.Clear();
    // The result takes a reference of its own, and windows_ keeps the one it has.
    result.SetObject(windows_.Get(), kelto::macro_ref::kAddRef);
}

void CKeltoDocument::Activate(kelto::CMacroArgs&, kelto::CMacroValue&) { ActivateWindow(); }

// Checks the ranges, fills in page numbering that was not given, then makes a single host call
// with the arguments in the host's order.
void CKeltoDocument::PrintOut(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CEditionProjectSwitch edition;
    const int32_t from = PrintLong(args, 0, 0);
    const int32_t to = PrintLong(args, 1, 0);
    const int32_t fromRecord = PrintLong(args, 9, 0);
    const int32_t toRecord = PrintLong(args, 10, 0);
    // Ends left out are 0, so no range at all (0 to 0) passes and so does 3 to 3, but a start of 3
    // without an end compares 0 with 3 and is refused. The record range follows the same rule.
    if (to < from || toRecord < fromRecord) RaiseResultAsObjectError(kRangeReversedCode);
    const kelto::CMacroValue* addPageNumber = GivenArgument(args, 3);
    const kelto::CMacroValue* initialPage = GivenArgument(args, 4);
    bool numbered = addPageNumber && addPageNumber->ToBool();
    int32_t startPage = initialPage ? initialPage->ToLong() : 0;
    // The page setup is read only when one of the two is missing, so a print that gives both does
    // not depend on reaching it.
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
            // Only the first decoration counts: position 0 means no page numbers, another value
            // turns them on.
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
    // Object page and field print count from 1 for the macro and from 0 for the host: the default
    // 1 is sent as 0, and 3 as 2.
    if (!CallMethodByName(*hostDocument_, u"PrintOut", &answer, Spec().SetLong(from), Spec().SetLong(to),
                          Spec().SetLong(PrintLong(args, 2, 1)), Spec().SetBool(PrintBool(args, 7) ? 1 : 0),
                          Spec().SetLong(startPage), Spec().SetBool(numbered ? 1 : 0),
                          Spec().SetShort(PrintLong(args, 6, 1) - 1), Spec().SetBool(PrintBool(args, 5) ? 1 : 0),
                          Spec().SetShort(PrintLong(args, 8, 1) - 1), Spec().SetLong(0), Spec().SetLong(fromRecord),
                          Spec().SetLong(toRecord), Spec().SetLong(0), Spec().SetLong(0), Spec().SetLong(0),
                          Spec().SetBool(PrintBool(args, 11) ? 1 : 0))) {
        RaiseUnexpected();
    }
    // A call that went through may still have failed; the answer carries the result code.
    RaiseResultAsObjectError(static_cast<uint32_t>(answer.ToLong()));
}

void CKeltoDocument::Save(kelto::CMacroArgs&, kelto::CMacroValue&) {
    const CEditionProjectSwitch edition;
    // The save procedure is given no document, so this one has to be active when it runs. Locals
    // are destroyed in reverse order, so the previous document is active again before the project
    // switch ends.
    const CDocumentActivation activation(*this);
    kelto::CMacroValue isNew;
    ReadHostMember(u"xvlIsNew", isNew);
    // Both refusals come before SetWarningMode, so a refused save leaves the warning mode alone.
    if (isNew.ToLong() != 0) RaiseKeltoObjectError(kNewDocumentError);
    kelto::CMacroValue editable;
    ReadInformation(u"Editable", editable);
    if (!editable.ToBool()) RaiseKeltoObjectError(kNotEditableError);
    SetWarningMode(0);
    kelto::CMacroValue code;
    CallProcedure(u"EXECUTEDOCUMENTSAVE", &code);
    RaiseResultAsObjectError(static_cast<uint32_t>(code.ToLong()));
}

void CKeltoDocument::CloseDocument(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CEditionProjectSwitch edition;
    // Storage for the option; the pointer passed on may point here, so it has to live until the
    // close returns.
    int32_t option = 0;
    CloseThroughHost(SaveOptionArgument(args, option));
}

void CKeltoDocument::CloseThroughHost(const int32_t* option) {
    // The collection may release this wrapper at its next synchronisation.
    const plat::ComPtr<kelto::CDispatchPart> self(&DispatchPart());
    // Taken now because MarkClosed clears owner_, while the collection is still needed after it.
    CKeltoDocuments& owner = *owner_;
    int32_t number = 0;
    const plat::ComPtr<kelto::CDispatchPart> window = FindHostWindowNumbered(number);
    // The collection catches up before the error is raised, as raising leaves the method. The
    // refused close below keeps the same order.
    if (!window) {
        owner.Sync();
        RaiseBadIndex();
    }
    const int32_t error = CloseHostWindow(*window, option);
    if (error != kNoObjectError) {
        owner.Sync();
        RaiseKeltoObjectError(error);
    }
    // The number is the window's place before the close, which is what the cursor step needs. Sync
    // comes last because the collection may drop this wrapper there.
    MarkClosed();
    owner.StepCursorBackFor(number);
    owner.Sync();
}

void CKeltoDocument::Run(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CEditionProjectSwitch edition;
    kelto::CMacroValue name;
    // The procedure gets a reference to this local value and not to the caller's argument.
    name.Copy(kelto::Dereferenced(*args.GetItem(0)));
    CallProcedure(u"KELTO_RUNDMAC", nullptr, kelto::CMacroArgSpec().SetValueRef(&name), kelto::CMacroArgSpec().SetBool(0));
}

// Writes `number` only on a match, so it means something only when a window comes back. If several
// windows show the document, the lowest number wins.
plat::ComPtr<kelto::CDispatchPart> CKeltoDocument::FindHostWindowNumbered(int32_t& number) const {
    const plat::ComPtr<kelto::CDispatchPart> windows = GetGlobalObject(u"Windows");
    if (!windows || !hostDocument_) return {};
    const int32_t count = HostWindowCount(*windows);
    for (int32_t index = 1; index <= count; ++index) {
        const plat::ComPtr<kelto::CDispatchPart> window = HostWindowAt(*windows, index);
        if (window && DocumentOfWindow(*window).Get() == hostDocument_.Get()) {
            number = index;
            return window;
        }
    }
    return {};
}

plat::ComPtr<kelto::CDispatchPart> CKeltoDocument::FindHostWindow() const {
    int32_t number = 0;
    plat::ComPtr<kelto::CDispatchPart> window = FindHostWindowNumbered(number);
    // Raising here instead of answering null lets ActivateWindow use the window untested.
    if (!window) RaiseKeltoObjectError(kDocumentClosedError);
    return window;
}

void CKeltoDocument::ActivateWindow() {
    const plat::ComPtr<kelto::CDispatchPart> window = FindHostWindow();
    // FindHostWindow has already raised if the host had no window list, hence no second test.
    const plat::ComPtr<kelto::CDispatchPart> windows = GetGlobalObject(u"Windows");
    if (!PutRefPropertyByName(*windows, u"Current", kelto::CMacroArgSpec().SetObject(window.Get()))) RaiseUnexpected();
}

// The answer owns its reference, so it stays usable after the value is cleared.
plat::ComPtr<kelto::CDispatchPart> HostObjectOf(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& object = kelto::Dereferenced(value);
    if (!kelto::IsObjectValue(object, 2)) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
}

void SetApplicationValue(kelto::CMacroValue& result) {
    // Cleared first, so that without an application nothing of an earlier value is left in the
    // result.
    result.Clear();
    const plat::ComPtr<kelto::CDispatchPart> application = GetApplication();
    if (application) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace klib
