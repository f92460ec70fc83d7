// A scrolled sheet lets the sheets of the other tiles follow on the axis their tiles share.

#include <gtest/gtest.h>

#include "control/window/sheets/vire_sheet.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

using plat::gfx::Point;
using plat::gfx::Rect;

class SheetFollowTest : public testing::PaneFixture {};

TEST_F(SheetFollowTest, TilesOfOneColumnShareXAndTilesOfOneRowShareY) {
    // Tiles of one column have the same left and right edges, here 0 and 600, and tiles of one row
    // the same top and bottom. The gap of 4 between them must not keep them from being matched.
    const struct {
        Rect first;
        Rect second;
        bool followX;
        bool followY;
    } layouts[] = {
        {{0, 0, 600, 198}, {0, 202, 600, 400}, true, false},  // one column
        {{0, 0, 298, 400}, {302, 0, 600, 400}, false, true},  // one row
    };
    for (const auto& layout : layouts) {
        // A new control window for each layout keeps the second tile and the cleared follow flags
        // of one round out of the next.
        DestroyControlWindow(Control());
        MakeWindow({600, 400});
        CTileChild& first = FirstTile();
        ASSERT_TRUE(plat::win::MoveWindow(first.GetHandle(), layout.first));
        CTileChild* second = Manager().CreateTile(&first, layout.second);
        ASSERT_NE(second, nullptr);
        PumpMessages();
        auto* own = dynamic_cast<CVireSheet*>(first.GetActiveSheet());
        auto* other = dynamic_cast<CVireSheet*>(second->GetActiveSheet());
        ASSERT_NE(own, nullptr);
        ASSERT_NE(other, nullptr);
        own->ScrollTo(0, 0, 1);
        // The flag belongs to the sheet that scrolls: cleared here, it keeps this reset from
        // moving the first sheet, yet the other sheet still follows below.
        other->scrollFollow = 0;
        other->ScrollTo(0, 0, 1);
        const Point before = other->GetOrigin();

        own->ScrollTo(20, 30, 1);
        const Point target = own->GetOrigin();
        ASSERT_EQ(target, (Point{20, 30}));
        // The shared axis is converted by the ratio of the two scales and then clamped to the
        // other sheet's own range. With equal scales the column layout asks for x 20 and the old
        // y.
        const Point expected = other->ClampScroll(
            layout.followX ? target.x * other->GetScale().first / own->GetScale().first : before.x,
            layout.followY ? target.y * other->GetScale().second / own->GetScale().second : before.y);
        EXPECT_EQ(other->GetOrigin(), expected) << layout.followX;
        // Clamping could bring the expected origin back to the old one, and the check above would
        // then pass without a scroll.
        EXPECT_NE(other->GetOrigin(), before) << layout.followX;

        // With the follow flag cleared the other sheet stays.
        own->scrollFollow = 0;
        own->ScrollTo(5, 6, 1);
        EXPECT_EQ(other->GetOrigin(), expected);
    }
}

}  // namespace
}  // namespace vlk
