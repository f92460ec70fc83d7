#pragma once
// One ruled-line table style of a style list. None of its members is built yet: each raises the
// runtime's not-implemented error.

#include "common/dispatch/automation_object.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeisenTableName : public kelto::CAutomationObject<CKeisenTableName> {
    PLAT_DECLARE_DYNAMIC(CKeisenTableName)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from keisen_table_name.members
};

}  // namespace klib
