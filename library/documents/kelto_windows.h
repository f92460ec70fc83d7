#pragma once
// The windows of one open document as macros see them: always its one window. Windows whose
// document is gone, or that were closed, refuse every call with library error 0.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/documents/document_call_part.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeltoDocument;
class CKeltoWindow;

class CKeltoWindows : public kelto::CAutomationObject<CKeltoWindows, CDocumentCallPart<CKeltoWindows>> {
    PLAT_DECLARE_DYNAMIC(CKeltoWindows)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from kelto_windows.members
    static constexpr bool kTurnsOffBreakKey = false;

    explicit CKeltoWindows(CKeltoDocument& document) : document_(&document) {}
    ~CKeltoWindows() override;

    void CheckUsable() const;
    // Its document goes: these windows and their window refuse every later call.
    void Detach();

    // ITEM(n): the window for 1, else DISP_E_BADINDEX.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PARENT: the document's object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // COUNT: always 1.
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CURRENT: the window; put 1 activates the document, the window itself changes nothing,
    // anything else raises DISP_E_BADINDEX.
    void GetCurrent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCurrent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // _NEWENUM: an enumerator over the one window.
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ARRANGE(kind): the host's "Windows"."Arrange"(kind); RPC_E_UNEXPECTED without it.
    void Arrange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CLOSE(save option?): the document's window closes as the document's CLOSE does.
    void CloseWindows(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CKeltoWindow& Window();
    void SetWindowValue(kelto::CMacroValue& result);

    CKeltoDocument* document_;
    plat::ComPtr<kelto::CDispatchPart> window_;  // made on first use
};

}  // namespace klib
