/*
 * Checks the print-merge item list and the hyperlink address table on their own: the factory and
 * Init are given null, and no document is set up. The merge list is tested for its item names, its
 * lowest count and a round trip of its calculation options, the address table for keeping one
 * entry per address. Each test builds its own objects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "control/links/hyperlink_address_table.h"
#include "control/links/merge_item_list.h"

namespace vlk::merge_and_hyperlink_test {
namespace {

TEST(MergeItemListTest, ItemsAreNamedInFullWidthDigits) {
    std::unique_ptr<CMergeItemList> list = CMergeItemList::CreateMergeItemList(nullptr);
    ASSERT_EQ(list->GetItemCount(), 9);
    EXPECT_EQ(list->GetItemName(1), u"項目１");
    EXPECT_EQ(list->GetItemName(9), u"項目９");
    EXPECT_EQ(list->GetItemValue(9), u"項目９");  // no record selected: the name
    EXPECT_EQ(list->GetItemName(0), u"");
    EXPECT_EQ(list->GetItemName(10), u"");
    list->SetItemCount(12);
    EXPECT_EQ(list->GetItemName(12), u"項目１２");
    // A count of 0 is raised to 1.
    list->SetItemCount(0);
    EXPECT_EQ(list->GetItemCount(), 1);
    // Data files are not read yet: no source is taken.
    EXPECT_EQ(list->SetSource(u"data.csv", u"", 0, 3), 0);
}

TEST(MergeItemListTest, TheCalcOptionRecordComesBack) {
    std::unique_ptr<CMergeItemList> list = CMergeItemList::CreateMergeItemList(nullptr);
    EXPECT_TRUE(list->CalcOptionRecord().empty());  // nothing set: no record
    list->SetCalcOption(u"範囲", u"A1:C9", 1);
    const std::vector<uint8_t> record = list->CalcOptionRecord();
    std::unique_ptr<CMergeItemList> loaded = CMergeItemList::CreateMergeItemList(nullptr);
    ASSERT_EQ(loaded->LoadCalcOptionRecord(record), 1);
    EXPECT_EQ(loaded->GetCalcRangeName(), u"範囲");
    EXPECT_EQ(loaded->GetCalcRange(), u"A1:C9");
    EXPECT_EQ(loaded->GetCalcTitle(), 1);
    // The first eight bytes alone still load with 1, a record one byte short gives -2, and a wrong
    // first byte gives -21. The range read at the end shows that none of the three has overwritten
    // it.
    EXPECT_EQ(loaded->LoadCalcOptionRecord(std::vector<uint8_t>(record.begin(), record.begin() + 8)), 1);
    EXPECT_EQ(loaded->LoadCalcOptionRecord(std::vector<uint8_t>(record.begin(), record.end() - 1)), -2);
    std::vector<uint8_t> wrong = record;
    wrong[0] = 'X';
    EXPECT_EQ(loaded->LoadCalcOptionRecord(wrong), -21);
    EXPECT_EQ(loaded->GetCalcRange(), u"A1:C9");
}

TEST(HyperlinkAddressTableTest, AnAddressIsKnownOnceWithStatusZero) {
    CHyperlinkAddressTable table;
    ASSERT_EQ(table.Init(nullptr), 1);
    EXPECT_EQ(table.Register(u"http://example.jp/"), 1);
    EXPECT_EQ(table.Register(u"http://example.jp/"), 1);
    EXPECT_EQ(table.Count(), 1);
    // Starts at 7 so that the 0 below must have been written by Lookup.
    int32_t value = 7;
    EXPECT_EQ(table.Lookup(u"http://example.jp/", value), 1);
    EXPECT_EQ(value, 0);
    // Looking up an unknown address also registers it, so the count rises to 2.
    EXPECT_EQ(table.Lookup(u"file:///a", value), 1);
    EXPECT_EQ(table.Count(), 2);
    table.Reset();
    EXPECT_EQ(table.Count(), 0);
}

}  // namespace
}  // namespace vlk::merge_and_hyperlink_test
