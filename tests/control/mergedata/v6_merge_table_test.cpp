// The merge table stream of a version-6 document read field by field: the definition found
// among other entries, the field count capped at 999, the separator, names cut to 17 bytes, and
// damaged streams that end the read instead of running past the stream.

#include "control/mergedata/v6_merge_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/records/record_streams.h"
#include "platform/storage/memory_storage.h"
#include "tests/support/merge_table_document.h"

namespace vlk {
namespace {

class V6MergeTableTest : public ::testing::Test {
protected:
    plat::IStream* Table(const std::vector<uint8_t>& bytes) {
        if (storage_.Get() == nullptr) EXPECT_EQ(plat::CreateMemoryStorage(storage_.Out()), plat::S_OK);
        const RecordStreamId id = RecordStreamId::OfKind(kMergeTableStreamKind);
        stream_ = nullptr;
        EXPECT_EQ(WriteRecordBytes(CreateRecordStream(storage_.Get(), id).Get(), bytes), 1);
        stream_ = OpenRecordStream(storage_.Get(), id);
        return stream_.Get();
    }

    plat::ComPtr<plat::IStorage> storage_;
    plat::ComPtr<plat::IStream> stream_;
};

TEST_F(V6MergeTableTest, TheFieldCountIsCappedAt999) {
    const struct {
        uint16_t stored;
        uint16_t read;
    } cases[] = {{3, 3}, {999, 999}, {1000, 999}, {1200, 999}, {0xFFFE, 999}, {0, 0}};
    for (const auto& c : cases) {
        plat::IStream* table = Table(test_support::MergeTableStreamBytes({{"A"}, c.stored}));
        EXPECT_EQ(GetTableFieldCount(table), c.read) << c.stored;
    }
}

TEST_F(V6MergeTableTest, TheDefinitionIsFoundBehindOtherEntriesWithItsNamesAndSeparator) {
    plat::IStream* table =
        Table(test_support::MergeTableStreamBytes({{"Name", "ABCDEFGHIJKLMNOPQR", ""}, std::nullopt, "||", true}));
    EXPECT_EQ(GetTableFieldCount(table), 3);
    std::vector<std::string> names(3);
    for (std::string& name : names) ASSERT_EQ(ReadNextFieldName(table, name), 1);
    // A name that fills its 18 bytes is cut to 17.
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "ABCDEFGHIJKLMNOPQ", ""}));
    std::string past;
    EXPECT_EQ(ReadNextFieldName(table, past), 0) << "no fourth record";

    MergeTableSeparator separator{};
    ASSERT_EQ(GetTableSeparator(table, separator), 1);
    EXPECT_EQ(TableSeparatorLength(separator), 2u);
    EXPECT_EQ(separator[0], '|');

    std::vector<uint8_t> line;
    EXPECT_EQ(ReadTableNameLine(table, 3, line), 3);
    const std::string expected = std::string("Name\xFE\x41") + "ABCDEFGHIJKLMNOPQ\xFE\x41" + "\xFE\x41";
    EXPECT_EQ(std::string(line.begin(), line.end()), expected);
}

TEST_F(V6MergeTableTest, DamagedStreamsGiveNoDefinition) {
    const std::vector<uint8_t> whole = test_support::MergeTableStreamBytes({{"A", "B"}});
    std::vector<uint8_t> hugeSkip(4, 0);
    // A first entry of another type whose body reaches far past the stream.
    for (const uint8_t byte : {0xFF, 0xFF, 0xFF, 0x7F, 0x02, 0x00}) hugeSkip.push_back(byte);
    hugeSkip.resize(4 + 16, 0);
    const std::vector<std::vector<uint8_t>> damaged = {
        {},                                            // empty
        {0x10, 0, 0},                                  // cut in its length
        std::vector<uint8_t>(whole.begin(), whole.begin() + 4 + 16 + 40),  // definition cut short
        hugeSkip,
        std::vector<uint8_t>(4 + 16 * 50, 0),          // entries of type 0 with empty bodies only
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        plat::IStream* table = Table(damaged[i]);
        EXPECT_EQ(GetTableFieldCount(table), kMergeTableCountUnreadable) << i;
        MergeTableSeparator separator{};
        EXPECT_EQ(GetTableSeparator(table, separator), -1) << i;
    }
    EXPECT_EQ(GetTableFieldCount(nullptr), kMergeTableCountUnreadable);
    EXPECT_EQ(FindTableEntry(nullptr, kMergeTableDefinitionEntry), 0);
}

}  // namespace
}  // namespace vlk
