// The offsets that put a page-anchored frame at a rectangle, against its page or its body by its
// page-frame base and by its alignment: a frame laid out again at the offsets stands there.
#include <gtest/gtest.h>

#include "control/layout/pages/layout_manager.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk::testing {
namespace {

using FrameOffsetsTest = FrameControllerFixture;

TEST_F(FrameOffsetsTest, APageAnchoredFrameStandsWhereItsOffsetsWereTakenFor) {
    CALayoutManager& layout = *document.manager;
    CALayoutRect page;
    CALayoutRect body;
    ASSERT_TRUE(layout.GetPageRect(0, layout.GetPageStyle(0), page));
    ASSERT_TRUE(layout.GetBodyRect(0, layout.GetPageStyle(0), body));
    ASSERT_FALSE(page == body);
    struct Case {
        int16_t base;    // 0 against the body, 1 against the page
        int16_t hAlign;  // 0 from the start edge, 2 from the end edge
        bool laidOut;    // the layout reads the offset (it aligns an end-aligned frame itself)
    } cases[] = {{0, 0, true}, {1, 0, true}, {0, 2, false}, {1, 2, false}};
    for (const Case& c : cases) {
        const int32_t frame = PlacedFrame(true);
        frames->SetPageFrameBase(frame, c.base);
        frames->SetHAlign(frame, c.hAlign);
        frames->SetOffset(frame, FramePoint{3000, 4000});
        ASSERT_EQ(layout.PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
        CALayoutRect placed;
        ASSERT_EQ(layout.GetFrameRect(frame, placed), 1);
        CALayoutRect target = placed;
        target.Offset(700, -500);
        const FramePoint offsets = controller->OffsetsToPlace(frame, placed, target);
        const CALayoutRect& container = c.base == 1 ? page : body;
        EXPECT_EQ(offsets.x, c.hAlign == 0 ? target.Left - container.Left : container.Right - target.Right)
            << c.base << " " << c.hAlign;
        EXPECT_EQ(offsets.y, target.Top - container.Top) << c.base << " " << c.hAlign;
        if (!c.laidOut) continue;
        frames->SetOffset(frame, offsets);
        ASSERT_EQ(layout.PlaceTextFrame(frame, nullptr, 0, 0, 0, 0, 0), 1);
        CALayoutRect again;
        ASSERT_EQ(layout.GetFrameRect(frame, again), 1);
        EXPECT_EQ(again, target) << c.base;
    }
}

}  // namespace
}  // namespace vlk::testing
