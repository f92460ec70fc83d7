#pragma once
// The host's "Keys" as the function-key row reads it: Item("~{F10}") is an assignment whose
// Caption is the key's name without its braces ("~F10").

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CCaptionKeysFixture : public kelto::CAutomationObject<CCaptionKeysFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string caption_;
};

}  // namespace klib::test
