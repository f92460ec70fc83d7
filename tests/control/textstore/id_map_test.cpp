/*
 * Checks a map from 16-bit identifiers to object pointers that keeps its entries in ascending
 * order of identifier. Find gives a position or the place to insert at, and the tests rely on that
 * order when they read entries by index. New identifiers fill the lowest gap, duplicates are
 * refused unless SetOrAdd is used, and a full map takes nothing more. Bulk insertion and
 * renumbering must both leave the entries sorted.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

#include "control/textstore/id_map.h"

namespace vlk {
namespace {

// Every entry points to the caller's object, which must therefore outlive the returned map.
CIdMap<int> MapOf(const std::vector<uint16_t>& ids, int& object) {
    CIdMap<int> map;
    for (const uint16_t id : ids) EXPECT_TRUE(map.AddWithId(id, &object));
    return map;
}

TEST(IdMapTest, FindsEntriesAndInsertionPoints) {
    int object = 0;
    struct Case {
        std::vector<uint16_t> ids;
        uint16_t wanted;
        bool found;
        uint32_t index;
    };
    // On a miss the index is the number of smaller identifiers. Among the even numbers up to 22,
    // eight lie below 15, so the result is 8.
    std::vector<Case> cases = {
        {{}, 5, false, 0},
        {{0, 1, 2, 3}, 2, true, 2},
        {{0, 1, 2, 3}, 9, false, 4},
        {{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}, 14, true, 7},
        {{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}, 15, false, 8},
        {{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}, 3, false, 2},
        {{5, 6, 7}, 1, false, 0},
        {{1, 0xFFFE}, 0xFFFE, true, 1},
    };
    std::vector<uint16_t> wide;
    for (uint16_t id = 0; id < 300; ++id) wide.push_back(static_cast<uint16_t>(id * 3 + 1));
    // With identifiers of the form 3n + 1, 601 is entry 200. The next number, 602, is missing and
    // belongs at 201.
    cases.push_back({wide, 601, true, 200});
    cases.push_back({wide, 602, false, 201});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        const CIdMap<int> map = MapOf(c.ids, object);
        // A start value that no case expects, so an index left unwritten on a miss would be
        // noticed.
        uint32_t index = 999;
        EXPECT_EQ(map.Find(c.wanted, index), c.found);
        EXPECT_EQ(index, c.index);
    }
}

TEST(IdMapTest, NewIdentifiersFillTheFirstGap) {
    int object = 0;
    struct Case {
        std::vector<uint16_t> ids;
        int32_t free;
    };
    std::vector<uint16_t> gapLate;
    // Puts 999 in the place of 150. It is added before 151, so AddWithId has to sort it to the
    // end, and the first gap is 150.
    for (uint16_t id = 0; id < 200; ++id) gapLate.push_back(id == 150 ? 999 : id);
    const Case cases[] = {{{}, 0}, {{0, 1, 2}, 3}, {{1, 2}, 0}, {{0, 1, 3, 4}, 2}, {gapLate, 150}};
    for (const Case& c : cases) {
        CIdMap<int> map = MapOf(c.ids, object);
        EXPECT_EQ(map.FindFreeId(), c.free);
        // FindFreeId reserves nothing, so AddNew arrives at the same number.
        EXPECT_EQ(map.AddNew(&object), c.free);
        EXPECT_TRUE(map.Contains(static_cast<uint16_t>(c.free)));
    }
}

TEST(IdMapTest, KeepsPresentEntriesAndRefusesAFullMap) {
    int first = 1;
    int second = 2;
    CIdMap<int> map;
    ASSERT_TRUE(map.AddWithId(7, &first));
    EXPECT_FALSE(map.AddWithId(7, &second));
    int* found = nullptr;
    ASSERT_TRUE(map.Lookup(7, found));
    EXPECT_EQ(found, &first);
    EXPECT_TRUE(map.SetOrAdd(7, &second));
    EXPECT_EQ(map.GetObjectAt(0), &second);
    ASSERT_TRUE(map.Remove(7, found));
    EXPECT_EQ(found, &second);
    EXPECT_FALSE(map.Remove(7, found));

    // Filling an empty map hands out 0 to 0xFFFE. Identifier 0xFFFF is still unused afterwards,
    // yet adding it fails because the count has reached its limit.
    for (uint32_t n = 0; n < CIdMap<int>::kMaxCount; ++n) ASSERT_GE(map.AddNew(&first), 0);
    EXPECT_EQ(map.GetCount(), 0xFFFFu);
    EXPECT_EQ(map.AddNew(&first), -1);
    EXPECT_FALSE(map.AddWithId(0xFFFF, &first));
    EXPECT_EQ(map.GetCount(), 0xFFFFu);
}

std::vector<uint16_t> IdsOf(const CIdMap<int>& map) {
    std::vector<uint16_t> ids;
    for (uint32_t index = 0; index < map.GetCount(); ++index) {
        uint16_t id = 0;
        map.GetObjectAt(index, &id);
        ids.push_back(id);
    }
    return ids;
}

TEST(IdMapTest, SortedEntriesMergeAndRenumberingKeepsTheOrder) {
    int held = 0;
    int added = 1;
    CIdMap<int> map = MapOf({2, 5, 9}, held);
    // Ascending, and sharing no identifier with the map. The entries fall before, between and
    // after those present, which covers the ways two sorted lists can interleave.
    const std::vector<std::pair<uint16_t, int*>> entries = {{0, &added}, {3, &added}, {4, &added}, {12, &added}};
    ASSERT_TRUE(map.AddSorted(entries));
    EXPECT_EQ(IdsOf(map), (std::vector<uint16_t>{0, 2, 3, 4, 5, 9, 12}));
    int* found = nullptr;
    ASSERT_TRUE(map.Lookup(3, found));
    EXPECT_EQ(found, &added);
    ASSERT_TRUE(map.Lookup(9, found));
    EXPECT_EQ(found, &held);

    // The numbering reverses the order: 12 becomes 0, 0 becomes 12.
    std::vector<uint16_t> newIds(13);
    // Fills from the back, so newIds[old] is 12 - old. The vector needs 13 places because it is
    // indexed by the old identifier, up to 12. Old 9 becomes 3, which is why looking up 3 finds
    // the held object.
    std::iota(newIds.rbegin(), newIds.rend(), uint16_t{0});
    map.Renumber(newIds);
    EXPECT_EQ(IdsOf(map), (std::vector<uint16_t>{0, 3, 7, 8, 9, 10, 12}));
    ASSERT_TRUE(map.Lookup(3, found));
    EXPECT_EQ(found, &held);
}

}  // namespace
}  // namespace vlk
