#pragma once
// The host's key table ("Keys"): the key mode in force (1 plain editing, 531 while a range is
// chosen, 540 while a command waits for its range ...). This host loads no key table file: a
// mode only selects which assignments would run.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CKeysObject : public kelto::CAutomationObject<CKeysObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t mode_ = 1;
};

}  // namespace khost
