#pragma once
// The macros of a host object (the toolbars', the dialogs'): what ReadFrom read from a stored
// object of the system project. This host runs none of them; it keeps only that they were read.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CStoredMacrosObject : public kelto::CAutomationObject<CStoredMacrosObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // ReadFrom(stored object): the macros read from it; a null object (no stored macros found)
    // leaves none read. Anything but an object raises the type-mismatch error.
    void ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLoaded(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    bool IsLoaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

}  // namespace khost
