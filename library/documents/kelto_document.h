#pragma once
// One open document as macros see it, wrapping the host's document object. None of its members is
// built yet: each raises the runtime's not-implemented error.

#include "common/dispatch/automation_object.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeltoDocument : public kelto::CAutomationObject<CKeltoDocument> {
    PLAT_DECLARE_DYNAMIC(CKeltoDocument)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from kelto_document.members
};

}  // namespace klib
