#pragma once
// The open documents as macros see them, in the order of the host's windows: one wrapper a
// document, kept while its window is open and dropped at the next lookup after it closes. One
// collection serves the library, made on first use. Its enumerators share one cursor, which a
// close before it moves back. ADD makes a new document, OPEN opens a file (document_open.cpp),
// CLOSE closes every window.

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

    // _NEWENUM: an enumerator on the shared cursor.
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ADD: a new document window; its document's object.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // OPEN(file name, password, load type, text code set, form, fast, forced, load mode): the file
    // opened into a window; 0. A password of -1 is asked for by the load.
    void Open(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CLOSE(save option?): the active window closed until none is left (library error 87 when
    // there is none at first); a refused close raises its error.
    void CloseAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The enumeration cursor, from 1, shared by every enumerator of the collection.
    int32_t GetCursor() const { return cursor_; }
    void SetCursor(int32_t cursor) { cursor_ = cursor; }
    // The window numbered `closedNumber` closed: a cursor past it moves back by one.
    void StepCursorBackFor(int32_t closedNumber);
    // The number of documents, after following the windows.
    size_t GetDocumentCount();
    // The dispatch part of the document at a 1-based position; null past the end.
    kelto::CDispatchPart* DocumentAt(int32_t position) const;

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
    int32_t cursor_ = 1;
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
