// Looks arbitrary UTF-16 text (the input as little-endian units) up in a member table and
// checks the answer against a plain scan of the index.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/dispatch/member_lookup.h"
#include "fuzz/common/member_lookup_table.h"
#include "platform/util/ascii_case.h"
#include "platform/util/byte_order.h"

namespace kelto::fuzz {

void IgnoreCall(CMacroArgs&, CMacroValue&) {}

int32_t ScanIndex(std::u16string_view name) {
    for (uint32_t i = 0; i < kLookupMembers.indexCount; ++i) {
        const MemberIndexEntry& entry = kLookupMembers.index[i];
        if (plat::EqualsNoCaseAscii(entry.name->Text(), name)) return entry.dispid;
    }
    return kDispidUnknown;
}

}  // namespace kelto::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string name(size / 2, u'\0');
    plat::LoadInts<plat::ByteOrder::kLittle>(data, std::span<char16_t>(name.data(), name.size()));
    const int32_t dispid = kelto::FindMemberDispid(kelto::fuzz::kLookupMembers, name);
    if (dispid != kelto::fuzz::ScanIndex(name)) std::abort();
    if (dispid != kelto::kDispidUnknown && dispid != -504 &&
        !plat::EqualsNoCaseAscii(kelto::FindMemberRecord(kelto::fuzz::kLookupMembers, dispid)->name->Text(),
                                 std::u16string_view(name))) {
        std::abort();
    }
    return 0;
}
