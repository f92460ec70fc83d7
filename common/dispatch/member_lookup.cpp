/*
 * Resolves names, DISPIDs and special entries against a member table, answering kDispidUnknown or
 * null for a miss instead of raising.
 */
#include "common/dispatch/member_lookup.h"

#include <algorithm>

namespace kelto {

int32_t FindMemberDispid(const MemberTableDesc& table, std::u16string_view name) {
    const int32_t hash = MemberNameHash(name);
    const MemberIndexEntry* first = table.index;
    const MemberIndexEntry* last = table.index + table.indexCount;
    // The index must be sorted by ascending signed hash, and the hash must not depend on letter
    // case, or existing names are missed.
    const MemberIndexEntry* entry = std::lower_bound(
        first, last, hash, [](const MemberIndexEntry& e, int32_t wanted) { return e.name->hash < wanted; });
    // Different names can share a hash, so the whole run of equal hashes is walked and the text
    // decides.
    for (; entry != last && entry->name->hash == hash; ++entry) {
        if (plat::EqualsNoCaseAscii(entry->name->Text(), name)) return entry->dispid;
    }
    return kDispidUnknown;
}

const MemberRecord* FindMemberRecord(const MemberTableDesc& table, int32_t dispid) {
    // Subtracting in 64 bits cannot overflow. With base 100 and 5 records, DISPID 102 gives place
    // 2, while 99 gives -1 and is refused.
    const int64_t at = int64_t{dispid} - table.base;
    if (at < 0 || at >= table.recordCount) return nullptr;
    const MemberRecord& record = table.records[at];
    // A record without a name is a gap in the numbering.
    return record.name ? &record : nullptr;
}

int32_t GetSpecialMember(const MemberTableDesc& table, uint32_t index) {
    return index < table.specialCount ? table.specials[index] : kDispidUnknown;
}

}  // namespace kelto
