#pragma once
// An error of the macro engine: made by MacroEngine.CreateErrorObject, its Message is set, then
// Raise raises it as a failure (E_FAIL) with that message, the way a macro raises its own error;
// or MacroEngine.LastError, the engine's last error with its Name and Code (0 and empty when
// there was none).

#include <cstdint>
#include <string>
#include <utility>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CEngineErrorObject : public kelto::CAutomationObject<CEngineErrorObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CEngineErrorObject() = default;
    CEngineErrorObject(std::u16string name, int32_t code, std::u16string message)
        : message_(std::move(message)), name_(std::move(name)), code_(code) {}

    void GetMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Raise(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string message_;
    std::u16string name_;
    int32_t code_ = 0;
};

}  // namespace khost
