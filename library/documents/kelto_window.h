#pragma once
// The window of one open document as macros see it: its caption, place, size and state are the
// host window's (RPC_E_UNEXPECTED while no host window shows the document). A window whose
// document is gone, or that was closed, refuses every call with
// library error 0.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/documents/document_call_part.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeltoDocument;

class CKeltoWindow : public kelto::CAutomationObject<CKeltoWindow, CDocumentCallPart<CKeltoWindow>> {
    PLAT_DECLARE_DYNAMIC(CKeltoWindow)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from kelto_window.members
    static constexpr bool kTurnsOffBreakKey = false;

    explicit CKeltoWindow(CKeltoDocument& document) : document_(&document) {}

    void CheckUsable() const;
    // Its document goes, or it was closed: every later call is refused.
    void Detach() { document_ = nullptr; }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PARENT: the document's object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CAPTION: the host window's "Caption".
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // LEFT, TOP, WIDTH, HEIGHT, WINDOWSTATE: the host window's "Left", "Top", "Width", "Height",
    // "WindowState"; RPC_E_UNEXPECTED when it does not answer them.
    void GetLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWindowState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWindowState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CLOSE(save option?): the document's window closes as the document's CLOSE does.
    void CloseWindow(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The host window of the document; RPC_E_UNEXPECTED when none shows it.
    plat::ComPtr<kelto::CDispatchPart> HostWindow() const;
    void ReadHostWindow(const char16_t* name, kelto::CMacroValue& result);
    void WriteHostWindow(const char16_t* name, kelto::CMacroArgs& args);

    CKeltoDocument* document_;
};

}  // namespace klib
