#pragma once
// The windows of one open document as macros see them. None of its members is built yet: each
// raises the runtime's not-implemented error.

#include "common/dispatch/automation_object.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeltoWindows : public kelto::CAutomationObject<CKeltoWindows> {
    PLAT_DECLARE_DYNAMIC(CKeltoWindows)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from kelto_windows.members
};

}  // namespace klib
