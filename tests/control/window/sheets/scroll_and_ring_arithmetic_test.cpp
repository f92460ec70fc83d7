// The arithmetic under the sheets' scrolling and repaint helpers: how far a rectangle scrolls
// into view, where a scroll target stops, how deferred areas gather and how a frame's ring
// widens.

#include <gtest/gtest.h>

#include <climits>

#include "control/window/sheets/deferred_area.h"
#include "control/window/sheets/sheet_page_helpers.h"
#include "control/window/sheets/sheet_walkers.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

TEST(ScrollToShow, MovesByWholeStepsPlusOneOrToTheStartOfWhatDoesNotFit) {
    struct Case {
        int32_t start, end;
        int32_t step;
        int32_t expected;
    };
    // Client area [0, 400).
    const Case cases[] = {
        {10, 390, 100, 0},       // inside
        {0, 400, 100, 0},        // exactly the client
        {300, 401, 100, 100},    // one pixel past the end: one step
        {300, 500, 100, 200},    // a whole step past: two steps
        {-1, 100, 100, -100},    // one pixel before the start
        {-250, 100, 100, -300},  // before the start by two and a half steps
        {-50, 500, 100, -50},    // larger than the client: its start
        {120, 900, 100, 120},
        {300, 401, 0, 2},        // a step below 1 counts as 1
        {INT32_MIN, INT32_MAX, 100, INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollToShowOnAxis(c.start, c.end, 0, 400, c.step), c.expected) << c.start << ".." << c.end;
    }
}

TEST(ScrollClamp, StopsAtZeroAndAtTheExtentLessTheClient) {
    EXPECT_EQ(ClampScrollOnAxis(500, 300, 400), 0);  // a document smaller than the window
    EXPECT_EQ(ClampScrollOnAxis(-20, 1000, 400), 0);
    EXPECT_EQ(ClampScrollOnAxis(250, 1000, 400), 250);
    EXPECT_EQ(ClampScrollOnAxis(900, 1000, 400), 600);
    EXPECT_EQ(ClampScrollOnAxis(INT32_MAX, int64_t{INT32_MAX} * 4, 10), INT32_MAX);
}

TEST(DeferredArea, GathersTheUnionOfWhatIsAdded) {
    CDeferredArea area(nullptr, 1, 0);
    area.Unite({10, 10, 20, 20});
    area.Unite({});
    area.Unite({0, 15, 12, 30});
    EXPECT_EQ(area.GetArea(), (gfx::Rect{0, 10, 20, 30}));
    EXPECT_FALSE(area.IsWholeWindow());
}

TEST(FrameRing, AThinTopMovesOutByHalfTheShortfallBeforeTheTwoPointWidening) {
    struct Case {
        FrameRing ring;
        FrameRing expected;
    };
    const Case cases[] = {
        // 3 points at the top: both top edges move out by 1, the inner one by 2.
        {{{10, 10, 110, 110}, {14, 13, 106, 106}}, {{8, 7, 112, 112}, {16, 17, 104, 104}}},
        // 0 points: out by 2, the inner by 3.
        {{{10, 10, 110, 110}, {14, 10, 106, 106}}, {{8, 6, 112, 112}, {16, 15, 104, 104}}},
        // Thick enough: only the widening.
        {{{10, 10, 110, 110}, {14, 14, 106, 106}}, {{8, 8, 112, 112}, {16, 16, 104, 104}}},
    };
    for (const Case& c : cases) {
        const FrameRing out = WidenFrameRing(c.ring);
        EXPECT_EQ(out.outer, c.expected.outer);
        EXPECT_EQ(out.inner, c.expected.inner);
    }
}

}  // namespace
}  // namespace vlk
