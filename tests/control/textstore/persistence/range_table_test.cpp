/*
 * Runs edits through CTextRangeTable and compares the stored ranges with worked positions. The
 * parameterised test puts the same range into texts 3 and 4, edits text 3 and checks that one
 * range follows while the other stays. The two plain tests attach RecordingProofList objects,
 * which log the calls the table passes on, so that their order and arguments can be compared with
 * a literal list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "control/textstore/proof_item_list.h"
#include "control/textstore/text_range_table.h"

namespace vlk {
namespace {

enum class Change { kInsert, kDelete, kReplace };

struct RangeCase {
    const char* what;
    // Bit 0 lets an insert exactly at the start push the start along; bit 1 lets an insert exactly
    // at the end push the end along.
    uint32_t behaviour;
    Change change;
    int32_t pos;
    int32_t n;
    int32_t nNew;  // replacements only
    int32_t start;
    int32_t end;
    std::optional<std::pair<int32_t, int32_t>> after;  // nullopt: the range is removed
};

class RangeTableChangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeTableChangeTest, RangeFollows) {
    const RangeCase& c = GetParam();
    CTextRangeTable table;
    table.SetBehaviour(c.behaviour);
    uint16_t id = 0;
    uint16_t otherText = 0;
    // The ends go in reversed here and in order for text 4, yet each expected span has its start
    // first, so AddRange has to sort them.
    ASSERT_TRUE(table.AddRange(3, c.end, c.start, id));
    ASSERT_TRUE(table.AddRange(4, c.start, c.end, otherText));
    switch (c.change) {
        case Change::kInsert:
            table.OnInsert(3, c.pos, c.n);
            break;
        case Change::kDelete:
            table.OnDelete(3, c.pos, c.n);
            break;
        case Change::kReplace:
            table.OnReplace(3, c.pos, c.n, c.nNew);
            break;
    }
    TextRange range;
    // A removed range makes CopyEntry return false, and then the positions are not looked at.
    ASSERT_EQ(table.CopyEntry(id, range), c.after.has_value()) << c.what;
    if (c.after) {
        EXPECT_EQ(range.start, c.after->first) << c.what;
        EXPECT_EQ(range.end, c.after->second) << c.what;
    }
    ASSERT_TRUE(table.CopyEntry(otherText, range));
    EXPECT_EQ(range.start, c.start) << "another text's range moved: " << c.what;
}

using Span = std::pair<int32_t, int32_t>;

// Deleting 8 units at 2 turns 1..12 into 1..4 but removes 4..6, which lies wholly within 2..10.
// Replacing 2 units by 5 at 4 moves the end from 8 to 11. A replacement that runs over the end
// cuts the range at the replacement's position, 6, and leaves the new unit out, while one of
// exactly the range goes on covering the new units, 3..5.
INSTANTIATE_TEST_SUITE_P(
    Changes, RangeTableChangeTest,
    ::testing::Values(
        RangeCase{"insert at the start stays outside", 0, Change::kInsert, 3, 2, 0, 3, 8, Span{3, 10}},
        RangeCase{"insert at the start with bit 0", 1, Change::kInsert, 3, 2, 0, 3, 8, Span{5, 10}},
        RangeCase{"insert at the end with bit 1", 2, Change::kInsert, 8, 2, 0, 3, 8, Span{3, 10}},
        RangeCase{"insert at the end without bit 1", 1, Change::kInsert, 8, 2, 0, 3, 8, Span{3, 8}},
        RangeCase{"delete around the range", 0, Change::kDelete, 2, 8, 0, 4, 6, std::nullopt},
        RangeCase{"delete inside the range", 0, Change::kDelete, 2, 8, 0, 1, 12, Span{1, 4}},
        RangeCase{"delete over the start", 0, Change::kDelete, 0, 5, 0, 3, 8, Span{0, 3}},
        RangeCase{"delete before", 0, Change::kDelete, 0, 2, 0, 3, 8, Span{1, 6}},
        RangeCase{"delete of an empty range elsewhere keeps it", 0, Change::kDelete, 0, 2, 0, 9, 9, Span{7, 7}},
        RangeCase{"replace inside", 0, Change::kReplace, 4, 2, 5, 3, 8, Span{3, 11}},
        RangeCase{"replace over the end", 0, Change::kReplace, 6, 4, 1, 3, 8, Span{3, 6}},
        RangeCase{"replace of exactly the range", 0, Change::kReplace, 3, 5, 2, 3, 8, Span{3, 5}},
        RangeCase{"replace around the range", 0, Change::kReplace, 2, 8, 1, 3, 8, std::nullopt}));

class RecordingProofList final : public IProofItemList {
public:
    void OnInsert(uint16_t storeId, int32_t pos, int32_t n, uint32_t behaviour) override {
        calls.push_back({storeId, pos, n, static_cast<int32_t>(behaviour)});
    }
    void OnDelete(uint16_t storeId, int32_t pos, int32_t n) override { calls.push_back({storeId, pos, n, -1}); }
    void OnReplace(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew) override {
        calls.push_back({storeId, pos, nOld, nNew});
    }
    void OnAppend(uint16_t oldStoreId, uint16_t newStoreId, int32_t offset) override {
        calls.push_back({oldStoreId, newStoreId, offset, -2});
    }
    void ResetStore(uint16_t storeId) override { calls.push_back({storeId, 0, 0, -3}); }

    // One row of four numbers a call. The last is the behaviour for an insert, the new length for
    // a replacement, and -1, -2 or -3 for a delete, an append or a reset.
    std::vector<std::vector<int32_t>> calls;
};

TEST(RangeTableTest, AppendAndResetMoveAndDropTheRangesOfAText) {
    CTextRangeTable table;
    RecordingProofList items;
    table.SetProofItemLists(&items, nullptr);
    uint16_t moved = 0;
    uint16_t kept = 0;
    ASSERT_TRUE(table.AddRange(7, 2, 5, moved));
    ASSERT_TRUE(table.AddRange(2, 0, 1, kept));
    table.OnAppend(7, 2, 100);
    TextRange range;
    ASSERT_TRUE(table.CopyEntry(moved, range));
    EXPECT_EQ(range.storeId, 2);
    EXPECT_EQ(range.start, 102);
    EXPECT_EQ(range.end, 105);

    // Since the append the first range belongs to text 2 as well, so this reset drops both.
    table.ResetStore(2);
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(items.calls, (std::vector<std::vector<int32_t>>{{7, 2, 100, -2}, {2, 0, 0, -3}}));
}

TEST(RangeTableTest, ProofListsHearTheBehaviourBits) {
    CTextRangeTable table;
    RecordingProofList items;
    RecordingProofList paragraphs;
    table.SetProofItemLists(&items, &paragraphs);
    table.SetBehaviour(CTextRangeTable::kInsertMovesEnd);
    table.OnInsert(1, 4, 2);
    table.OnDelete(1, 0, 1);
    // The insert row ends in 2, the value of kInsertMovesEnd; a delete passes no behaviour and
    // shows the fixed -1.
    EXPECT_EQ(items.calls, (std::vector<std::vector<int32_t>>{{1, 4, 2, 2}, {1, 0, 1, -1}}));
    EXPECT_EQ(paragraphs.calls, items.calls);
}

}  // namespace
}  // namespace vlk
