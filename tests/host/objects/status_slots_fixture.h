#pragma once
// A stand-in status bar for the control's status events: one object that is the bar, its
// controls, each slot and the meter inside a slot, writing every call to a log ("Item Progress",
// "InsertAfter VL.MeterCtrl.1 Progress   -1 11 107 16 Guidance2", "Value 40" ...). `Item` of a
// name in `missing` raises the invalid-call error, as a host does for a slot it has not.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost::test {

class CStatusSlotsFixture : public kelto::CAutomationObject<CStatusSlotsFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertAfter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTop(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(10); }
    void GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(18); }
    // Every other member: the call logged under its name.
    void Logged(const char* name, kelto::CMacroArgs& args);
#define KHOST_TEST_LOGGED(Name) \
    void Log##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) { Logged(#Name, args); }
    KHOST_TEST_LOGGED(Remove)
    KHOST_TEST_LOGGED(Refresh)
    KHOST_TEST_LOGGED(Visible)
    KHOST_TEST_LOGGED(BorderStyle)
    KHOST_TEST_LOGGED(Link)
    KHOST_TEST_LOGGED(LinkSpace)
    KHOST_TEST_LOGGED(VariableSize)
    KHOST_TEST_LOGGED(Appearance)
    KHOST_TEST_LOGGED(DrawPercentage)
    KHOST_TEST_LOGGED(Value)
    KHOST_TEST_LOGGED(Caption)
#undef KHOST_TEST_LOGGED

    std::vector<std::string> log;
    std::set<std::u16string> missing;
};

}  // namespace khost::test
