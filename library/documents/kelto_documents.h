#pragma once
// The open documents as macros see them, in the order of the host's windows. None of its members is
// built yet: each raises the runtime's not-implemented error.

#include "common/dispatch/automation_object.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeltoDocuments : public kelto::CAutomationObject<CKeltoDocuments> {
    PLAT_DECLARE_DYNAMIC(CKeltoDocuments)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from kelto_documents.members
};

}  // namespace klib
