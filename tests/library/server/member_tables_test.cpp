// The library's fourteen member tables: first DISPID, records and named records, default,
// enumerator and current members, handler descriptors (2,450 together), and the argument counts
// of a few descriptors.
#include <gtest/gtest.h>

#include <string_view>

#include "common/dispatch/member_lookup.h"
#include "library/documents/kelto_document.h"
#include "library/documents/kelto_documents.h"
#include "library/documents/kelto_window.h"
#include "library/documents/kelto_windows.h"
#include "library/errors/err_msg_file.h"
#include "library/errors/error_message.h"
#include "library/keisen/keisen_table_name.h"
#include "library/keisen/keisen_table_names.h"
#include "library/keys/key_assign.h"
#include "library/keys/key_assigns.h"
#include "library/macrofolder/macro_folder.h"
#include "library/server/kelto_lib.h"
#include "library/shell/ext_convert.h"
#include "library/shell/shortcut.h"

namespace klib::test {
namespace {

// What GetSpecialMember is expected to give for a table without the special member in question.
constexpr int32_t kNone = kelto::kDispidUnknown;

// One expected row per table. The members are numbered from base upwards without gaps in the
// record array, so the last DISPID is base + records - 1.
struct TableShape {
    const char* owner;
    const kelto::MemberTableDesc* table;
    uint32_t data1;  // first word of the interface identifier
    int32_t base;
    uint32_t records;
    // Lower than records where the array holds empty places, as in the two collections that start
    // at -4.
    uint32_t named;
    int32_t defaultMember, enumerator, current;
    uint32_t handlers;
};

// Counts the records that carry a name; an empty place has a null name and adds nothing.
uint32_t NamedRecords(const kelto::MemberTableDesc& table) {
    uint32_t named = 0;
    for (uint32_t i = 0; i < table.recordCount; ++i) named += table.records[i].name ? 1 : 0;
    return named;
}

// A record adds one for its getter or method and one more for its put, so a readable and writable
// property counts twice. The 53 records of CKeisenTableName could give 106 at most and give 103.
uint32_t HandlerDescriptors(const kelto::MemberTableDesc& table) {
    uint32_t handlers = 0;
    for (uint32_t i = 0; i < table.recordCount; ++i) {
        handlers += (table.records[i].getOrMethod ? 1 : 0) + (table.records[i].put ? 1 : 0);
    }
    return handlers;
}

TEST(LibraryMemberTablesTest, HaveTheirIdentifierRangesRecordsAndHandlers) {
    // For CKeltoDocuments, base -4 and 12 records cover the DISPIDs -4 to 7. The places -3, -2 and
    // -1 are empty, which leaves 9 named. Its enumerator is -4, its default member 0 and its
    // current member 4. Adding or removing a member changes the counts here and possibly the total
    // checked at the end.
    const TableShape kTables[] = {
        {"CKeltoLib", &CKeltoLib::kMembers, 0x300FB0B2, 1, 1528, 1528, kNone, kNone, kNone, 1528},
        {"CErrorMessage", &CErrorMessage::kMembers, 0x300FB0C6, 1, 14, 14, kNone, kNone, kNone, 15},
        {"CErrMsgFile", &CErrMsgFile::kMembers, 0x300FB0C4, 1, 3, 3, kNone, kNone, kNone, 4},
        {"CVlExtCnv", &CVlExtCnv::kMembers, 0x300FB0B6, 1, 3, 3, kNone, kNone, kNone, 5},
        {"CVlShrct", &CVlShrct::kMembers, 0x300FB0B4, 1, 7, 7, kNone, kNone, kNone, 7},
        {"CKeisenTableName", &CKeisenTableName::kMembers, 0x300FB0BE, 1, 53, 53, kNone, kNone, kNone, 103},
        {"CKeisenTableNames", &CKeisenTableNames::kMembers, 0x300FB0BC, 1, 9, 9, 6, 9, kNone, 10},
        {"CKeyAssigns", &CKeyAssigns::kMembers, 0x300FB0C0, 1, 13, 13, 7, 9, kNone, 16},
        {"CKeyAssign", &CKeyAssign::kMembers, 0x300FB0C2, 1, 8, 8, kNone, kNone, kNone, 9},
        {"CKeltoMacroFolder", &CKeltoMacroFolder::kMembers, 0x300FB0CE, 1, 704, 704, kNone, kNone, kNone, 704},
        {"CKeltoDocument", &CKeltoDocument::kMembers, 0x300FB0CA, 0, 15, 15, kNone, kNone, kNone, 15},
        {"CKeltoDocuments", &CKeltoDocuments::kMembers, 0x300FB0C8, -4, 12, 9, 0, -4, 4, 10},
        {"CKeltoWindow", &CKeltoWindow::kMembers, 0x300FB0D0, 1, 9, 9, kNone, kNone, kNone, 15},
        {"CKeltoWindows", &CKeltoWindows::kMembers, 0x300FB0CC, -4, 11, 8, 0, -4, 4, 9},
    };
    uint32_t total = 0;
    for (const TableShape& shape : kTables) {
        // Puts the owner's name into any failure message, since the checks below are the same
        // lines for all the tables.
        SCOPED_TRACE(shape.owner);
        const kelto::MemberTableDesc& table = *shape.table;
        EXPECT_EQ(table.iid->data1, shape.data1);
        EXPECT_EQ(table.base, shape.base);
        EXPECT_EQ(table.recordCount, shape.records);
        EXPECT_EQ(NamedRecords(table), shape.named);
        // The name index holds one entry per named record, so empty places must not be counted in
        // it.
        EXPECT_EQ(table.indexCount, shape.named);
        EXPECT_EQ(kelto::GetSpecialMember(table, kelto::special_member::kDefault), shape.defaultMember);
        EXPECT_EQ(kelto::GetSpecialMember(table, kelto::special_member::kNewEnum), shape.enumerator);
        EXPECT_EQ(kelto::GetSpecialMember(table, kelto::special_member::kCurrent), shape.current);
        EXPECT_EQ(HandlerDescriptors(table), shape.handlers);
        // Summed from the tables, not from the expected column, so the final total is a second
        // check that does not lean on the rows' own numbers.
        total += HandlerDescriptors(table);
    }
    EXPECT_EQ(total, 2450u);
}

TEST(LibraryMemberTablesTest, NamesTheMembersAtTheirIdentifiers) {
    struct Named {
        const kelto::MemberTableDesc* table;
        int32_t dispid;
        std::u16string_view name;
    };
    // Several rows are the last member of their table, where a missing or extra record would shift
    // the number: CLOSE in CKeltoWindows is -4 + 11 - 1 = 6. Names are given in capitals, the form
    // this lookup is tested with.
    const Named kNamed[] = {
        {&CErrorMessage::kMembers, 14, u"GETBUTTONID"},
        {&CKeisenTableName::kMembers, 53, u"DELETE"},
        {&CKeisenTableName::kMembers, 47, u"NOWACTIVE"},
        {&CKeyAssigns::kMembers, 13, u"DELETEALL"},
        {&CKeltoMacroFolder::kMembers, 3, u"CANCELMODE"},
        {&CKeltoMacroFolder::kMembers, 704, u"GETBOOKMARKLIST"},
        {&CKeltoDocument::kMembers, 0, u"NAME"},
        {&CKeltoDocuments::kMembers, -4, u"_NEWENUM"},
        {&CKeltoWindows::kMembers, 6, u"CLOSE"},
    };
    for (const Named& named : kNamed) {
        // The name is narrowed character by character for the failure message only, which works
        // because the names are plain ASCII.
        EXPECT_EQ(kelto::FindMemberDispid(*named.table, named.name), named.dispid) << std::string(named.name.begin(), named.name.end());
    }
    // The collections' records between _NEWENUM and ITEM are empty: no member answers them.
    for (const kelto::MemberTableDesc* table : {&CKeltoDocuments::kMembers, &CKeltoWindows::kMembers}) {
        for (int32_t dispid = -3; dispid <= -1; ++dispid) {
            // A DISPID becomes an array position by subtracting the base: with base -4, the
            // DISPIDs -3 to -1 are the positions 1 to 3.
            const kelto::MemberRecord& record = table->records[dispid - table->base];
            EXPECT_EQ(record.name, nullptr);
            EXPECT_EQ(record.getOrMethod, nullptr);
            // The lookup must give null for an empty place, not the address of the empty record,
            // so that a caller does not take it for a member.
            EXPECT_EQ(kelto::FindMemberRecord(*table, dispid), nullptr);
        }
    }
}

TEST(LibraryMemberTablesTest, DescriptorsCarryTheArgumentCounts) {
    struct Arguments {
        const kelto::MemberTableDesc* table;
        std::u16string_view name;
        // The arguments a call must give, and the most it can give. PRINTOUT with 0 and 12 can be
        // called with none at all, whereas GETPATH with 2 and 2 needs both.
        uint16_t required, total;
    };
    const Arguments kArguments[] = {
        {&CVlShrct::kMembers, u"GETPATH", 2, 2},
        {&CVlExtCnv::kMembers, u"CONVERTFILETOKELTOFILE", 2, 2},
        {&CErrorMessage::kMembers, u"GETBUTTONID", 1, 2},
        {&CKeltoDocument::kMembers, u"PRINTOUT", 0, 12},
        {&CKeltoDocument::kMembers, u"SAVEAS", 1, 9},
        {&CKeltoDocuments::kMembers, u"OPEN", 1, 8},
        {&CKeyAssigns::kMembers, u"ADD", 3, 3},
        {&CKeltoMacroFolder::kMembers, u"SCREENITEM", 0, 54},
        {&CKeltoMacroFolder::kMembers, u"PARAGRAPHATTRIBUTE", 0, 21},
    };
    for (const Arguments& expected : kArguments) {
        SCOPED_TRACE(std::string(expected.name.begin(), expected.name.end()));
        // Goes from name to DISPID and from DISPID to record, the two steps needed to reach a
        // descriptor from a name.
        const kelto::MemberRecord* record =
            kelto::FindMemberRecord(*expected.table, kelto::FindMemberDispid(*expected.table, expected.name));
        // These two are ASSERTs because the pointers are followed just below. A failure ends the
        // whole test, so later rows then go unchecked.
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->getOrMethod, nullptr);
        EXPECT_EQ(record->getOrMethod->args->required, expected.required);
        EXPECT_EQ(record->getOrMethod->args->total, expected.total);
    }
}

}  // namespace
}  // namespace klib::test
