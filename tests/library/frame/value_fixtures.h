#pragma once
// Two small automation objects for the value tests: one whose default member gives a number,
// one without a default member.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CNumberWithDefault : public kelto::CAutomationObject<CNumberWithDefault> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetValue(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(7); }
};

class CWithoutDefault : public kelto::CAutomationObject<CWithoutDefault> {
public:
    static const kelto::MemberTableDesc kMembers;
    void GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(1); }
};

}  // namespace klib::test
