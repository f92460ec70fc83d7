#include <gtest/gtest.h>

#include <vector>

#include "control/links/named_range_table.h"

namespace vlk::named_range_table_test {
namespace {

class NamedRangeTableTest : public ::testing::Test {
protected:
    NamedRangeTableTest() { EXPECT_EQ(table.Init(nullptr), 1); }
    CNamedRangeTable table;
};

TEST_F(NamedRangeTableTest, TheLastItemGoneTakesTheNameWithIt) {
    const uint16_t id = table.FindOrAddName(u"範囲", true);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(table.FindOrAddName(u"範囲", true), id);  // no second entry
    EXPECT_EQ(table.Count(), 1U);
    ASSERT_EQ(table.AddItem(id), 0);
    ASSERT_EQ(table.AddItem(id), 1);
    // Both fields of item 0 go: its place is freed, the name stays.
    EXPECT_EQ(table.FieldDeleted(id, 0), 0);
    EXPECT_EQ(table.FieldDeleted(id, 0), 0);
    ASSERT_NE(table.Find(id), nullptr);
    EXPECT_TRUE(table.Find(id)->Items()[0].IsFree());
    EXPECT_EQ(table.AddItem(id), 0);  // a free place is reused
    EXPECT_EQ(table.FieldDeleted(id, 0), 0);
    EXPECT_EQ(table.FieldDeleted(id, 0), 0);
    EXPECT_EQ(table.FieldDeleted(id, 1), 0);
    EXPECT_EQ(table.FieldDeleted(id, 1), 0);
    EXPECT_EQ(table.Find(id), nullptr);
    EXPECT_TRUE(table.Index().empty());
    EXPECT_EQ(table.FieldDeleted(id, 0), -2);
}

TEST_F(NamedRangeTableTest, ManyItemsOfOneNameReuseTheLowestFreePlaceFirst) {
    const uint16_t id = table.FindOrAddName(u"多数", true);
    constexpr uint16_t kItems = 60000;
    for (uint16_t i = 0; i < kItems; ++i) ASSERT_EQ(table.AddItem(id), i);
    // Both fields of items 100, 5 and 3 go, in that order: their places are reused lowest first,
    // then the items grow at the end again.
    for (const uint16_t item : {100, 100, 5, 5, 3, 3}) ASSERT_EQ(table.FieldDeleted(id, item), 0);
    EXPECT_EQ(table.AddItem(id), 3);
    EXPECT_EQ(table.AddItem(id), 5);
    for (const uint16_t item : {4, 4}) ASSERT_EQ(table.FieldDeleted(id, item), 0);
    EXPECT_EQ(table.AddItem(id), 4);
    EXPECT_EQ(table.AddItem(id), 100);
    EXPECT_EQ(table.AddItem(id), kItems);
    EXPECT_EQ(table.Find(id)->Live(), kItems + 1);
}

TEST_F(NamedRangeTableTest, DeletingEveryItemOfALargeNameKeepsTheLiveCountAndTakesTheNameLast) {
    const uint16_t id = table.FindOrAddName(u"全部", true);
    constexpr uint16_t kItems = 60000;
    for (uint16_t i = 0; i < kItems; ++i) ASSERT_EQ(table.AddItem(id), i);
    // Front to back, so that every place but the last is freed rather than dropped: the count
    // of live items follows each deletion without walking the places.
    for (uint16_t i = 0; i + 1 < kItems; ++i) {
        ASSERT_EQ(table.FieldDeleted(id, i), 0);
        ASSERT_EQ(table.Find(id)->Live(), kItems - i);  // one field gone keeps the item
        ASSERT_EQ(table.FieldDeleted(id, i), 0);
        ASSERT_EQ(table.Find(id)->Live(), kItems - i - 1);
    }
    // A freed place comes back, is counted, and goes again.
    EXPECT_EQ(table.AddItem(id), 0);
    EXPECT_EQ(table.Find(id)->Live(), 2);
    for (const uint16_t item : {0, 0}) ASSERT_EQ(table.FieldDeleted(id, item), 0);
    EXPECT_EQ(table.Find(id)->Live(), 1);
    // The stream keeps the one live item, and a load counts it.
    CNamedRangeTable loaded;
    ASSERT_EQ(loaded.Init(nullptr), 1);
    ASSERT_EQ(loaded.LoadBytes(table.StreamBytes()), 1);
    EXPECT_EQ(loaded.Find(id)->Live(), 1);
    EXPECT_EQ(loaded.Find(id)->Items().size(), size_t{kItems});
    // The last item's second field takes the name.
    ASSERT_EQ(table.FieldDeleted(id, kItems - 1), 0);
    ASSERT_NE(table.Find(id), nullptr);
    ASSERT_EQ(table.FieldDeleted(id, kItems - 1), 0);
    EXPECT_EQ(table.Find(id), nullptr);
    EXPECT_TRUE(table.Index().empty());
}

TEST_F(NamedRangeTableTest, TheStreamComesBackAndEndsWithA32BitZero) {
    const uint16_t first = table.FindOrAddName(u"一", true);
    const uint16_t second = table.FindOrAddName(u"二", false);  // at the front of the index
    ASSERT_EQ(table.AddItem(first, {2, 0}), 0);
    ASSERT_EQ(table.AddItem(first, {3, 0}), 1);
    ASSERT_EQ(table.AddItem(second, {4, 0}), 0);
    ASSERT_EQ(table.SetSubtype(first, 1, 3), 0);
    ASSERT_EQ(table.FieldDeleted(first, 0), 0);  // one field of item 0 gone
    const std::vector<uint8_t> bytes = table.StreamBytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 6, bytes.end()), (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0}));

    CNamedRangeTable loaded;
    ASSERT_EQ(loaded.Init(nullptr), 1);
    ASSERT_EQ(loaded.LoadBytes(bytes), 1);
    EXPECT_EQ(loaded.Index(), (std::vector<uint16_t>{second, first}));
    EXPECT_EQ(loaded.StreamBytes(), bytes);
    EXPECT_EQ(loaded.Find(first)->Items()[1].flags, NamedRangeItem::kSubtype3);
    EXPECT_EQ(loaded.Find(first)->Items()[0].flags, NamedRangeItem::kOneFieldGone);
}

