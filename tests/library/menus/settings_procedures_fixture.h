#pragma once
// The library's settings procedures, registered as a procedure library for the code that reaches
// them by name.

#include "common/dispatch/automation_object.h"
#include "library/startup/settings_procedures.h"

namespace klib::test {

class CSettingsProceduresFixture : public kelto::CAutomationObject<CSettingsProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};

}  // namespace klib::test
