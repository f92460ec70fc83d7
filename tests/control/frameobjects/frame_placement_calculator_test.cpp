// Where the placement calculator puts a frame: at a point, aligned inside its area (horizontal
// and vertical writing) or its page, held inside unless the frame may leave, and the settings it
// refuses.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "control/frameobjects/frame_placement_calculator.h"
#include "control/frames/layout_box_doc_frame.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace {

using FramePlacementCalculatorTest = testing::FrameControllerFixture;

// Each row gives a frame's settings and the rectangle Place must return for them. Type 0 lands at
// the point passed in, type 1 is aligned inside the second rectangle, and type 2 is aligned inside
// the first rectangle for base 1 or the second for base 0. A new frame is registered for each row,
// so no setting carries over from the row before.
TEST_F(FramePlacementCalculatorTest, FramesLandByTypeAlignmentAndTheirLeaveToStandOutside) {
    struct Case {
        const char* what;
        int16_t type;
        int16_t base;
        int16_t hAlign;
        int16_t vAlign;
        // Measured inward from the edge the alignment picks: with hAlign 2 on the 20000 wide
        // paper, an offset of 100 and a width of 1000 give a left edge of 20000 - 100 - 1000 =
        // 18900. A centred frame ignores it, as (4000 - 1000) / 2 = 1500 shows.
        int32_t hOffset;
        int32_t vOffset;
        int32_t width;
        int32_t height;
        bool mayLeave;
        bool vertical;
        CALayoutRect first;
        CALayoutRect second;
        int32_t y;
        CALayoutRect expected;
    };
    const CALayoutRect paper{0, 0, 20000, 30000};
    const CALayoutRect body{2000, 3000, 18000, 27000};
    // Its origin is away from zero on purpose: the expected left edge for an offset of 200 is 200,
    // not 1200, so results for type 1 are relative to the area's corner.
    const CALayoutRect wideArea{1000, 2000, 5000, 9000};
    // Narrower than the 1500 wide frames put in it, so end alignment gives 1000 - 100 - 1500 =
    // -600, which is held at 0 unless the frame may leave or stands above the area.
    const CALayoutRect narrowArea{0, 0, 1000, 400};
    // In the vertical rows the frame is placed from the right: its right edge is at 4000 - 300 =
    // 3700. The page frame on the body starts at 2000 + 17500 = 19500 and would end at 20500, so
    // it is pushed back to 19000 to stay on the paper, although it still leaves the body.
    const Case cases[] = {
        {"at the point", 0, 0, 0, 0, 0, 0, 1000, 500, false, false, paper, body, 400, {300, 400, 1300, 900}},
        {"area, left", 1, 0, 0, 0, 200, 50, 1000, 500, false, false, paper, wideArea, 100, {200, 150, 1200, 650}},
        {"area, centred", 1, 0, 1, 0, 200, 50, 1000, 500, false, false, paper, wideArea, 100, {1500, 150, 2500, 650}},
        {"area, right, too wide: held at 0", 1, 0, 2, 0, 100, 50, 1500, 500, false, false, paper, narrowArea, 100,
         {0, 150, 1500, 650}},
        {"area, right, too wide, may leave", 1, 0, 2, 0, 100, 50, 1500, 500, true, false, paper, narrowArea, 100,
         {-600, 150, 900, 650}},
        {"area, right, above the area: not held", 1, 0, 2, 0, 100, -500, 1500, 500, false, false, paper, narrowArea, 100,
         {-600, -400, 900, 100}},
        {"area, vertical", 1, 0, 0, 0, 300, 200, 1000, 500, false, true, paper, {0, 0, 4000, 6000}, 100,
         {2700, 300, 3700, 800}},
        {"area, vertical, too tall: held at the top", 1, 0, 2, 0, 0, 200, 1000, 500, false, true, paper,
         {0, 0, 4000, 400}, 100, {2700, 0, 3700, 500}},
        {"page, on the paper", 2, 1, 2, 1, 100, 0, 1000, 2000, false, false, paper, body, 0, {18900, 14000, 19900, 16000}},
        {"page, on the body, held on the paper", 2, 0, 0, 0, 17500, 0, 1000, 2000, false, false, paper, body, 0,
         {19000, 3000, 20000, 5000}},
        {"page, on the body, may leave", 2, 0, 0, 0, 17500, 0, 1000, 2000, true, false, paper, body, 0,
         {19500, 3000, 20500, 5000}},
    };
    for (const Case& c : cases) {
        const int32_t frame = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
        ASSERT_GE(frame, 0);
        frames->SetType(frame, c.type);
        frames->SetPageFrameBase(frame, c.base);
        frames->SetHAlign(frame, c.hAlign);
        frames->SetVAlign(frame, c.vAlign);
        frames->SetHOffset(frame, c.hOffset);
        frames->SetVOffset(frame, c.vOffset);
        frames->SetSize(frame, c.width, c.height);
        frames->GetFrame(frame)->SetMayLeaveArea(c.mayLeave);
        CFramePlacementCalculator calculator(*frames);
        CALayoutRect out{};
        // The x of 300 shows up as the left edge of the row for type 0, while the horizontal rows
        // for type 1 take their left edge from the alignment alone.
        ASSERT_EQ(calculator.Place(c.first, c.second, 300, c.y, frame, c.vertical, out), 1) << c.what;
        EXPECT_EQ(out.Left, c.expected.Left) << c.what;
        EXPECT_EQ(out.Top, c.expected.Top) << c.what;
        EXPECT_EQ(out.Right, c.expected.Right) << c.what;
        EXPECT_EQ(out.Bottom, c.expected.Bottom) << c.what;
    }
}

// A refusal is a return of 0 with the caller's rectangle left as it was, so a caller has to test
// the result before using the rectangle.
TEST_F(FramePlacementCalculatorTest, UnknownTypesBasePositionsAndFramesPlaceNothing) {
    struct Case {
        const char* what;
        int16_t type;
        int16_t base;
    };
    const Case cases[] = {{"type 3", 3, 0}, {"page frame of base 2", 2, 2}, {"negative type", -1, 0}};
    for (const Case& c : cases) {
        const int32_t frame = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
        frames->SetType(frame, c.type);
        frames->SetPageFrameBase(frame, c.base);
        frames->SetSize(frame, 100, 100);
        CFramePlacementCalculator calculator(*frames);
        // Distinct non-zero values, so that a refused call that cleared or filled the rectangle
        // would be noticed.
        const CALayoutRect untouched{1, 2, 3, 4};
        CALayoutRect out = untouched;
        EXPECT_EQ(calculator.Place({0, 0, 1000, 1000}, {0, 0, 1000, 1000}, 0, 0, frame, false, out), 0) << c.what;
        EXPECT_EQ(out.Left, untouched.Left) << c.what;
    }
    CFramePlacementCalculator calculator(*frames);
    CALayoutRect out{};
    // An index past the last slot and the index -1 are both refused, not only bad settings on a
    // frame that exists.
    EXPECT_FALSE(calculator.LoadPlacement(frames->GetSlotCount() + 5));
    EXPECT_EQ(calculator.Place({0, 0, 1000, 1000}, {0, 0, 1000, 1000}, 0, 0, -1, false, out), 0);
}

}  // namespace
}  // namespace vlk
