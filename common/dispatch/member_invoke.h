#pragma once
// The member call over a member table: choose the handler descriptor by the call flags, check
// the argument count against its argument list, convert the typed arguments in place as the
// spec words prescribe, and run the handler on the outer object.

#include <cstdint>

#include "common/member_table.h"

namespace plat {
class CCmdTarget;
}

namespace kelto {

// Calls member `dispid`; DISPID 0 without a record of its own is the default member. Raises
// CMacroException for a missing member or accessor, a wrong argument count and arguments that
// cannot be converted (the current-argument position names the argument).
void InvokeMember(plat::CCmdTarget& outer, const MemberTableDesc& table, int32_t dispid, uint32_t flags,
                  CMacroArgs& args, CMacroValue& result);

}  // namespace kelto
