// The rectangles of header and footer boxes and the sizes of text columns.

#include "control/layout/pages/page_box_geometry.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

// A page 10000 x 14000 with margins of 1000 all round.
CAHeaderFooterRequest PageRequest(int32_t area, int32_t side) {
    CAHeaderFooterRequest r;
    r.areaIndex = area;
    r.side = side;
    r.presence = 1;
    r.isOn = 1;
    r.topMargin = r.bottomMargin = r.leftMargin = r.rightMargin = 1000;
    r.bodyRect = {1000, 1000, 9000, 13000};
    return r;
}

TEST(PageBoxGeometryTest, AreaZeroAtTheTopShrinksItsOffsetToMakeRoomForItsSize) {
    CAHeaderFooterRequest r = PageRequest(0, CAHeaderFooterRequest::kTop);
    r.size = 800;
    r.topOffset = 500;
    const CALayoutRect box = HeaderFooterRect(r);
    EXPECT_EQ(r.topOffset, 200);
    EXPECT_EQ(r.extent, 1000);
    // 1000 thick from the paper edge, kept to its own size from the body side.
    EXPECT_EQ(box.Top, 200);
    EXPECT_EQ(box.Bottom, 1000);
    EXPECT_EQ(box.Left, 1000);
    EXPECT_EQ(box.Right, 9000);
}

TEST(PageBoxGeometryTest, BoxesStandAgainstThePaperEdgeOfTheirSide) {
    struct Case {
        int32_t side;
        CALayoutRect expected;
    };
    const Case cases[] = {
        {CAHeaderFooterRequest::kTop, {1000, 300, 9000, 700}},
        {CAHeaderFooterRequest::kBottom, {1000, 13300, 9000, 13700}},
        {CAHeaderFooterRequest::kLeft, {300, 1000, 700, 13000}},
        {CAHeaderFooterRequest::kRight, {9300, 1000, 9700, 13000}},
    };
    for (const Case& c : cases) {
        CAHeaderFooterRequest r = PageRequest(3, c.side);
        r.topOffset = r.bottomOffset = r.leftOffset = r.rightOffset = 300;
        r.mirrors = 1;  // the margin less the far offset, no limit by the opposite margin
        const CALayoutRect box = HeaderFooterRect(r);
        EXPECT_EQ(box, c.expected) << c.side;
    }
}

TEST(PageBoxGeometryTest, AMirroredAreaMovesToTheOppositeSideOnFacingPages) {
    CAHeaderFooterRequest r = PageRequest(3, CAHeaderFooterRequest::kLeft);
    r.mirrors = 1;
    r.facingParity = 1;
    (void)HeaderFooterRect(r);
    EXPECT_EQ(r.side, CAHeaderFooterRequest::kRight);
    CAHeaderFooterRequest top = PageRequest(3, CAHeaderFooterRequest::kTop);
    top.mirrors = 1;
    top.facingParity = 1;
    top.splitMode = 2;
    (void)HeaderFooterRect(top);
    EXPECT_EQ(top.side, CAHeaderFooterRequest::kBottom);
}

TEST(PageBoxGeometryTest, PresenceCodesShowTheAreaOnTheirPages) {
    struct Case {
        int32_t presence;
        int32_t parity;
        bool shows;
    };
    const Case cases[] = {{1, 0, true}, {1, 1, true}, {2, 0, true},  {2, 1, false},
                          {3, 0, false}, {3, 1, true}, {0, 0, false}, {4, 1, false}};
    for (const Case& c : cases) {
        CAHeaderFooterRequest r;
        r.presence = c.presence;
        r.facingParity = c.parity;
        EXPECT_EQ(HeaderFooterShows(r), c.shows) << c.presence << ' ' << c.parity;
    }
}

TEST(PageBoxGeometryTest, VerticalWritingTurnsRectanglesIntoLineCoordinates) {
    const CALayoutRect box{100, 200, 300, 900};
    EXPECT_EQ(ToLineCoordinates(box, true, 2000), (CALayoutRect{200, 1700, 900, 1900}));
    EXPECT_EQ(ToLineCoordinates(box, false, 2000), box);
}

TEST(PageBoxGeometryTest, GapsShrinkUntilTheColumnsFit) {
    // Three columns 10000 wide with gaps of 6000: the gaps shrink by 100 until they fit.
    const CAColumnSizes three = ColumnSizes(10000, 6000, 2);
    EXPECT_EQ(three.gap, 5000);
    EXPECT_EQ(three.size, 0);
    const CAColumnSizes two = ColumnSizes(10000, 1000, 1);
    EXPECT_EQ(two.size, 4500);
    EXPECT_EQ(two.gap, 1000);
    // A body too small for any column gives columns of size 0, with or without gaps.
    EXPECT_EQ(ColumnSizes(-500, 0, 0).size, 0);
    EXPECT_EQ(ColumnSizes(-500, 200, 3).size, 0);
    EXPECT_EQ(ColumnSizes(-500, 200, 3).gap, 0);
}

TEST(PageBoxGeometryTest, TheLargestGapAStyleAllowsShrinksAtOnce) {
    // A gap near the 32-bit limit needs some 21 million rounds of 100; every page of a document
    // with such a style asks for its columns, so the answer must not take a round at a time.
    struct Case {
        int32_t extent, gap, columnIndex, size, shrunkGap;
    };
    const Case cases[] = {
        {10000, 0x7FFFFFFF, 1, 26, 9947},
        {10000, 0x7FFFFFFF, 9, 57, 1047},
        {0, 0x7FFFFFFF, 1, 0, 0},  // the gap gives everything back
    };
    for (int round = 0; round < 100000; ++round) {
        for (const Case& c : cases) {
            const CAColumnSizes sizes = ColumnSizes(c.extent, c.gap, c.columnIndex);
            ASSERT_EQ(sizes.size, c.size) << c.columnIndex;
            ASSERT_EQ(sizes.gap, c.shrunkGap) << c.columnIndex;
        }
    }
}

}  // namespace
}  // namespace vlk
