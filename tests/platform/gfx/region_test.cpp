/*
 * Checks how regions are built from rectangles, with and without a clip, and how two regions are
 * combined. Results are compared as rectangle lists, as bounds, or against a region united one
 * rectangle at a time, and a bitmap device builds one from logical rectangles and hands out a
 * handle.
 */
#include "platform/gfx/region.h"

#include <gtest/gtest.h>

#include "platform/gfx/devices.h"

namespace plat::gfx {
namespace {

TEST(RegionTest, RectanglesOutsideTheClientMakeNoRegion) {
    const Rect client{0, 0, 100, 100};
    // The first lies to the right of the client, the second merely touches its corner at 0,0, and
    // the third has no width.
    const Rect outside[] = {{200, 0, 300, 50}, {-50, -50, 0, 0}, {10, 10, 10, 40}};
    Region region;
    EXPECT_FALSE(MakeRegionFromRects(outside, &client, region));
    EXPECT_FALSE(MakeRegionFromRects(std::span<const Rect>{}, &client, region));

    // The second is cut at 100, and the third has its left and right swapped, which makes it 10 to
    // 20.
    const Rect mixed[] = {{200, 0, 300, 50}, {90, 90, 120, 120}, {20, 10, 10, 30}};
    ASSERT_TRUE(MakeRegionFromRects(mixed, &client, region));
    EXPECT_EQ(region.Rectangles(), (std::vector<Rect>{{10, 10, 20, 30}, {90, 90, 100, 100}}));
}

TEST(RegionTest, OverlappingAndTouchingRectanglesMakeTheirUnion) {
    // Holds an overlap, a contact at the corner 15,5, an exact duplicate, and a tall rectangle
    // crossed by a wider one.
    const Rect rects[] = {{0, 0, 10, 10}, {5, 5, 15, 15}, {15, 0, 20, 5}, {0, 0, 10, 10}, {2, 20, 4, 60}, {3, 30, 8, 40}};
    Region built;
    ASSERT_TRUE(MakeRegionFromRects(rects, nullptr, built));
    Region united;
    for (const Rect& r : rects) united.Unite(r);
    EXPECT_EQ(built, united);
    const Rect clip{3, 3, 16, 35};
    // The region built before is passed in again, so its old content must be replaced and not
    // added to.
    ASSERT_TRUE(MakeRegionFromRects(rects, &clip, built));
    united.IntersectWith(clip);
    EXPECT_EQ(built, united);
}

TEST(RegionTest, DeviceRegionsFromLogicalRectanglesSkipThoseOutside) {
    auto device = CreateBitmapDevice(Rect{0, 0, 50, 50}, 24, kWhite);
    ASSERT_TRUE(device);
    const Rect client{0, 0, 50, 50};
    const Rect outside[] = {{60, 0, 70, 10}};
    EXPECT_EQ(device->CreateRegionFromRects(outside, &client), 0u);
    const Rect inside[] = {{40, 40, 60, 60}};
    const ObjectHandle handle = device->CreateRegionFromRects(inside, &client);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(device->FindRegion(handle)->Bounds(), (Rect{40, 40, 50, 50}));
}

TEST(RegionTest, CombineModes) {
    const Region a(Rect{0, 0, 10, 10});
    const Region b(Rect{5, 0, 15, 10});
    struct Case {
        RegionCombine mode;
        std::vector<Rect> expected;
    };
    // The two squares share x 5 to 10; the copy mode takes the first region and ignores the
    // second.
    const Case cases[] = {
        {RegionCombine::kAnd, {{5, 0, 10, 10}}},
        {RegionCombine::kOr, {{0, 0, 15, 10}}},
        {RegionCombine::kXor, {{0, 0, 5, 10}, {10, 0, 15, 10}}},
        {RegionCombine::kDiff, {{0, 0, 5, 10}}},
        {RegionCombine::kCopy, {{0, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        Region out;
        ASSERT_TRUE(CombineRegions(a, b, c.mode, out));
        EXPECT_EQ(out.Rectangles(), c.expected) << static_cast<int>(c.mode);
    }
    Region out;
    EXPECT_FALSE(CombineRegions(a, b, static_cast<RegionCombine>(9), out));
    out = a;
    out.Offset(3, 4);
    EXPECT_EQ(out.Bounds(), (Rect{3, 4, 13, 14}));
}

}  // namespace
}  // namespace plat::gfx
