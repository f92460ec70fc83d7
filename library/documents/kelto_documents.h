#pragma once
// The open documents as macros see them, in the order of the host's windows: one wrapper a
// document, kept while its window is open and dropped at the next lookup after it closes. One
// collection serves the library, made on first use. ADD, OPEN, CLOSE and _NEWENUM are not
// built yet and raise the runtime's not-implemented error.

#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/documents/document_call_part.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeltoDocument;

class CKeltoDocuments : public kelto::CAutomationObject<CKeltoDocuments, CDocumentCallPart<CKeltoDocuments>> {
    PLAT_DECLARE_DYNAMIC(CKeltoDocuments)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from kelto_documents.members
    static constexpr bool kTurnsOffBreakKey = true;

    ~CKeltoDocuments() override;

    void CheckUsable() const {}

    // ITEM(index or name): the collection itself without an argument, else the document.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // APPLICATION, PARENT: the host application.
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // COUNT: the host's window count.
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CURRENT: the active document's object, or the empty value.
    void GetCurrent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CURRENT put (index, name or document object): that document becomes the active one.
    void PutCurrent(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The wrappers follow the host's windows: kept for documents still open, made for new ones,
    // released (and closed) for the others.
    void Sync();
    // The wrapper of a document given by 1-based window number or by name ("Name", then
    // "FullName", any letter case); DISP_E_BADINDEX when there is none.
    CKeltoDocument& Find(const kelto::CMacroValue& key);
    // The wrapper of the host's active document; null without one.
    CKeltoDocument* FindActive();

private:
    CKeltoDocument* WrapperOf(kelto::CDispatchPart& hostDocument) const;

    std::vector<plat::ComPtr<kelto::CDispatchPart>> documents_;
};

// The library's collection, made on first use, with a new reference.
plat::ComPtr<kelto::CDispatchPart> GetKeltoDocuments();
// Lets the collection go (the library object does it when it goes).
void ReleaseKeltoDocuments();

// GETKELTODOCUMENTS(index or name?): as ITEM. GETACTIVEDOCUMENT(): the active document's object,
// or the empty value.
void GetKeltoDocumentsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetActiveDocumentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
