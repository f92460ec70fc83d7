#pragma once
// Finding members in a member table: a name in any letter case by its hash and a binary
// search over the sorted name index, a DISPID by one subtraction, a special member by index.

#include <cstdint>
#include <string_view>

#include "common/member_table.h"

namespace kelto {

// The DISPID of `name`, ignoring the case of ASCII letters; kDispidUnknown when the table has
// no such name. Any text is accepted: a name that is not in the index is simply not found.
int32_t FindMemberDispid(const MemberTableDesc& table, std::u16string_view name);

// The record of a member; null for a DISPID outside the table or without a member.
const MemberRecord* FindMemberRecord(const MemberTableDesc& table, int32_t dispid);

// Entry `index` of the special-member array; kDispidUnknown past its end.
int32_t GetSpecialMember(const MemberTableDesc& table, uint32_t index);

}  // namespace kelto
