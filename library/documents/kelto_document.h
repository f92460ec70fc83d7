#pragma once
// One open document as macros see it, wrapping the host's document object. A wrapper whose
// document is no longer open, or whose collection is gone, refuses every call with library error
// 0. PRINTOUT prints through the host document, SAVE saves it in place and SAVEAS under a new
// name (document_save_as.cpp); the three run with the document made active and the previous one
// active again afterwards. CLOSE closes its window through the host, RUN runs one of its macros.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/documents/document_call_part.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeltoDocuments;

// The library error of an object whose document is closed or gone.
inline constexpr int32_t kDocumentClosedError = 0;

class CKeltoDocument : public kelto::CAutomationObject<CKeltoDocument, CDocumentCallPart<CKeltoDocument>> {
    PLAT_DECLARE_DYNAMIC(CKeltoDocument)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from kelto_document.members
    static constexpr bool kTurnsOffBreakKey = true;

    CKeltoDocument(CKeltoDocuments& owner, plat::ComPtr<kelto::CDispatchPart> hostDocument);
    ~CKeltoDocument() override;

    // Library error 0 once the wrapper is closed.
    void CheckUsable() const;
    // Its document is no longer open, or its collection goes: every later call is refused.
    void MarkClosed();

    kelto::CDispatchPart* HostDocument() const { return hostDocument_.Get(); }

    // NAME, FULLNAME, SAVED: the host document's "Name", "FullName", "Saved".
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFullName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSaved(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // TITLE, PATH, READONLY: the host document's "Information" "Title", "Path", "ReadOnly";
    // RPC_E_UNEXPECTED without "Information".
    void GetTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReadOnly(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // APPLICATION, PARENT: the host application.
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // WINDOWS: its windows' object, made on first use.
    void GetWindows(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ACTIVATE: its window becomes the host's active one.
    void Activate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PRINTOUT(from, to, copies, add page number, initial page number, reverse, object page,
    // simple print, field print, from record, to record, print to file): DISP_E_PARAMNOTFOUND
    // when a range ends before it starts; the page numbering not given comes from the page setup.
    void PrintOut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SAVE: library error 92 for a document never saved, 94 for one that may not be edited.
    void Save(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SAVEAS(file name, title, password, keyword, save type, text code set, read-only, link item
    // number, extract): the save type by name or code (absent: 0); a name without folder goes to
    // the current folder and takes the save type's extension.
    void SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CLOSE(save option?): its window closes (CloseThroughHost).
    void CloseDocument(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // RUN(name): its macro of that name runs.
    void Run(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // Closes the document's window with the save option (null: none given). DISP_E_BADINDEX when
    // it has no window, the close's library error when the host refused; afterwards the wrapper
    // is closed and the collection follows the windows. May release the last reference to this
    // wrapper: nothing of it is used after the call.
    void CloseThroughHost(const int32_t* option);

    // The host window showing the document; library error 0 when none does.
    plat::ComPtr<kelto::CDispatchPart> FindHostWindow() const;
    // The same with its 1-based number among the host's windows; null when none shows it.
    plat::ComPtr<kelto::CDispatchPart> FindHostWindowNumbered(int32_t& number) const;
    void ActivateWindow();

private:
    void ReadHostMember(const char16_t* name, kelto::CMacroValue& result);
    void ReadInformation(const char16_t* name, kelto::CMacroValue& result);

    CKeltoDocuments* owner_;
    plat::ComPtr<kelto::CDispatchPart> hostDocument_;
    plat::ComPtr<kelto::CDispatchPart> windows_;
    bool closed_ = false;
};

// The object a value holds (a reference followed); null for no object.
plat::ComPtr<kelto::CDispatchPart> HostObjectOf(const kelto::CMacroValue& value);
// The host application into `result` (the empty value without one).
void SetApplicationValue(kelto::CMacroValue& result);

}  // namespace klib
