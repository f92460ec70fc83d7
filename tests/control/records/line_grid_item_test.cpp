#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "control/records/line_grid_item.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_store.h"
#include "tests/control/records/v5_text_fixture.h"

namespace vlk {
namespace {

using namespace v5_test;

// Entries whose records the attribute records of the block would not give back: equal flag
// words in a row with differing bytes, bytes at the neutral form's unset values, and a position
// without line bits (which the block gives no record of its own).
std::vector<LineGridEntry> AwkwardEntries() {
    std::vector<LineGridEntry> entries(4);
    entries[0].Flags = 0x15;
    std::iota(entries[0].Record.begin(), entries[0].Record.end(), uint8_t{0});
    entries[1].Flags = 0x15;
    entries[1].Record.fill(0xFF);
    entries[2].Flags = 0x200;
    entries[2].Record[13] = 2;  // corner mark 2 left of a line that starts at the next position
    entries[3].Flags = 0;
    entries[3].Record[16] = 7;  // a byte of the eight kept ones
    return entries;
}

TEST(LineGridItemTest, EntriesComeBackUnchangedThroughTheStore) {
    CTextStore store(nullptr, 0, false);
    Fill(store, AttrBlock({}) + u"r");
    const std::vector<LineGridEntry> entries = AwkwardEntries();
    const std::vector<char16_t> units = EncodeLineGridItem(entries);
    ASSERT_EQ(units.size(), entries.size() * kLineGridEntryUnits);
    CAttrBlock block(&store);
    ASSERT_EQ(block.Attach(0), 1);
    int32_t delta = 0;
    ASSERT_EQ(block.SetValue(kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta), 1);

    std::vector<LineGridEntry> read;
    EXPECT_FALSE(ReadLineGridItem(store, 0, 3, read)) << "another count than the row's";
    EXPECT_TRUE(read.empty());
    ASSERT_TRUE(ReadLineGridItem(store, 0, -1, read));
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(read[i].Flags, entries[i].Flags) << i;
        EXPECT_EQ(read[i].Record, entries[i].Record) << i;
    }
}

// An entry's units: the flag word, then the record's bytes paired little-endian.
TEST(LineGridItemTest, RecordBytesPairIntoLittleEndianUnits) {
    const std::vector<char16_t> units = EncodeLineGridItem(AwkwardEntries());
    struct Case {
        size_t unit;
        char16_t value;
    };
    for (const Case& c : {Case{0, 0x15}, Case{1, 0x0100}, Case{2, 0x0302}, Case{20, 0x2726}, Case{22, 0xFFFF},
                          Case{2 * kLineGridEntryUnits + 7, 0x0200}, Case{3 * kLineGridEntryUnits + 9, 0x0007}}) {
        EXPECT_EQ(units.at(c.unit), c.value) << c.unit;
    }
}

TEST(LineGridItemTest, OnlyWholeEntriesDecode) {
    const std::vector<char16_t> units = EncodeLineGridItem(AwkwardEntries());
    std::vector<LineGridEntry> entries(1);
    EXPECT_FALSE(DecodeLineGridItem(std::span(units).first(units.size() - 1), entries));
    EXPECT_EQ(entries.size(), 1u) << "left untouched";
    EXPECT_TRUE(DecodeLineGridItem({}, entries));
    EXPECT_TRUE(entries.empty());

    CTextStore store(nullptr, 0, false);
    Fill(store, AttrBlock({143, 3, 20, 0, 19}) + u"r");
    EXPECT_FALSE(ReadLineGridItem(store, 0, -1, entries));
    Fill(store, u"x");
    EXPECT_FALSE(ReadLineGridItem(store, 0, -1, entries)) << "no block there";
}

// The item's count is its first unit alone: a count its runs do not back is damaged and is
// refused before anything is sized from it.
TEST(LineGridItemTest, CountMustBeBackedByTheRuns) {
    CTextStore store(nullptr, 0, false);
    std::vector<LineGridEntry> entries;
    Fill(store, AttrBlock({143, 3, 21, 0, 20}) + u"r");
    ASSERT_TRUE(ReadLineGridItem(store, 0, -1, entries));
    EXPECT_EQ(entries.size(), 1u);
    Fill(store, AttrBlock({143, 3, 63000, 0, 20}) + u"r");
    EXPECT_FALSE(ReadLineGridItem(store, 0, -1, entries));
    EXPECT_EQ(entries.size(), 1u) << "left untouched";
}

// The readers that skip the records (the flag words alone; whether the item is whole) answer as
// the full read does, also where one run covers the flag words of several entries or ends inside
// an entry, and where the item is not whole, holds another count or is not backed by its runs.
TEST(LineGridItemTest, FlagWordsAndWholenessAgreeWithTheFullRead) {
    struct Case {
        const char* name;
        std::u16string block;
        std::vector<uint16_t> flags;  // empty: the item does not read
    };
    const std::vector<Case> cases{
        {"one run over two entries", AttrBlock({143, 3, 42, 5, 41}) + u"r", {5, 5}},
        {"runs ending inside an entry", AttrBlock({143, 7, 42, 7, 19, 8, 0, 9, 20}) + u"r", {7, 9}},
        {"runs past the count", AttrBlock({143, 3, 21, 4, 40}) + u"r", {4}},
        {"not whole entries", AttrBlock({143, 3, 20, 0, 19}) + u"r", {}},
        {"a count the runs do not back", AttrBlock({143, 3, 63000, 0, 20}) + u"r", {}},
        {"no block", u"x", {}},
    };
    for (const Case& c : cases) {
        CTextStore store(nullptr, 0, false);
        Fill(store, c.block);
        for (const int32_t expected : {-1, 1, 2}) {
            const bool counted = !c.flags.empty() && (expected < 0 || static_cast<size_t>(expected) == c.flags.size());
            std::vector<LineGridEntry> entries;
            std::vector<uint16_t> flags{0xABCD};
            EXPECT_EQ(ReadLineGridItem(store, 0, expected, entries), counted) << c.name << " " << expected;
            EXPECT_EQ(LineGridItemIsWhole(store, 0, expected), counted) << c.name << " " << expected;
            EXPECT_EQ(ReadLineGridFlags(store, 0, expected, flags), counted) << c.name << " " << expected;
            if (!counted) {
                EXPECT_EQ(flags, std::vector<uint16_t>{0xABCD}) << c.name << ": left untouched";
                continue;
            }
            EXPECT_EQ(flags, c.flags) << c.name;
            for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].Flags, c.flags.at(i)) << c.name << " " << i;
        }
    }

    // Entries whose values the block codes in runs of its own.
    CTextStore store(nullptr, 0, false);
    Fill(store, AttrBlock({}) + u"r");
    const std::vector<char16_t> units = EncodeLineGridItem(AwkwardEntries());
    CAttrBlock block(&store);
    int32_t delta = 0;
    ASSERT_EQ(block.Attach(0), 1);
    ASSERT_EQ(block.SetValue(kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta), 1);
    std::vector<uint16_t> flags;
    ASSERT_TRUE(ReadLineGridFlags(store, 0, 4, flags));
    EXPECT_EQ(flags, (std::vector<uint16_t>{0x15, 0x15, 0x200, 0}));
}

}  // namespace
}  // namespace vlk
