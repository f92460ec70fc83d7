/*
 * Tests how CClickableMapRecord accepts a map block and finds the link under a point. SetMap
 * checks and copies a block, returning 1 when it takes it and 0 when it refuses; HitTest then
 * scales the point from the saved to the natural extent and looks for a region holding it. Blocks
 * come from the shared builder, and malformed ones are made by changing bytes of a good one. Most
 * checks go through Hit, which turns the outcome into one string: address, "#", sub-address, or
 * "<miss>".
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/frames/click_map_block.h"
#include "control/frames/link_records.h"
#include "platform/util/byte_order.h"
#include "tests/control/frames/click_map_blocks.h"

namespace vlk {
namespace {

using plat::gfx::Point;
using plat::gfx::Size;
using testing::Block;
using testing::TestRegion;

// Builds a region with an empty sub-address and the correct chain byte, so hits on it read as the
// address followed by a bare "#".
TestRegion Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, std::u16string address) {
    return {ClickMapBlockRegion::kRectangle, {left, top, right, bottom}, std::move(address), u"", -1};
}

// The address hit at point with natural and saved extents of 1000 x 1000 unless given.
std::u16string Hit(CClickableMapRecord& map, Point point, Size natural = {1000, 1000}, Size saved = {1000, 1000}) {
    std::u16string_view address;
    std::u16string_view subAddress;
    if (map.HitTest(natural, saved, point, address, subAddress) == 0) return u"<miss>";
    // Copies both parts, because the views own no characters and must not outlive the map's data.
    return std::u16string(address) + u"#" + std::u16string(subAddress);
}

TEST(ClickableMap, LaterRegionWinsWhereRegionsOverlap) {
    CClickableMapRecord map;
    ASSERT_EQ(map.SetMap(Block({Rectangle(0, 0, 500, 500, u"first"), Rectangle(300, 300, 800, 800, u"second")})), 1);
    // Both rectangles hold this point, as each covers 300 to 500 on both axes; the second one in
    // the block decides.
    EXPECT_EQ(Hit(map, {400, 400}), u"second#");
    EXPECT_EQ(Hit(map, {100, 100}), u"first#");
    EXPECT_EQ(Hit(map, {700, 700}), u"second#");
    EXPECT_EQ(Hit(map, {900, 100}), u"<miss>");
    // The miss just before does not clear the last address; it stays that of the latest hit.
    EXPECT_EQ(map.GetLastAddress().View(), u"second");
}

TEST(ClickableMap, WrongChainByteMakesTheWholeMapMiss) {
    TestRegion broken = Rectangle(0, 0, 500, 500, u"first");
    // The first of two regions should carry 1. SetMap still accepts the block, as the chain is
    // judged only in the hit test, where it also disables the second region although its own byte
    // is right.
    broken.chainByte = 7;
    CClickableMapRecord map;
    ASSERT_EQ(map.SetMap(Block({broken, Rectangle(300, 300, 800, 800, u"second")})), 1);
    EXPECT_EQ(Hit(map, {100, 100}), u"<miss>");
    EXPECT_EQ(Hit(map, {700, 700}), u"<miss>");
}

TEST(ClickableMap, PointAtTheSavedExtentIsTestedAndOneBeyondMisses) {
    CClickableMapRecord map;
    ASSERT_EQ(map.SetMap(Block({Rectangle(0, 0, 4000, 4000, u"big")})), 1);
    // The point is scaled into the natural extent: 2 x 1000 / 1000.
    const Size natural{2000, 2000};
    const Size saved{1000, 1000};
    EXPECT_EQ(Hit(map, {1000, 1000}, natural, saved), u"big#");
    // Scaled, 1001 becomes 2002, which still lies within the 4000-wide rectangle. The miss
    // therefore comes from the check against the saved extent, not from the region.
    EXPECT_EQ(Hit(map, {1001, 500}, natural, saved), u"<miss>");
    EXPECT_EQ(Hit(map, {500, 1001}, natural, saved), u"<miss>");
}

// The region has no coordinates, so it must hit at the origin, just inside the far corner and in
// between, even where the two extents differ.
TEST(ClickableMap, WholeObjectRegionAloneHitsEveryPointOfTheObject) {
    CClickableMapRecord map;
    ASSERT_EQ(map.SetMap(Block({{ClickMapBlockRegion::kWholeObject, {}, u"all", u"part", -1}})), 1);
    const Size natural{300, 200};
    const Size saved{600, 400};
    for (Point point : {Point{0, 0}, Point{599, 399}, Point{300, 10}}) {
        EXPECT_EQ(Hit(map, point, natural, saved), u"all#part") << point.x << "," << point.y;
    }
}

TEST(ClickableMap, EllipseAndPolygonRegions) {
    CClickableMapRecord map;
    // Centre 500,500 with a reach of 200 across and 100 down. So 680 is inside at 180 of 200 and
    // 580 at 80 of 100, while 650 is 150 away and misses, though that distance would fit the wider
    // axis.
    const TestRegion ellipse{ClickMapBlockRegion::kEllipse, {500, 500, 200, 100, 0}, u"ellipse", u"", -1};
    const TestRegion triangle{ClickMapBlockRegion::kPolygon, {0, 0, 100, 0, 0, 100}, u"triangle", u"", -1};
    ASSERT_EQ(map.SetMap(Block({ellipse, triangle})), 1);
    EXPECT_EQ(Hit(map, {500, 500}), u"ellipse#");
    EXPECT_EQ(Hit(map, {680, 500}), u"ellipse#");
    EXPECT_EQ(Hit(map, {500, 580}), u"ellipse#");
    EXPECT_EQ(Hit(map, {500, 650}), u"<miss>");
    EXPECT_EQ(Hit(map, {20, 20}), u"triangle#");
    // Inside the triangle's bounding box but past its slanted edge, where x + y = 100. A test of
    // the box alone would report a hit.
    EXPECT_EQ(Hit(map, {90, 90}), u"<miss>");
}

TEST(ClickableMap, RegionsWithoutStringsOrAreaNeverHit) {
    CClickableMapRecord map;
    // The two odd regions behave differently. The one without strings still claims its points and
    // hides "under", while the one with equal left and right edges claims nothing, so 200,250
    // falls through to "under".
    ASSERT_EQ(map.SetMap(Block({Rectangle(0, 0, 500, 500, u"under"), Rectangle(0, 0, 100, 100, u""),
                                Rectangle(200, 200, 200, 300, u"empty")})),
              1);
    // The later region without strings holds the point: no link.
    EXPECT_EQ(Hit(map, {50, 50}), u"<miss>");
    EXPECT_EQ(Hit(map, {200, 250}), u"under#");
}

TEST(ClickableMap, ZeroSavedExtentNeverDivides) {
    CClickableMapRecord map;
    ASSERT_EQ(map.SetMap(Block({{ClickMapBlockRegion::kWholeObject, {}, u"all", u"", -1}})), 1);
    // Zero is not beyond a zero extent, so this point is not ruled out by the upper bound and
    // would reach the division by the saved size.
    EXPECT_EQ(Hit(map, {0, 0}, {100, 100}, {0, 0}), u"<miss>");
    EXPECT_EQ(Hit(map, {-5, 0}, {100, 100}, {0, 100}), u"<miss>");
    // Far left of a tiny saved extent the scaled point leaves 32 bits: held, and a miss.
    EXPECT_EQ(Hit(map, {INT32_MIN, 0}, {2000000000, 100}, {1, 100}), u"<miss>");
}

TEST(ClickableMap, MalformedBlocksAreRefusedWholeAndTheOldMapKept) {
    const std::vector<uint8_t> good = Block({Rectangle(0, 0, 500, 500, u"kept")});
    const std::vector<uint8_t> twoRegions = Block({Rectangle(0, 0, 10, 10, u"a long address"), Rectangle(0, 0, 10, 10, u"b")});
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
    };
    std::vector<Case> cases;
    // Changes a copy, so each case starts from an intact block and differs only by its own damage.
    auto damaged = [&](const char* name, const std::vector<uint8_t>& from, auto change) {
        std::vector<uint8_t> bytes = from;
        change(bytes);
        cases.push_back({name, bytes});
    };
    damaged("length beyond the bytes", good, [](auto& b) { plat::StoreLittle<uint32_t>(b.data(), b.size() + 1); });
    damaged("length below the head", good, [](auto& b) { plat::StoreLittle<uint32_t>(b.data(), 8); });
    damaged("negative count", good, [](auto& b) { plat::StoreLittle<int16_t>(b.data() + 4, -1); });
    // The table for 2000 regions would take 8000 bytes, far more than the block has.
    damaged("offsets beyond the block", good, [](auto& b) { plat::StoreLittle<int16_t>(b.data() + 4, 2000); });
    // Near the top of the 32-bit range: adding the 28 bytes of a rectangle's head and edges in 32
    // bits would wrap round to 12 and look like a valid position.
    damaged("region offset beyond", good, [](auto& b) { plat::StoreLittle<uint32_t>(b.data() + 12, 0xFFFFFFF0u); });
    damaged("region offset in the head", good, [](auto& b) { plat::StoreLittle<uint32_t>(b.data() + 12, 4); });
    // The only region starts at 16, after the 12-byte head and one offset. Its address length is
    // at +4 and its sub-address length at +6.
    damaged("address beyond", good, [](auto& b) { plat::StoreLittle<int16_t>(b.data() + 16 + 4, 30000); });
    damaged("negative sub-address", good, [](auto& b) { plat::StoreLittle<int16_t>(b.data() + 16 + 6, -2); });
    damaged("region cut short", good, [](auto& b) {
        // Keeps the region's head and two of its four edges. The total length is rewritten to
        // match, so the check of the length alone cannot refuse the block.
        b.resize(16 + 20);
        plat::StoreLittle<uint32_t>(b.data(), static_cast<uint32_t>(b.size()));
    });
    damaged("polygon beyond", good, [](auto& b) {
        b[16 + 1] = ClickMapBlockRegion::kPolygon;
        plat::StoreLittle<int16_t>(b.data() + 16 + 2, 200);
    });
    // Both offsets name the longer region: together they take more bytes than the block holds.
    damaged("regions sharing bytes", twoRegions, [](auto& b) {
        // The longer region takes 12 + 16 + 30 + 2 = 60 bytes and the shorter 34, so with the head
        // and table the block has 114. Two uses of the longer one need 20 + 120 = 140. Sharing the
        // shorter one would need only 88 and would not exceed the size.
        plat::StoreLittle<uint32_t>(b.data() + 16, plat::LoadLittle<uint32_t>(b.data() + 12));
    });
    cases.push_back({"too short for a head", {4, 0, 0, 0}});

    for (const Case& c : cases) {
        CClickableMapRecord map;
        // A new map with a known content for every case, so that the hit on "kept" shows the
        // refused block changed nothing.
        ASSERT_EQ(map.SetMap(good), 1);
        EXPECT_EQ(map.SetMap(c.block), 0) << c.name;
        EXPECT_EQ(Hit(map, {10, 10}), u"kept#") << c.name;
    }
}

TEST(ClickableMap, SetMapCopiesTheStatedLengthAndEmptyClears) {
    std::vector<uint8_t> block = Block({Rectangle(0, 0, 500, 500, u"a")});
    const size_t length = block.size();
    // One byte beyond the length stated in the block; it is tolerated but not kept.
    block.push_back(0xEE);
    CClickableMapRecord map;
    ASSERT_EQ(map.SetMap(block), 1);
    EXPECT_EQ(map.GetBlock().size(), length);
    ASSERT_EQ(map.SetMap({}), 1);
    EXPECT_FALSE(map.IsPresent());

    // A block one byte longer than a chunk can hold is refused; the longest one is taken.
    const size_t fixedBytes = 16 + 12 + 2 + 2;
    const std::u16string longest((CClickableMapRecord::kMaxBlockSize - fixedBytes) / 2, u'x');
    const std::vector<uint8_t> fits = Block({{ClickMapBlockRegion::kWholeObject, {}, longest, u"", -1}});
    // Block sizes here are even, and the division above rounds down, so the longest one ends one
    // byte under the limit. Another character adds two bytes and goes one over.
    ASSERT_EQ(fits.size(), CClickableMapRecord::kMaxBlockSize - 1);
    EXPECT_EQ(map.SetMap(fits), 1);
    const std::vector<uint8_t> tooLong = Block({{ClickMapBlockRegion::kWholeObject, {}, longest + u"y", u"", -1}});
    EXPECT_EQ(map.SetMap(tooLong), 0);
    // The refused block must leave the previous long one in place.
    EXPECT_EQ(map.GetBlock().size(), fits.size());
}

}  // namespace
}  // namespace vlk
