#pragma once
// A ruled-line table style list ("KeltoB.KeisenTableList.1"): the styles of one style file. None of
// its members is built yet: each raises the runtime's not-implemented error.

#include "common/dispatch/automation_object.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeisenTableNames : public kelto::CAutomationObject<CKeisenTableNames> {
    PLAT_DECLARE_DYNAMIC(CKeisenTableNames)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from keisen_table_names.members
};

}  // namespace klib
