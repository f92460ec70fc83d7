/*
 * Checks the table that translates old font ids to new ones when fonts move between tables. Pairs
 * are added in any order and looked up with or without a prior sort, with the same result; an id
 * without a pair gives the default. The last test applies such a table to the font slots of a
 * format.
 */
#include "control/styles/font_id_remap_table.h"

#include <gtest/gtest.h>

#include <array>

namespace vlk {
namespace {

// Old id 3 is added at index 1 and again at index 6, so it must map to 101 and not 106. Sort
// therefore has to keep equal old ids in the order they were added.
TEST(IdRemapTableTest, MapsTheFirstPairOfAnOldIdSortedOrNot) {
    CIdRemapTable remap;
    EXPECT_EQ(remap.GetDefault(), -1);
    // More pairs than a short scan covers, added out of order, with one old id twice.
    const uint16_t olds[] = {40, 3, 0x9000, 17, 8, 25, 3, 11, 60, 1};
    for (uint16_t i = 0; i < std::size(olds); ++i) ASSERT_TRUE(remap.Add(olds[i], static_cast<uint16_t>(100 + i)));
    for (const bool sorted : {false, true}) {
        if (sorted) remap.Sort();
        EXPECT_EQ(remap.IsSorted(), sorted);
        EXPECT_EQ(remap.Map(3), 101) << sorted;
        EXPECT_EQ(remap.Map(0x9000), 102) << sorted;
        EXPECT_EQ(remap.Map(1), 109) << sorted;
        EXPECT_EQ(remap.Map(60), 108) << sorted;
        // The default of -1 reads as 0xFFFF in an unsigned 16-bit result.
        EXPECT_EQ(remap.Map(4), 0xFFFF) << sorted;
    }
    // The id 0x9000 comes back unchanged although a pair maps it to 102.
    EXPECT_EQ(remap.MapKeepTemp(0x9000), 0x9000);
    EXPECT_EQ(remap.MapKeepTemp(17), 103);
    // An added pair ends the sorted state, so Sort has to run again.
    EXPECT_TRUE(remap.Add(2, 2));
    EXPECT_FALSE(remap.IsSorted());
}

TEST(IdRemapTableTest, CapacityFollowsReserveAddAndShrink) {
    std::unique_ptr<CIdRemapTable> remap = CIdRemapTable::Create(7);
    ASSERT_NE(remap, nullptr);
    EXPECT_EQ(remap->Map(1), 7);
    for (uint16_t id = 0; id < 17; ++id) EXPECT_TRUE(remap->Add(id, id));
    EXPECT_EQ(remap->GetCapacity(), 32u);  // grown by 16 at a time
    // Reserve refuses a capacity below the 17 pairs held, but may lower 32 to 20.
    EXPECT_FALSE(remap->Reserve(10));
    EXPECT_TRUE(remap->Reserve(20));
    EXPECT_EQ(remap->GetCapacity(), 20u);
    remap->Shrink();
    EXPECT_EQ(remap->GetCapacity(), 17u);
    EXPECT_EQ(remap->Map(16), 16);
    remap->Clear();
    EXPECT_EQ(remap->GetCount(), 0u);
    EXPECT_EQ(remap->GetCapacity(), 0u);
}

// Font 4 becomes 9, the negative references stay, and 5, which has no pair, becomes the default
// -1.
TEST(IdRemapTableTest, FontIdsOfAFormatKeepTheirSlotReferences) {
    CIdRemapTable remap;
    EXPECT_TRUE(remap.Add(4, 9));
    std::array<int16_t, 4> fontIds = {4, -2, 5, -1};
    RemapFontIds(fontIds, remap);
    EXPECT_EQ(fontIds, (std::array<int16_t, 4>{9, -2, -1, -1}));
}

}  // namespace
}  // namespace vlk
