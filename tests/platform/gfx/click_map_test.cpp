/*
 * Checks that ClickMap turns a point into the index of the region under it, or -1 when there is
 * none. Set takes the whole list at once and returns 1 when it is accepted or 0 when it is
 * refused, in which case the earlier map stays in force. The small builders fill in only the
 * fields that their kind of region uses.
 */
#include "platform/gfx/click_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat::gfx {
namespace {

ClickRegion Rectangle(const Rect& rect) { return {ClickRegion::Kind::kRectangle, rect, {}, 0, 0, {}}; }
ClickRegion Ellipse(Point centre, int32_t rx, int32_t ry) { return {ClickRegion::Kind::kEllipse, {}, centre, rx, ry, {}}; }
// A span owns nothing, so the caller's point array must outlive the use of the region.
ClickRegion Polygon(std::span<const Point> points) { return {ClickRegion::Kind::kPolygon, {}, {}, 0, 0, points}; }

TEST(ClickMapTest, TheLaterOfOverlappingRegionsWins) {
    const Point triangle[] = {{200, 0}, {300, 100}, {200, 100}};
    const ClickRegion regions[] = {
        Rectangle({0, 0, 100, 100}),
        Rectangle({50, 50, 150, 150}),
        Ellipse({100, 100}, 10, 10),
        Polygon(triangle),
    };
    ClickMap map;
    ASSERT_EQ(map.Set(regions), 1);
    EXPECT_EQ(map.Count(), 4u);
    struct Case {
        Point p;
        int32_t hit;
    };
    // (108, 95) is in the ellipse, as 0.64 + 0.25 is below 1; (150, 150) is on the excluded corner
    // of region 1.
    const Case cases[] = {
        {{10, 10}, 0}, {{60, 60}, 1}, {{140, 140}, 1}, {{100, 100}, 2}, {{108, 95}, 2},
        {{210, 90}, 3}, {{290, 10}, -1}, {{150, 150}, -1}, {{-1, 0}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(map.HitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
}

TEST(ClickMapTest, OneBadRegionRefusesTheWholeMap) {
    const Point line[] = {{0, 0}, {10, 10}, {20, 20}};
    const Point pair[] = {{0, 0}, {10, 10}};
    const std::vector<ClickRegion> bad = {
        Rectangle({10, 10, 10, 50}), Rectangle({50, 10, 10, 50}), Ellipse({5, 5}, 0, 3),
        Ellipse({5, 5}, 3, -3),      Polygon(line),               Polygon(pair),
    };
    ClickMap map;
    const ClickRegion good[] = {Rectangle({0, 0, 100, 100})};
    ASSERT_EQ(map.Set(good), 1);
    for (const ClickRegion& region : bad) {
        // The valid region comes first, so a Set that stored regions while checking them would
        // lose the old map and miss (50, 50).
        const ClickRegion regions[] = {Rectangle({0, 0, 5, 5}), region};
        EXPECT_EQ(map.Set(regions), 0);
        EXPECT_EQ(map.Count(), 1u);
        EXPECT_EQ(map.HitTest({50, 50}), 0);
    }
    EXPECT_EQ(map.Set(std::vector<ClickRegion>(ClickMap::kMaxRegions + 1, good[0])), 0);
    // An empty list is valid and clears the map.
    EXPECT_EQ(map.Set({}), 1);
    EXPECT_EQ(map.HitTest({50, 50}), -1);
}

}  // namespace
}  // namespace plat::gfx
