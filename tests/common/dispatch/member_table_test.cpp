// The generated table format: hashes, the order of the name index, records, handler
// descriptors, argument lists, spec words and signatures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/member_lookup.h"
#include "common/member_table.h"
#include "tests/common/dispatch/dispatch_fixtures.h"

namespace kelto::test {
namespace {

struct HashCase {
    const char16_t* name;
    uint32_t hash;
};

// Characters go in turn to four byte lanes, lowest first, and the length is added at the bottom.
// MODE gives 4D+4=51, 4F, 44 and 45, hence 45444F51. In COUNT the fifth letter returns to the
// first lane: 43+54+5=9C, hence 4E554F9C.
TEST(MemberNameHashTest, LaneSumsPlusLength) {
    const HashCase cases[] = {
        {u"COUNT", 0x4E554F9C},   {u"PARENT", 0x455295A4}, {u"FILENAME", 0x8A998A9C},
        {u"MODE", 0x45444F51},    {u"APPLICATION", 0xA0DFE2DE}, {u"", 0},
        {u"count", 0x4E554F9C},   // the hash is that of the upper-case form
    };
    for (const HashCase& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(MemberNameHash(c.name)), c.hash) << std::u16string(c.name).size();
    }
    // The hash is signed: a top lane of 80 or more, here 45+45=8A, makes it negative.
    EXPECT_LT(MemberNameHash(u"FILENAME"), 0);
}

TEST(MemberTableTest, KeyAssignIndexFollowsSignedHashOrder) {
    const MemberTableDesc& table = CKeyAssignFixture::kMembers;
    struct Expected {
        const char16_t* name;
        uint32_t hash;
        int32_t dispid;
    };
    // Listed in index order, not by DISPID. EXTKEYCODE comes first because 9A97F6D8 is negative as
    // a signed number; in unsigned order it would be last.
    const Expected expected[] = {
        {u"EXTKEYCODE", 0x9A97F6D8, 3}, {u"KEYCODE", 0x439E89A1, 2}, {u"KIND", 0x444E494F, 6},
        {u"MODE", 0x45444F51, 1},       {u"DELETE", 0x454C8A9E, 8},  {u"NAME", 0x454D4152, 4},
        {u"SCRIPT", 0x495297A9, 5},     {u"CAPTION", 0x549E9093, 7},
    };
    // Fatal on a mismatch, because the loop below reads as many index entries as are expected
    // here.
    ASSERT_EQ(table.indexCount, std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const MemberIndexEntry& entry = table.index[i];
        EXPECT_EQ(entry.name->Text(), expected[i].name) << i;
        EXPECT_EQ(static_cast<uint32_t>(entry.name->hash), expected[i].hash) << i;
        EXPECT_EQ(entry.dispid, expected[i].dispid) << i;
        // Every index entry shares its name entry with the record of its DISPID.
        EXPECT_EQ(FindMemberRecord(table, entry.dispid)->name, entry.name) << i;
    }
}

TEST(MemberTableTest, NameEntryIsACountedBufferPaddedToEightBytes) {
    const MemberName& name = *CKeyAssignFixture::kMembers.index[0].name;  // EXTKEYCODE
    // The count includes the closing NUL, so ten letters give 11, while Length leaves it out.
    EXPECT_EQ(name.count, 11u);
    EXPECT_EQ(name.Buffer()->Length(), 10u);
    EXPECT_EQ(name.Buffer()->Chars()[10], u'\0');
    EXPECT_EQ(sizeof(MemberNameData<11>) % 8, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&name) % 8, 0u);
}

TEST(MemberTableTest, DescriptorRecordsAndSpecialsOfBaseOneTable) {
    const MemberTableDesc& table = CKeyAssignFixture::kMembers;
    EXPECT_EQ(*table.iid, *plat::GUID::Parse("{300FB0C2-FA01-11D1-80FE-00A0241E33CA}"));
    EXPECT_EQ(table.base, 1);
    EXPECT_EQ(table.recordCount, 8u);
    EXPECT_EQ(table.specialCount, 7u);
    // -1 marks a special member that the object does not have, and this one has none.
    for (uint32_t i = 0; i < table.specialCount; ++i) EXPECT_EQ(table.specials[i], -1) << i;

    // A record's position is its DISPID minus the base: with base 1, records[0] is DISPID 1 and
    // records[7] is DISPID 8.
    const MemberRecord& mode = table.records[0];
    EXPECT_EQ(mode.kind, member_kind::kProperty);
    EXPECT_EQ(mode.reserved, 0u);
    ASSERT_NE(mode.getOrMethod, nullptr);
    ASSERT_NE(mode.put, nullptr);
    const MemberRecord& remove = table.records[7];
    EXPECT_EQ(remove.name->Text(), u"DELETE");
    EXPECT_EQ(remove.kind, member_kind::kMethod);
    // A method has no put handler, so this pointer must be tested before it is used.
    EXPECT_EQ(remove.put, nullptr);
}

