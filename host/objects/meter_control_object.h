#pragma once
// The progress meter control ("VL.MeterCtrl.1") that the status bar's "Progress" gadget embeds
// while a long task runs. The stand-in keeps what is set.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

inline constexpr const char16_t* kMeterControlProgId = u"VL.MeterCtrl.1";

class CMeterControlObject : public kelto::CAutomationObject<CMeterControlObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetAppearance(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAppearance(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBorderStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBorderStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDrawPercentage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDrawPercentage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t appearance_ = 0;
    int32_t borderStyle_ = 0;
    bool drawPercentage_ = true;
    int32_t value_ = 0;
};

}  // namespace khost
