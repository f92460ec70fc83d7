/*
 * Keeps a list of wrapper objects in step with the host's windows and offers them to macros as a
 * collection. The list does not follow the windows by itself: Sync rebuilds it from the host's
 * "Windows" object, and the lookups and CloseAll run Sync before they rely on it. A wrapper that
 * leaves the list is marked closed first, since a macro may still hold a reference to it. The
 * procedures at the end reach ITEM and CURRENT through the shared collection in g_documents.
 */
#include "library/documents/kelto_documents.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "library/documents/argument_checks.h"
#include "library/documents/document_enumerators.h"
#include "library/documents/edition_project.h"
#include "library/documents/host_windows.h"
#include "library/documents/kelto_document.h"
#include "library/documents/object_error_map.h"
#include "library/frame/document_object_call.h"
#include "library/frame/library_errors.h"
#include "library/frame/procedure_call.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// The library's own reference. Callers of GetKeltoDocuments hold theirs, so a collection can
// outlive ReleaseKeltoDocuments, and a later call then makes a new one.
DispatchPtr g_documents;

// The cast is unchecked: the part must be non-null and belong to a CKeltoDocument, as the ones
// made in Sync do.
CKeltoDocument& DocumentOf(const DispatchPtr& part) { return *static_cast<CKeltoDocument*>(part->GetOuterObject()); }

// A host document that does not answer the property is no match rather than an error. Only ASCII
// letters ignore case, so accented ones must match exactly.
bool NameMatches(kelto::CDispatchPart& hostDocument, const char16_t* member, std::u16string_view name) {
    kelto::CMacroValue value;
    if (!GetPropertyByName(hostDocument, member, value)) return false;
    return plat::EqualsNoCaseAscii(std::u16string_view(TextOf(value)), name);
}

constexpr int32_t kNoActiveWindowError = 87;

// The result takes its own reference, so the object stays alive for the macro after Sync drops it
// from the list.
void SetDocumentValue(CKeltoDocument& document, kelto::CMacroValue& result) {
    result.Clear();
    result.SetObject(&document.DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace

PLAT_IMPLEMENT_DYNAMIC(CKeltoDocuments, plat::CCmdTarget)

CKeltoDocuments::~CKeltoDocuments() {
    for (const DispatchPtr& document : documents_) DocumentOf(document).MarkClosed();
}

// Needs a list without empty entries, which is how Sync leaves it; DocumentOf cannot take an empty
// one.
CKeltoDocument* CKeltoDocuments::WrapperOf(kelto::CDispatchPart& hostDocument) const {
    for (const DispatchPtr& document : documents_) {
        if (DocumentOf(document).HostDocument() == &hostDocument) return &DocumentOf(document);
    }
    return nullptr;
}

// Wrappers with a window move to the new list, in window order. With A and B listed and windows
// now showing B and C, B is moved, C gets a new wrapper, and A, left behind, is marked closed.
// Without a "Windows" object all are marked closed and the list ends empty.
void CKeltoDocuments::Sync() {
    std::vector<DispatchPtr> kept;
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    if (windows) {
        const int32_t count = HostWindowCount(*windows);
        for (int32_t index = 1; index <= count; ++index) {
            const DispatchPtr window = HostWindowAt(*windows, index);
            const DispatchPtr hostDocument = window ? DocumentOfWindow(*window) : nullptr;
            // A window without a document gets no entry, so list positions can be lower than
            // window numbers: with none in window 2 of 3, the document of window 3 is at position
            // 2.
            if (!hostDocument) continue;
            auto found = std::find_if(documents_.begin(), documents_.end(), [&](const DispatchPtr& document) {
                // Entries already moved to the new list are empty here and must be skipped before
                // DocumentOf.
                return document && DocumentOf(document).HostDocument() == hostDocument.Get();
            });
            if (found != documents_.end()) {
                kept.push_back(std::move(*found));
            } else {
                kept.push_back(kelto::AdoptDispatch(new CKeltoDocument(*this, hostDocument)));
            }
        }
    }
    for (const DispatchPtr& gone : documents_) {
        if (gone) DocumentOf(gone).MarkClosed();
    }
    documents_ = std::move(kept);
}

// The reference stays good while the list holds the wrapper; a later Sync may drop it. A key that
// is neither a short, a long nor a string raises the bad index error.
CKeltoDocument& CKeltoDocuments::Find(const kelto::CMacroValue& key) {
    Sync();
    const kelto::CMacroValue& value = kelto::Dereferenced(key);
    const uint32_t type = value.GetType();
    if (type == kelto::macro_type::kShort || type == kelto::macro_type::kLong) {
        const int32_t index = value.ToLong();
        if (index < 1 || static_cast<size_t>(index) > documents_.size()) RaiseBadIndex();
        return DocumentOf(documents_[static_cast<size_t>(index) - 1]);
    }
    if (type == kelto::macro_type::kString) {
        const std::u16string name = TextOf(value);
        // All documents are tried by "Name" before any by "FullName", so a short name match wins
        // even over an earlier document whose full name matches.
        for (const char16_t* member : {u"Name", u"FullName"}) {
            for (const DispatchPtr& document : documents_) {
                if (NameMatches(*DocumentOf(document).HostDocument(), member, name)) return DocumentOf(document);
            }
        }
    }
    RaiseBadIndex();
}

CKeltoDocument* CKeltoDocuments::FindActive() {
    Sync();
    const DispatchPtr active = GetGlobalObject(u"Document");
    return active ? WrapperOf(*active) : nullptr;
}

void CKeltoDocuments::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (args.GetCount() == 0 || kelto::IsEmptyValue(kelto::Dereferenced(*args.GetItem(0)))) {
        result.Clear();
        result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
        return;
    }
    const CEditionProjectSwitch edition;
    CKeltoDocument& found = Find(*args.GetItem(0));
    // Looking a document up through ITEM also activates it, so reading it from a macro changes the
    // active window.
    found.ActivateWindow();
    SetDocumentValue(found, result);
}

void CKeltoDocuments::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetApplicationValue(result); }

