#pragma once
// One key assignment of a key-assignment table. None of its members is built yet: each raises the
// runtime's not-implemented error.

#include "common/dispatch/automation_object.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeyAssign : public kelto::CAutomationObject<CKeyAssign> {
    PLAT_DECLARE_DYNAMIC(CKeyAssign)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from key_assign.members
};

}  // namespace klib
