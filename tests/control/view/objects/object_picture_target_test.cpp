// The rectangle an embedded object's picture is drawn into: the frame moved by the stored offset
// and sized by the stored extent, an edge within one unit of the frame's taken as the frame's.

#include "control/view/objects/object_picture_target.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vlk {
namespace {

TEST(ObjectPictureTargetTest, ExtentAndOffsetPlaceThePictureAndRoundingKeepsItToTheFrame) {
    constexpr plat::gfx::Rect kFrame{100, 200, 1100, 800};
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        plat::gfx::Size extent;
        plat::gfx::Point offset;
        plat::gfx::Rect target;
    } const cases[] = {
        {{1000, 600}, {0, 0}, kFrame},                        // the frame's own size
        {{1001, 601}, {0, 0}, kFrame},                        // one unit over: the right and bottom lines stay inside
        {{999, 599}, {0, 0}, kFrame},                         // one unit short
        {{1002, 598}, {0, 0}, {100, 200, 1102, 798}},         // further: the extent as stored
        {{2000, 1200}, {0, 0}, {100, 200, 2100, 1400}},       // a larger picture, cut by the clip
        {{1000, 600}, {50, -20}, {50, 220, 1050, 820}},       // moved by its offset
        {{1000, 600}, {1, 1}, kFrame},                        // an offset of a unit is rounding too
        {{0, 600}, {50, 50}, kFrame},                         // no stored extent: the frame
        {{kMax, kMax}, {-kMax, -kMax}, {kMax, kMax, kMax, kMax}},  // held within 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ObjectPictureTarget(kFrame, c.extent, c.offset), c.target)
            << c.extent.width << "x" << c.extent.height << " at " << c.offset.x << "," << c.offset.y;
    }
}

}  // namespace
}  // namespace vlk