// Asks the host directly, without Sync, so windows that show no document are counted too, unlike
// in GetDocumentCount.
void CKeltoDocuments::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    result.SetLong(windows ? HostWindowCount(*windows) : 0);
}

void CKeltoDocuments::GetCurrent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CEditionProjectSwitch edition;
    result.Clear();
    if (CKeltoDocument* active = FindActive()) SetDocumentValue(*active, result);
}

void CKeltoDocuments::PutCurrent(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CEditionProjectSwitch edition;
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetPutValue());
    if (value.GetType() != kelto::macro_type::kObject) {
        Find(value).ActivateWindow();
        return;
    }
    // Without this, an object whose window has closed could still be found in the list; now it
    // ends in the bad index error.
    Sync();
    const DispatchPtr given = HostObjectOf(value);
    for (const DispatchPtr& document : documents_) {
        // Objects match by identity of their dispatch part, so another object for the same host
        // document would not do.
        if (document.Get() == given.Get()) return DocumentOf(document).ActivateWindow();
    }
    RaiseBadIndex();
}

size_t CKeltoDocuments::GetDocumentCount() {
    Sync();
    return documents_.size();
}

// Does not run Sync: a position refers to the list as the last Sync left it, so call
// GetDocumentCount first to follow the windows.
kelto::CDispatchPart* CKeltoDocuments::DocumentAt(int32_t position) const {
    if (position < 1 || static_cast<size_t>(position) > documents_.size()) return nullptr;
    return documents_[static_cast<size_t>(position) - 1].Get();
}

// Later documents move down one place when one closes. With the cursor at 3, closing 2 makes it 2,
// so the next document is not skipped; closing 3 or 5 leaves it at 3.
void CKeltoDocuments::StepCursorBackFor(int32_t closedNumber) {
    // Only a window the cursor has passed moves it: the one at the cursor is still to come.
    if (closedNumber < cursor_) --cursor_;
}

void CKeltoDocuments::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    auto* enumerator = new CEnumKeltoDocuments(DispatchPtr(&DispatchPart()));
    // The reference from new passes to the result, so it must not be released here.
    result.SetUnknown(static_cast<kelto::IMacroEnumVariant*>(enumerator), kelto::macro_ref::kHandOver);
}

void CKeltoDocuments::Add(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CEditionProjectSwitch edition;
    SetWarningMode(0);
    kelto::CMacroValue made;
    CallProcedure(u"KELTOFILENEW", &made, kelto::CMacroArgSpec().SetLong(1));
    if (!made.ToBool()) RaiseResultAsObjectError(WindowLimitCode());
    // The procedure reports just success, so the new document is taken to be the active one, and
    // Sync inside FindActive makes its wrapper.
    CKeltoDocument* added = FindActive();
    if (!added) RaiseUnexpected();
    SetDocumentValue(*added, result);
}

void CKeltoDocuments::CloseAll(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CEditionProjectSwitch edition;
    int32_t storage = 0;
    const int32_t* option = SaveOptionArgument(args, storage);
    Sync();
    DispatchPtr active = GetGlobalObject(u"Window");
    if (!active) RaiseKeltoObjectError(kNoActiveWindowError);
    // Each close takes a window away, or is refused with its error: the loop ends.
    for (; active; active = GetGlobalObject(u"Window")) {
        const int32_t error = CloseHostWindow(*active, option);
        if (error != kNoObjectError) {
            // Windows closed before the refused one are gone already; their wrappers must be
            // marked closed before the error leaves this method.
            Sync();
            RaiseKeltoObjectError(error);
        }
    }
    // No active window is left, so the list is emptied without asking the host again, and the
    // cursor returns to the start.
    for (const DispatchPtr& document : documents_) DocumentOf(document).MarkClosed();
    documents_.clear();
    cursor_ = 1;
}

DispatchPtr GetKeltoDocuments() {
    if (!g_documents) g_documents = kelto::AdoptDispatch(new CKeltoDocuments);
    return g_documents;
}

void ReleaseKeltoDocuments() { g_documents = {}; }

void GetKeltoDocumentsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const DispatchPtr documents = GetKeltoDocuments();
    documents->InvokeByDispid(0, u"ITEM", 1, args, result);
}

void GetActiveDocumentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const DispatchPtr documents = GetKeltoDocuments();
    documents->InvokeByDispid(4, u"CURRENT", 2, args, result);
}

}  // namespace klib
