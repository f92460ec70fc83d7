#pragma once
// The owner-draw functions ("VL.OwnerDrawFunction", made by MacroEngine.CreateObject) that draw
// the numbering formats' samples in the host's dialogs. This host draws no samples: the object
// stands for the component being installed, which the numbering commands check before their
// format dialog, and offers no members.

#include "common/dispatch/automation_object.h"

namespace khost {

class COwnerDrawFunctionObject : public kelto::CAutomationObject<COwnerDrawFunctionObject> {
public:
    static const kelto::MemberTableDesc kMembers;
};

}  // namespace khost
