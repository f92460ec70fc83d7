#pragma once
// A dialog's list that keeps each text added at its tail.

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

class CStyleListFixture : public kelto::CAutomationObject<CStyleListFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void AddTail(kelto::CMacroArgs& args, kelto::CMacroValue&) { items.push_back(TextOf(*args.GetItem(0))); }

    std::vector<std::u16string> items;
};

}  // namespace klib::test
