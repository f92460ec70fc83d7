#pragma once
// An error of the macro engine made by MacroEngine.CreateErrorObject: its Message is set, then
// Raise raises it as a failure (E_FAIL) with that message, the way a macro raises its own error.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CEngineErrorObject : public kelto::CAutomationObject<CEngineErrorObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Raise(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string message_;
};

}  // namespace khost
