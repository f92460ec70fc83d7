#pragma once
// A stand-in for the host's system project and its repair library: "Projects" whose
// SystemCurrent is itself, LoadLibrary (which loads every library) and UnLoadLibrary noted, and
// the engine procedures INITREGISTRYDEFAULTDATA and REPAIRREGDATAS, which note their calls and
// write a default "Path1" into the profile's file history.

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost::test {

class CRepairFixture : public kelto::CAutomationObject<CRepairFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetSystemCurrent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void LoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void UnLoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // What ran, in order: "load NAME", "init", "repair PATH", "unload NAME".
    static std::vector<std::u16string>& Calls();
};

void InitRegistryDefaultData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RepairRegDataS(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost::test