// Copies a signature up to and including its closing 0. The first byte is taken outside the loop
// because a member without a result starts with 0, which would otherwise end the copy at once:
// RESET is 0, 0 and the LABEL put is 0, 5, 14, 0.
std::vector<uint8_t> SignatureBytes(const MemberHandlerDesc& descriptor) {
    std::vector<uint8_t> bytes;
    const uint8_t* at = descriptor.signature;
    bytes.push_back(*at++);  // the result type, which may be 0
    do bytes.push_back(*at); while (*at++ != 0);
    return bytes;
}

// Follows a list of pointers that ends with a null pointer, so a handler without spec words, such
// as ITEM, gives an empty vector.
std::vector<MemberSpecWord> SpecWords(const MemberHandlerDesc& descriptor) {
    std::vector<MemberSpecWord> words;
    for (const MemberSpecWord* const* spec = descriptor.args->SpecWords(); *spec; ++spec) words.push_back(**spec);
    return words;
}

TEST(MemberTableTest, HandlerDescriptorsCarryCountsArgumentListsAndSignatures) {
    const MemberTableDesc& table = CCollectionFixture::kMembers;
    struct Expected {
        int32_t dispid;
        bool put;
        uint32_t callerCount;
        uint16_t required;
        uint16_t total;
        std::vector<MemberSpecWord> specs;
        std::vector<uint8_t> signature;
    };
    // In these rows the upper half of a spec word equals the parameter's position and its second
    // byte the type number in the signature: 00010421 belongs to parameter 1 of ADD, with type 4.
    // For the LABEL put, callerCount is 0 while required is 1, as the new value is counted only in
    // the latter.
    const Expected expected[] = {
        // ADD: object(string, short?)
        {2, false, 1, 1, 2, {0x00000E11, 0x00010421}, {16, 14, 4, 0}},
        // LABEL get: string(long?)
        {3, false, 0, 0, 1, {0x00000521}, {14, 5, 0}},
        // LABEL put: (long?, string): the new value counts as required and has an optional mode
        {3, true, 0, 1, 2, {0x00000521, 0x00010E21}, {0, 5, 14, 0}},
        // TOTAL: double(double, long, bool?, object*?): no spec word for the unconverted object
        {5, false, 2, 2, 4, {0x00000711, 0x00010511, 0x00020221}, {7, 7, 5, 2, 16, 0}},
        // ITEM: object(any?): a value of any type never has a spec word
        {0, false, 0, 0, 1, {}, {16, 25, 0}},
        // RESET: no result, no parameters
        {6, false, 0, 0, 0, {}, {0, 0}},
    };
    for (const Expected& e : expected) {
        const MemberRecord* record = FindMemberRecord(table, e.dispid);
        // Fatal for this test, because the record is dereferenced on the next line.
        ASSERT_NE(record, nullptr) << e.dispid;
        const MemberHandlerDesc& descriptor = e.put ? *record->put : *record->getOrMethod;
        EXPECT_EQ(*descriptor.callerCount, e.callerCount) << e.dispid;
        EXPECT_EQ(descriptor.args->required, e.required) << e.dispid;
        EXPECT_EQ(descriptor.args->total, e.total) << e.dispid;
        EXPECT_EQ(SpecWords(descriptor), e.specs) << e.dispid;
        EXPECT_EQ(SignatureBytes(descriptor), e.signature) << e.dispid;
    }
}

TEST(MemberTableTest, BaseMinusFourTableHasEmptyRecordsAndAnIndexOnlyName) {
    const MemberTableDesc& table = CCollectionFixture::kMembers;
    EXPECT_EQ(table.base, -4);
    EXPECT_EQ(table.recordCount, 11u);  // -4 .. 6
    EXPECT_EQ(table.records[0].name->Text(), u"_NEWENUM");
    // The gap between _NEWENUM and ITEM is filled with blank records, so that DISPID minus base
    // stays a valid position: -3 is at 1 and -1 at 3. Code that walks the records must expect a
    // null name.
    for (int32_t dispid = -3; dispid <= -1; ++dispid) {
        const MemberRecord& record = table.records[dispid - table.base];
        EXPECT_EQ(record.name, nullptr) << dispid;
        EXPECT_EQ(record.getOrMethod, nullptr) << dispid;
    }
    EXPECT_EQ(table.indexCount, 9u);  // eight members and BORDERSTYLE
    // A name can have a DISPID but no record. Finding it by name therefore does not mean that it
    // can be called, and a record lookup must be checked for null.
    EXPECT_EQ(FindMemberDispid(table, u"BORDERSTYLE"), -504);
    EXPECT_EQ(FindMemberRecord(table, -504), nullptr);
    EXPECT_EQ(table.specials[special_member::kCurrent], 4);
    EXPECT_EQ(table.specials[special_member::kDefault], 0);
    EXPECT_EQ(table.specials[special_member::kNewEnum], -4);
}

}  // namespace
}  // namespace kelto::test
