#pragma once
// A document whose `PAGESETUP` and its `__FONT` are the object itself, with a `__SIZE`.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CPageFontFixture : public kelto::CAutomationObject<CPageFontFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    double size = 0.0;
    int puts = 0;
};

}  // namespace klib::test
