// Where a drawn line runs by its direction code, and that a single point or an unknown code
// draws nothing.

#include <gtest/gtest.h>

#include <optional>

#include "control/view/objects/view_object_units.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

TEST(DrawnLine, TheDirectionCodeChoosesTheLineThroughTheRectangle) {
    const gfx::Rect r{100, 200, 301, 400};
    const struct {
        int32_t code;
        gfx::Rect rect;
        int32_t direction;
        bool links;
    } cases[] = {
        {0, {100, 300, 301, 300}, 0, false},  // across the middle
        {1, {200, 200, 200, 400}, 0, false},  // down the middle
        {2, r, 0, true},                      // top left to bottom right
        {3, r, 1, true},
        {4, r, 2, true},
        {5, r, 3, true},
    };
    for (const auto& c : cases) {
        const std::optional<CDrawnLineSpan> span = DrawnLineSpanOf(r, c.code);
        ASSERT_TRUE(span.has_value()) << c.code;
        EXPECT_EQ(span->rect, c.rect) << c.code;
        EXPECT_EQ(span->direction, c.direction) << c.code;
        EXPECT_EQ(span->linksFrames, c.links) << c.code;
    }
    EXPECT_FALSE(DrawnLineSpanOf(r, 6).has_value());
    EXPECT_FALSE(DrawnLineSpanOf(r, -1).has_value());
    for (const int32_t code : {0, 1, 2}) EXPECT_FALSE(DrawnLineSpanOf({50, 60, 50, 60}, code).has_value()) << code;
}

}  // namespace
}  // namespace vlk::testing
