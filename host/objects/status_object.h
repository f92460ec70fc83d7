#pragma once
// The host's status object ("KeltoStatus"): the key-assignment mode the host runs in, the
// guidance text it shows and the grayout queue: the command groups that are grayed out now.

#include <set>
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
    // (group): 1 while the group is grayed out, else 0.
    void GetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (group): grays the group out, or lets it be used again.
    void SetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ResetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t keyAssign_ = 1;
    std::u16string guidance_;
    std::set<int32_t> grayedOut_;
};

}  // namespace khost
