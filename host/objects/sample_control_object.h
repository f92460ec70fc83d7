#pragma once
// The attribute sample control ("VL.TxtAtrSampleCtrl.1") that a status-bar gadget may embed: it
// draws a line style or a pattern in a colour. The stand-in keeps what is set.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

inline constexpr const char16_t* kSampleControlProgId = u"VL.TxtAtrSampleCtrl.1";

class CSampleControlObject : public kelto::CAutomationObject<CSampleControlObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetDisplayType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPatternType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPatternType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t displayType_ = 0;
    int32_t lineStyle_ = 0;
    int32_t patternType_ = 0;
    int32_t color_ = 0;
};

}  // namespace khost
