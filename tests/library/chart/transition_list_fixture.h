#pragma once
// A collection whose only member is its enumerator (_NEWENUM) over `items`, in order.

#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CTransitionListFixture : public kelto::CAutomationObject<CTransitionListFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::vector<plat::ComPtr<kelto::CDispatchPart>> items;
};

}  // namespace klib::test
