// The rectangle unit: the rounding of its settings, the width and its clamping, the far edge
// dragged, and its ends.
#include <gtest/gtest.h>

#include "control/automation/edit/rect_unit.h"
#include "control/editing/range_unit.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

// ToTenths gives v * 10 / d and ScaleTenths gives v * d / 10, both rounded to the nearest whole
// number, with an exact half going toward zero for either sign.
TEST(RectUnitRounding, TenthsRoundToTheNearestWithAnExactHalfTowardZero) {
    struct Case {
        int32_t v, d, tenths;
    };
    // 7/4 is 17.5 tenths and becomes 17, and -7/4 becomes -17; 1/15 is 0.67 tenths and becomes 1.
    const Case toTenths[] = {{7, 4, 17}, {1, 15, 1}, {-1, 15, -1}, {3, 4, 7}, {-7, 4, -17}, {0, 9, 0}, {25, 10, 25}};
    for (const Case& c : toTenths) EXPECT_EQ(CRectUnit::ToTenths(c.v, c.d), c.tenths) << c.v << "/" << c.d;
    // 15 * 3 / 10 is 4.5 and becomes 4, while 16 * 3 / 10 is 4.8 and becomes 5; 5 * 1 / 10 is an
    // exact half and becomes 0.
    const Case scale[] = {{7, 1, 1}, {5, 1, 0}, {-7, 1, -1}, {-5, 1, 0}, {25, 10, 25}, {15, 3, 4}, {16, 3, 5}};
    for (const Case& c : scale) EXPECT_EQ(CRectUnit::ScaleTenths(c.v, c.d), c.tenths) << c.v << "*" << c.d;
    // Ten times INT32_MAX does not fit in 32 bits, so the result has to stop at the largest value
    // instead of wrapping.
    EXPECT_EQ(CRectUnit::ToTenths(INT32_MAX, 1), INT32_MAX) << "saturates";
}

class RectUnitTest : public ModeObjectFixture {
protected:
    // A rectangle over a horizontal line from x 1000 at the top 500; the area runs from 0 to
    // 3000, half the character size 10, 40 characters a line, minimum width 10.
    CRectUnit* SetUpRect(int32_t width = 200) {
        CRectUnit* unit = EnterMode<CRectUnit>(13);
        // The caller has to test for null, since a helper that returns a value cannot end the test
        // with an ASSERT.
        if (unit == nullptr) return nullptr;
        CRectGeometry geometry;
        geometry.Left = 1000;
        geometry.Top = 500;
        // Right is derived from the width so that the geometry agrees with itself: a width of 200
        // puts the far edge at 1200.
        geometry.Right = 1000 + width;
        geometry.Bottom = 800;
        geometry.MinWidth = 10;
        geometry.Width = width;
        geometry.Height = 300;
        geometry.Half = 10;
        geometry.AreaStart = 0;
        geometry.AreaEnd = 3000;
        geometry.LineCapacity = 40;
        EXPECT_EQ(unit->SetUp(CRectUnit::kRangeEvenSpacing, geometry, Caret().GetPosition(), Caret().GetPosition()), 1);
        // Drops what entering the mode and SetUp have logged, so the log starts with the test's
        // own calls.
        log_.lines.clear();
        return unit;
    }
};

TEST_F(RectUnitTest, TheSetUpHoldsItsFlagsAndTakesARelativeSetting) {
    CRectUnit* unit = SetUpRect();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->State(), CRectUnit::kSetUp);
    for (const int32_t flag : CRectUnit::kHeldFlags) EXPECT_TRUE(Control().TestStatusFlag(flag)) << flag;
    // The starting width is taken as a relative setting: 200 over the half size 10 is 20, kept as
    // 200 tenths.
    EXPECT_EQ(unit->GetRelWidthTenths(), 200);
    EXPECT_FALSE(unit->GetAbsWidth().has_value());
}

