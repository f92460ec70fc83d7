#pragma once
// The host's status object ("KeltoStatus"): the key-assignment mode the host runs in and the
// guidance text it shows.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CStatusObject : public kelto::CAutomationObject<CStatusObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Sets the key-assignment mode and answers the previous one.
    void SetKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetGuidance(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutGuidance(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t keyAssign_ = 1;
    std::u16string guidance_;
};

}  // namespace khost
