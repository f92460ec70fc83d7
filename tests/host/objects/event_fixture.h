#pragma once
// A host stand-in for the window and toolbox event tests: one object that is the windows (their
// count), the pane (its screen type), the window (whether it may unload), a toolbox button (its
// name and tag number) and a procedure library whose procedures record how they were called,
// with the host's "Exact".

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost::test {

class CEventFixture : public kelto::CAutomationObject<CEventFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetScreenType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCanUnLoad(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCanUnLoad(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTagNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the first two texts are equal.
    void Exact(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The recording procedures: each call noted as "NAME(arg, arg, ...)", objects as "object".
    void OnLoadDoc(kelto::CMacroArgs& args, kelto::CMacroValue& result) { Record("ONLOADDOC", args); }
    void OnQueryUnloadDoc(kelto::CMacroArgs& args, kelto::CMacroValue& result) { Record("ONQUERYUNLOADDOC", args); }
    void CommandSetRun(kelto::CMacroArgs& args, kelto::CMacroValue& result) { Record("COMMANDSETRUN", args); }
    void DisplayInformationCmbbx(kelto::CMacroArgs& args, kelto::CMacroValue& result) { Record("DISPLAYINFORMATION_CMBBX", args); }
    void EventFunctionIn(kelto::CMacroArgs& args, kelto::CMacroValue& result) { Record("EVENT_FUNCTIONIN", args); }
    void EventFunctionOut(kelto::CMacroArgs& args, kelto::CMacroValue& result) { Record("EVENT_FUNCTIONOUT", args); }
    void PlaySound(kelto::CMacroArgs& args, kelto::CMacroValue&) { Record("PLAYSOUND", args); }
    void RunSMac2(kelto::CMacroArgs& args, kelto::CMacroValue&) { Record("KELTO_RunSMac2", args); }

    int32_t windowCount = 1;
    int32_t screenType = 2;
    bool canUnLoad = true;
    std::u16string buttonName = u"Bold";
    int32_t tagNumber = 0;
    std::vector<std::string> calls;

private:
    void Record(const char* name, kelto::CMacroArgs& args);
};

}  // namespace khost::test
