#pragma once
// The host's standard procedures ("Stdlib") that the library asks of it: GetCurrentDirectory.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CStdlibObject : public kelto::CAutomationObject<CStdlibObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // GetCurrentDirectory(drive?): the process's current folder, for every drive (the host has
    // one file system); the empty text when it cannot be read.
    void GetCurrentDirectory(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace khost
