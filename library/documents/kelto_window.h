#pragma once
// The window of one open document as macros see it. None of its members is built yet: each raises
// the runtime's not-implemented error.

#include "common/dispatch/automation_object.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeltoWindow : public kelto::CAutomationObject<CKeltoWindow> {
    PLAT_DECLARE_DYNAMIC(CKeltoWindow)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from kelto_window.members
};

}  // namespace klib
