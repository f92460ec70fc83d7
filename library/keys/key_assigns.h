#pragma once
// A key-assignment table ("VL.KeyBTable.1"): the assignments of the key modes. None of its members
// is built yet: each raises the runtime's not-implemented error.

#include "common/dispatch/automation_object.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeyAssigns : public kelto::CAutomationObject<CKeyAssigns> {
    PLAT_DECLARE_DYNAMIC(CKeyAssigns)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from key_assigns.members
};

}  // namespace klib
