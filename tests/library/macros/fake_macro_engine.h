#pragma once
// A macro engine for the system-macro tests: CreateObject("VL.Macros.1") makes a collection of
// one macro "Known" (an object of its own), with a file name already loaded; any other name
// answers empty. Loads are counted.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CFakeMacroEngine : public kelto::CAutomationObject<CFakeMacroEngine> {
public:
    static const kelto::MemberTableDesc kMembers;
    void CreateObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

class CFakeMacroCollection : public kelto::CAutomationObject<CFakeMacroCollection> {
public:
    static const kelto::MemberTableDesc kMembers;
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFullName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Load(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    static int loads;
};

}  // namespace klib::test