TEST_F(RectUnitTest, RelativeAndAbsoluteSettingsExcludeEachOther) {
    CRectUnit* unit = SetUpRect();
    ASSERT_NE(unit, nullptr);
    // 2.5 is kept as 25 tenths, and 25 * 10 / 10 gives a width of 25, so setting and width happen
    // to be the same number here.
    EXPECT_EQ(unit->PutRelWidth(2.5), 25);
    EXPECT_EQ(unit->GetRelWidthTenths(), 25);
    EXPECT_EQ(unit->GetWidth(), 25);
    EXPECT_DOUBLE_EQ(unit->GetRelWidth().value_or(-1), 2.5);
    EXPECT_FALSE(unit->GetAbsWidth().has_value());

    EXPECT_EQ(unit->PutAbsWidth(3), 300);
    EXPECT_EQ(unit->GetWidth(), 300);
    EXPECT_DOUBLE_EQ(unit->GetAbsWidth().value_or(-1), 3.0);
    EXPECT_FALSE(unit->GetRelWidth().has_value());
    // Left stays at 1000, so a width of 300 puts the far edge at 1300.
    EXPECT_EQ(unit->GetRect().Right, 1300) << "the far edge follows the width";

    // A width put keeps the absolute setting in force.
    EXPECT_EQ(unit->PutWidth(450), 450);
    EXPECT_EQ(unit->GetAbsWidthUnits(), 450);
}

TEST_F(RectUnitTest, TheWidthIsClampedToTheRoomBeforeTheAreaEndEvenBelowTheMinimum) {
    CRectUnit* unit = SetUpRect();
    ASSERT_NE(unit, nullptr);
    struct Case {
        int32_t put;
        int32_t width;
    };
    // Below the minimum of 10 the width becomes 10, even for a negative value. The upper limit is
    // the room from Left to the area's end, 3000 - 1000 = 2000, tried at 2000 and just past it.
    const Case cases[] = {{5, 10}, {-40, 10}, {1500, 1500}, {2000, 2000}, {2001, 2000}, {INT32_MAX, 2000}};
    for (const Case& c : cases) EXPECT_EQ(unit->PutWidth(c.put), c.width) << c.put;

    // An area whose room is smaller than the minimum width: the room wins.
    CRectGeometry narrow;
    // The room here is 3000 - 2995 = 5, less than the minimum of 10. A put of 100 gives 5, so the
    // limit to the room must be applied after the minimum.
    narrow.Left = 2995;
    narrow.Right = 3000;
    narrow.MinWidth = 10;
    narrow.Half = 10;
    narrow.AreaEnd = 3000;
    ASSERT_EQ(unit->SetUp(CRectUnit::kField, narrow, Caret().GetPosition(), Caret().GetPosition()), 1);
    EXPECT_EQ(unit->PutWidth(100), 5);
}

