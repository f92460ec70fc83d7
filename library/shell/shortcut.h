#pragma once
// The shortcut object ("VL.ShortBCut.1"): reads the fields of a shell shortcut file and finds the
// user's Send To folder. ERRORCODE holds the result of the last reading (0 at first); the
// readings themselves are not built yet and raise the runtime's not-implemented error.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CVlShrct : public kelto::CAutomationObject<CVlShrct> {
    PLAT_DECLARE_DYNCREATE(CVlShrct)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from shortcut.members

    CVlShrct();
    ~CVlShrct() override;

    void GetErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t errorCode_ = 0;
};

}  // namespace klib
