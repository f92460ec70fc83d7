#pragma once
// The member table that the lookup fuzzer searches.

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/member_table.h"

namespace kelto::fuzz {

extern const MemberTableDesc kLookupMembers;
void IgnoreCall(CMacroArgs& args, CMacroValue& result);

}  // namespace kelto::fuzz