TEST_F(NamedRangeTableTest, AnItemReadBeyondThePlacesLeavesFreeReusablePlaces) {
    // One name "A" (id 3) with one item at index 2.
    const std::vector<uint8_t> bytes{0, 1, 0, 1, 0, 0, 0, 30, 0, 1,                 // header
                                     0, 3, 0, 0, 0, 14, 0, 1, 0, 'A', 0, 1,         // name
                                     0, 2, 0, 4, 0, 2, 0, 0, 0xFF, 0xFF, 0, 0,      // item 2, end of name
                                     0xFF, 0xFF, 0, 0, 0, 0};
    ASSERT_EQ(table.LoadBytes(bytes), 1);
    const NamedRange* range = table.Find(3);
    ASSERT_NE(range, nullptr);
    ASSERT_EQ(range->Items().size(), 3U);
    EXPECT_TRUE(range->Items()[0].IsFree());
    EXPECT_EQ(range->Live(), 1);
    EXPECT_EQ(table.AddItem(3), 0);

    std::vector<uint8_t> zeroId = bytes;
    zeroId[11] = 0;
    EXPECT_EQ(table.LoadBytes(zeroId), -2);
    // Free places before a far item are bounded in all, not by the stream's own size: a saved
    // stream keeps only live items and must load again.
    std::vector<uint8_t> farItem = bytes;
    farItem[22] = 0xFF;
    CNamedRangeTable far;
    ASSERT_EQ(far.Init(nullptr), 1);
    ASSERT_EQ(far.LoadBytes(farItem), 1);
    EXPECT_EQ(far.Find(3)->Items().size(), 0xFF03U);
    EXPECT_EQ(far.LoadBytes(far.StreamBytes()), 1);
    // Seventeen names, each with one item at the last index: more places than any stream may open.
    std::vector<uint8_t> tooFar{0, 1, 0, 1, 0, 0, 0, 0, 0, 17};
    for (uint8_t id = 1; id <= 17; ++id) {
        tooFar.insert(tooFar.end(), {0, id, 0, 0, 0, 14, 0, 1, 0, 'A', 0, 1, 0xFF, 0xFF, 0, 4, 0, 2, 0, 0, 0xFF, 0xFF, 0, 0});
    }
    EXPECT_EQ(table.LoadBytes(tooFar), -2);
    std::vector<uint8_t> version = bytes;
    version[3] = 2;
    EXPECT_EQ(table.LoadBytes(version), -21);
    EXPECT_NE(table.Find(3), nullptr);  // refused loads change nothing
}

TEST_F(NamedRangeTableTest, PastedItemsGoUnderTheNamesOfThisDocument) {
    const uint16_t mine = table.FindOrAddName(u"共通", true);
    CNamedRangeTable copy;
    ASSERT_EQ(copy.Init(nullptr), 1);
    ASSERT_EQ(copy.FindOrAddName(u"他", true), 1);
    const uint16_t shared = copy.FindOrAddName(u"共通", true);
    ASSERT_EQ(copy.AddItem(shared, {1, 0}), 0);
    ASSERT_EQ(table.ReadPastedBytes(copy.StreamBytes()), 1);
    uint16_t id = 0;
    uint16_t item = 0;
    ASSERT_EQ(table.ResolvePastedItem(shared, 0, id, item), 1);
    EXPECT_EQ(id, mine);
    EXPECT_EQ(item, 0);
    EXPECT_EQ(table.ResolvePastedItem(shared, 5, id, item), -2);
    EXPECT_EQ(table.Count(), 2U);
}

TEST_F(NamedRangeTableTest, ACopyCarriesTheCollectedItemsAndMarksThoseWithOneField) {
    const uint16_t first = table.FindOrAddName(u"一", true);
    const uint16_t second = table.FindOrAddName(u"二", true);
    ASSERT_EQ(table.AddItem(first, {2, 0}), 0);
    ASSERT_EQ(table.AddItem(first, {3, 0}), 1);
    ASSERT_EQ(table.AddItem(second, {4, 0}), 0);
    table.CollectForCopy(first, 1);
    table.CollectForCopy(first, 1);  // both fields of item 1
    table.CollectForCopy(first, 0);  // one field of item 0
    CNamedRangeTable copy;
    ASSERT_EQ(copy.Init(nullptr), 1);
    ASSERT_EQ(copy.LoadBytes(table.CopyBytes()), 1);
    EXPECT_EQ(copy.Index(), (std::vector<uint16_t>{first}));
    EXPECT_EQ(copy.Find(first)->Items()[0].flags, NamedRangeItem::kOneFieldGone);
    EXPECT_EQ(copy.Find(first)->Items()[1].flags, 0);
}

}  // namespace
}  // namespace vlk::named_range_table_test
