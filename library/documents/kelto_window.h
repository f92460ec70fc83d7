#pragma once
// The window of one open document as macros see it: its caption is the host window's. A window
// whose document is gone refuses every call with library error 0. LEFT, TOP, WIDTH, HEIGHT,
// WINDOWSTATE and CLOSE are not built yet and raise the runtime's not-implemented error.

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
    // Its document goes: every later call is refused.
    void Detach() { document_ = nullptr; }

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PARENT: the document's object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CAPTION: the host window's "Caption".
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CKeltoDocument* document_;
};

}  // namespace klib