TEST_F(RectUnitTest, HostValuesOutOfRangeAreSaturatedNotUndefined) {
    CRectUnit* unit = SetUpRect();
    ASSERT_NE(unit, nullptr);
    // Not-a-number is taken as the setting 0, and the width then rises to the minimum of 10. The
    // huge values below end at the two limits, 2000 and 10.
    EXPECT_EQ(unit->PutAbsWidth(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(unit->GetWidth(), 10);
    static_cast<void>(unit->PutAbsWidth(1e300));
    EXPECT_EQ(unit->GetWidth(), 2000);
    static_cast<void>(unit->PutRelWidth(-1e300));
    EXPECT_EQ(unit->GetWidth(), 10);
}

TEST_F(RectUnitTest, TheFarEdgeFollowsADragWithinTheMinimumAndTheAreaEnd) {
    CRectUnit* unit = SetUpRect();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->PressAt({500, 650}), 0) << "away from the far edge";
    // The same point is accepted once the edge has been pressed, so a drag needs a successful
    // PressAt first.
    EXPECT_FALSE(unit->CanDragTo({1300, 650}, 1));
    // The far edge is at 1200, and a press 10 units beyond it still takes hold.
    ASSERT_EQ(unit->PressAt({1210, 660}), 1);
    EXPECT_EQ(unit->State(), CRectUnit::kEdgeDragged);
    EXPECT_TRUE(unit->CanDragTo({1300, 650}, 1));
    EXPECT_TRUE(unit->CanDragTo({1010, 650}, 0));
    // The lowest place for the edge is Left plus the minimum width, 1010, so 1005 is refused; 3001
    // lies past the area's end.
    EXPECT_FALSE(unit->CanDragTo({1005, 650}, 0));
    EXPECT_FALSE(unit->CanDragTo({3001, 650}, 0));

    struct Case {
        int32_t x;
        int32_t far;
    };
    // DragTo limits the point itself, without CanDragTo: 1003 and 800 both stop at 1010, and 5000
    // stops at 3000. Left stays at 1000, so the width is the far edge less 1000.
    const Case cases[] = {{1600, 1600}, {1003, 1010}, {800, 1010}, {5000, 3000}};
    for (const Case& c : cases) {
        unit->DragTo({c.x, 650});
        EXPECT_EQ(unit->GetRect().Right, c.far) << c.x;
        EXPECT_EQ(unit->GetWidth(), c.far - 1000) << c.x;
    }
    EXPECT_EQ(unit->Release(0), 1);
    // The state goes back to set up, but the held flags and the caret's rectangle bit are cleared,
    // so after a drag this state no longer implies the flags.
    EXPECT_EQ(unit->State(), CRectUnit::kSetUp);
    for (const int32_t flag : CRectUnit::kHeldFlags) EXPECT_FALSE(Control().TestStatusFlag(flag)) << flag;
    EXPECT_EQ(Caret().GetState() & caret_state::kRectangleActive, 0u);
}

TEST_F(RectUnitTest, StepsMoveTheFarEdgeOnlyForCountsOneAndTwo) {
    CRectUnit* unit = SetUpRect();
    ASSERT_NE(unit, nullptr);
    // Counts 3 and 0 must leave the width at 200. Count 1 moves the edge by 100, to 300, and the
    // step back restores 200.
    unit->Step(true, 3);
    unit->Step(true, 0);
    EXPECT_EQ(unit->GetWidth(), 200);
    unit->Step(true, 1);
    EXPECT_EQ(unit->GetWidth(), 300);
    unit->Step(false, 1);
    EXPECT_EQ(unit->GetWidth(), 200);
}

TEST_F(RectUnitTest, AStartOverARangeSpansItsTextOnTheLine) {
    // Both ends are copies of the caret's position, so they differ only in the character index and
    // item: from 0 up to 4, which covers four characters.
    CTextPos anchor = Caret().GetPosition();
    anchor.CharIndex = 0;
    anchor.Item = 0;
    CTextPos extent = anchor;
    extent.CharIndex = 4;
    extent.Item = 4;
    struct Case {
        int32_t type;
        int32_t started;
    };
    // A character range can start the unit, but a rectangle range is refused and must leave the
    // unit not set up.
    for (const Case c : {Case{CRangeUnit::kTypeCharacters, 1}, Case{CRangeUnit::kTypeRectangle, 0}}) {
        CRangeUnit range;
        range.Begin(c.type, anchor, extent);
        CRectUnit* unit = EnterMode<CRectUnit>(13);
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->StartFromRange(CRectUnit::kRangeEvenSpacing, range), c.started) << c.type;
        if (c.started == 0) {
            EXPECT_EQ(unit->State(), CRectUnit::kNotSetUp);
            continue;
        }
        EXPECT_EQ(unit->State(), CRectUnit::kSetUp);
        EXPECT_GT(unit->GetWidth(), 0) << "four characters wide";
        EXPECT_GT(unit->GetHeight(), 0) << "a line high";
        EXPECT_GT(unit->GetMinWidth(), 0) << "half the character size";
        EXPECT_GT(unit->GetRelWidthTenths(), 0);
        // Leaves mode 13, so that the next round enters it anew and does not meet the unit already
        // set up.
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
}

TEST_F(RectUnitTest, TheCancelCommandLeavesTheModeAndTheCompleteCommandKeepsIt) {
    CRectUnit* unit = SetUpRect();
    ASSERT_NE(unit, nullptr);
    IEditControllerSite& site = EditRoot().ControllerSite();
    // 33019 is handled, as its answer 1 shows, yet both the mode and the unit's state stay. 33020
    // goes back to mode 1, after which the unit is looked up again rather than reached through the
    // old pointer.
    EXPECT_EQ(site.RunModeObjectCommand(33019), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 13);
    EXPECT_EQ(unit->State(), CRectUnit::kSetUp);
    EXPECT_EQ(site.RunModeObjectCommand(33020), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(CurrentModeObject<CRectUnit>(EditRoot()), nullptr);
    EXPECT_EQ(site.RunModeObjectCommand(33020), 0) << "no object in mode 1";
}

}  // namespace
}  // namespace vlk::testing
