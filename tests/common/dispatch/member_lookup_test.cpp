// Finding members by name, DISPID and special index.
#include <gtest/gtest.h>

#include <string>

#include "common/dispatch/member_lookup.h"
#include "tests/common/dispatch/dispatch_fixtures.h"

namespace kelto::test {
namespace {

TEST(MemberLookupTest, NamesAreFoundInAnyLetterCase) {
    const MemberTableDesc& table = CKeyAssignFixture::kMembers;
    for (const char16_t* name : {u"MODE", u"mode", u"Mode", u"mOdE"}) {
        EXPECT_EQ(FindMemberDispid(table, name), 1) << std::u16string(name).size();
    }
    EXPECT_EQ(FindMemberDispid(table, u"extKeyCode"), 3);
    // The leading underscore is an ordinary part of the name, and the negative DISPID comes back
    // like any other.
    EXPECT_EQ(FindMemberDispid(CCollectionFixture::kMembers, u"_newenum"), -4);
}

TEST(MemberLookupTest, NamesThatAreNotMembersAreNotFound) {
    const MemberTableDesc& table = CKeyAssignFixture::kMembers;
    // Neither a prefix (MOD) nor an extension (MODES) of a real name may match, so length and
    // characters both count. The last case checks that a very long name simply ends in "not
    // found".
    const std::u16string cases[] = {
        u"",
        u"MOD",
        u"MODES",
        u"EBCDA",
        std::u16string(u"MODE\0", 5),  // a NUL inside is part of the name
        u"\uFF2D\uFF2F\uFF24\uFF25",   // full-width letters are other units
        u"\u014D\u014F\u0144\u0145",   // same low bytes as MODE, other units
        std::u16string(100000, u'A'),
    };
    for (const std::u16string& name : cases) EXPECT_EQ(FindMemberDispid(table, name), kDispidUnknown) << name.size();
}

TEST(MemberLookupTest, RecordsByDispidAndSpecialEntries) {
    const MemberTableDesc& table = CCollectionFixture::kMembers;
    EXPECT_EQ(FindMemberRecord(table, -4)->name->Text(), u"_NEWENUM");
    EXPECT_EQ(FindMemberRecord(table, 0)->name->Text(), u"ITEM");
    // -3 to -1 are empty records within the table's range of -4 to 6, while -5 and 7 lie just
    // outside it. The extreme values check the range test itself, since a plain INT32_MAX - (-4)
    // would overflow.
    for (int32_t dispid : {-5, -3, -2, -1, 7, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(FindMemberRecord(table, dispid), nullptr) << dispid;
    }
    EXPECT_EQ(GetSpecialMember(table, special_member::kDefault), 0);
    // Absence is reported as -1, because 0 is a real answer: the DISPID of ITEM.
    EXPECT_EQ(GetSpecialMember(table, 6), -1);
    EXPECT_EQ(GetSpecialMember(table, 7), -1);
    EXPECT_EQ(GetSpecialMember(table, UINT32_MAX), -1);
}

}  // namespace
}  // namespace kelto::test
