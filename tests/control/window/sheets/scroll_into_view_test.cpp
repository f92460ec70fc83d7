// The computations of scrolling the caret into view: the caret's scroll delta (print image and
// draft), the acceleration of repeated scrolls, keeping the target in the window and the page
// snap.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "control/window/sheets/scroll_into_view.h"

namespace {

using plat::gfx::Point;
using plat::gfx::Rect;
using plat::gfx::Size;
using vlk::CALayoutKey;

vlk::CaretScrollInputs Inputs(bool vertical) {
    vlk::CaretScrollInputs inputs;
    inputs.client = {0, 0, 1000, 800};
    inputs.unitX = 100;
    inputs.unitY = 100;
    inputs.vertical = vertical;
    return inputs;
}

TEST(ComputeCaretScrollTest, WholeUnitsAcrossTheLinesExactEdgeAlongThem) {
    struct Case {
        const char* name;
        bool vertical;
        Rect rect;
        Point expected;
    };
    const Case cases[] = {
        {"30 right, horizontal: one unit", false, {1010, 100, 1030, 120}, {100, 0}},
        {"250 left, horizontal: one unit more", false, {-250, 100, -230, 120}, {-300, 0}},
        {"30 below, horizontal: exact", false, {100, 790, 120, 830}, {0, 30}},
        {"40 above, horizontal: exact", false, {100, -40, 120, -20}, {0, -40}},
        {"30 below, vertical: one unit", true, {100, 790, 120, 830}, {0, 100}},
        {"30 right, vertical: exact", true, {1010, 100, 1030, 120}, {30, 0}},
        {"taller than the window: its top", false, {100, -500, 120, 1000}, {0, -500}},
        {"wider than the window: its left", false, {-50, 100, 1200, 120}, {-50, 0}},
        {"inside: nothing", false, {100, 100, 120, 120}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vlk::ComputeCaretScroll(c.rect, Inputs(c.vertical)), c.expected) << c.name;
    }
}

TEST(ComputeCaretScrollTest, NeighbourLinesFirstParagraphAndSpacing) {
    vlk::CaretScrollInputs inputs = Inputs(false);
    inputs.furtherLine = true;
    // Near the bottom edge, three more line heights come into view.
    EXPECT_EQ(vlk::ComputeCaretScroll({100, 790, 120, 830}, inputs), (Point{0, 30 + 3 * 40}));
    // Far from the edge, only the rectangle.
    EXPECT_EQ(vlk::ComputeCaretScroll({100, 900, 120, 940}, inputs), (Point{0, 140}));

    inputs.furtherLine = false;
    inputs.firstParagraph = true;
    inputs.firstParagraphExtra = {70, 70};
    inputs.trimLineSpacing = true;
    // Above the window at the first paragraph: the page margin above it too, 2 points for the
    // line spacing.
    EXPECT_EQ(vlk::ComputeCaretScroll({100, -40, 120, -20}, inputs), (Point{0, -40 - 2 - 70}));
    // Right of the window at the first paragraph (vertical writing starts at the right).
    inputs.vertical = true;
    EXPECT_EQ(vlk::ComputeCaretScroll({1010, 100, 1030, 120}, inputs), (Point{30 + 70, 0}));
}

TEST(ComputeCaretScrollTest, ZeroScrollUnitsDoNotDivideByZero) {
    vlk::CaretScrollInputs inputs = Inputs(false);
    inputs.unitX = 0;
    inputs.unitY = -5;
    EXPECT_EQ(vlk::ComputeCaretScroll({1010, 100, 1030, 120}, inputs), (Point{31, 0}));
}

TEST(ComputeDraftCaretScrollTest, ExactAlongTheColumnAndThreeHeightsFurtherInRuledLines) {
    const Rect client{0, 0, 1000, 800};
    struct Case {
        const char* name;
        Rect rect;
        bool ruledLines;
        Point expected;
    };
    const Case cases[] = {
        {"30 below: exact", {100, 790, 120, 830}, false, {0, 30}},
        {"40 above: exact", {100, -40, 120, -20}, false, {0, -40}},
        {"30 below, ruled lines: three heights more", {100, 790, 120, 830}, true, {0, 30 + 3 * 40}},
        {"40 above, ruled lines: three heights more", {100, -40, 120, -20}, true, {0, -40 - 3 * 20}},
        {"inside, ruled lines: nothing", {100, 100, 120, 120}, true, {0, 0}},
        {"taller than the window, ruled lines: its top", {100, -500, 120, 1000}, true, {0, -500}},
        {"30 right: one unit", {1010, 100, 1030, 120}, true, {100, 0}},
        {"250 left: one unit more", {-250, 100, -230, 120}, false, {-300, 0}},
        {"wider than the window: its left", {-50, 100, 1200, 120}, false, {-50, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vlk::ComputeDraftCaretScroll(c.rect, client, 100, c.ruledLines), c.expected) << c.name;
    }
    EXPECT_EQ(vlk::ComputeDraftCaretScroll({1010, 100, 1030, 120}, client, 0, false), (Point{31, 0})) << "no unit";
}

// Repeats a delta n times against one state and gives the last result.
Point Repeat(vlk::ScrollRepeatState& state, Point delta, int32_t times, const vlk::ScrollAccelerationInputs& inputs) {
    Point result;
    for (int32_t i = 0; i < times; ++i) result = vlk::AccelerateScrollDelta(state, delta, inputs);
    return result;
}

TEST(AccelerateScrollDeltaTest, CaretDrivenStepsGrowWithRepeatsWithinHalfTheWindow) {
    vlk::ScrollAccelerationInputs inputs;
    inputs.step = {100, 100};
    inputs.client = {4000, 4000};
    inputs.caretDriven = true;
    vlk::ScrollRepeatState state;
    const Point down{0, 30};
    // The first 20 scrolls keep the asked delta.
    EXPECT_EQ(Repeat(state, down, 20, inputs), down);
    EXPECT_EQ(state.repeatCount, 20);
    // From the 20th repeat on: two steps; from the 40th: four.
    EXPECT_EQ(Repeat(state, down, 1, inputs), (Point{0, 200}));
    EXPECT_EQ(Repeat(state, down, 20, inputs), (Point{0, 400}));
    // From the 120th: twelve steps.
    EXPECT_EQ(Repeat(state, down, 80, inputs), (Point{0, 1200}));
    EXPECT_EQ(Repeat(state, down, 1000, inputs), (Point{0, 1200}));
    EXPECT_EQ(state.repeatCount, vlk::ScrollRepeatState::kMaxRepeat);

    // A window 1000 high: never more than 500, in whole steps; never less than asked.
    inputs.client = {1000, 1000};
    EXPECT_EQ(Repeat(state, down, 1, inputs), (Point{0, 500}));
    inputs.step = {100, 700};
    EXPECT_EQ(Repeat(state, {0, 30}, 1, inputs), (Point{0, 30}));
}

TEST(AccelerateScrollDeltaTest, ReversingResetsAndKeyScrollsStartFaster) {
    vlk::ScrollAccelerationInputs inputs;
    inputs.step = {100, 100};
    inputs.client = {4000, 4000};
    inputs.caretDriven = true;
    vlk::ScrollRepeatState state;
    EXPECT_EQ(Repeat(state, {0, 30}, 45, inputs), (Point{0, 400}));
    // Reversing ends the repeat; the next scroll starts a new one unaccelerated.
    EXPECT_EQ(Repeat(state, {0, -30}, 1, inputs), (Point{0, -30}));
    EXPECT_EQ(state.repeatCount, 0);
    EXPECT_EQ(Repeat(state, {0, -30}, 2, inputs), (Point{0, -30}));

    // A scroll key (not the caret) goes four steps at once, keeping its sign, on each moving axis.
    inputs.caretDriven = false;
    vlk::ScrollRepeatState keys;
    EXPECT_EQ(Repeat(keys, {-10, 0}, 1, inputs), (Point{-400, 0}));
    EXPECT_TRUE(keys.lineChanged);
}

TEST(AccelerateScrollDeltaTest, CaretReachingAnotherLineIsNoted) {
    vlk::ScrollAccelerationInputs inputs;
    inputs.step = {100, 100};
    inputs.client = {4000, 4000};
    inputs.caretDriven = true;
    inputs.caretLineKey = CALayoutKey{1, 0, 5, 0, 0};
    vlk::ScrollRepeatState state;
    (void)Repeat(state, {0, 30}, 3, inputs);
    EXPECT_FALSE(state.lineChanged);
    inputs.caretLineKey->Extra3 = 1;
    (void)Repeat(state, {0, 30}, 1, inputs);
    EXPECT_TRUE(state.lineChanged);
}

TEST(KeepRectInClientTest, TheTargetStaysInsideAfterTheScroll) {
    const Rect client{0, 0, 1000, 800};
    const Rect rect{100, 600, 120, 700};
    EXPECT_EQ(vlk::KeepRectInClient(client, {0, 500}, rect), (Point{0, 500}));
    // Too far: the rectangle's top would leave the window.
    EXPECT_EQ(vlk::KeepRectInClient(client, {0, 900}, rect), (Point{0, 600}));
    // Not far enough: its bottom would stay below.
    EXPECT_EQ(vlk::KeepRectInClient(client, {0, 0}, {100, 900, 120, 950}), (Point{0, 150}));
    EXPECT_EQ(vlk::KeepRectInClient(client, {-900, 0}, rect), (Point{-880, 0}));
}

TEST(SnapDeltaToPageTest, PageEdgesComeAMarginInsideTheWindow) {
    vlk::PageSnapInputs inputs;
    inputs.client = {0, 0, 1000, 800};
    inputs.margin = {50, 50};
    // After scrolling 100 down the page (top -600, bottom 500) ends inside the window: its end
    // and the margin go to the window's bottom.
    inputs.page = {0, -500, 600, 600};
    EXPECT_EQ(vlk::SnapDeltaToPage({0, 100}, inputs), (Point{0, 100 + 500 + 50 - 800}));
    // The next page starts inside the window: its top goes a margin below the window's top.
    inputs.page = {0, 400, 600, 1400};
    EXPECT_EQ(vlk::SnapDeltaToPage({0, 100}, inputs), (Point{0, 100 + 300 - 50}));
    // On the same page, a forward move does not snap to the page's start.
    inputs.samePage = true;
    EXPECT_EQ(vlk::SnapDeltaToPage({0, 100}, inputs), (Point{0, 100}));
    // A last scroll the other way, on another page: no snap.
    inputs.samePage = false;
    inputs.vScrollDir = 2;
    EXPECT_EQ(vlk::SnapDeltaToPage({0, 100}, inputs), (Point{0, 100}));
    // No delta on an axis: nothing there.
    EXPECT_EQ(vlk::SnapDeltaToPage({0, 0}, inputs), (Point{0, 0}));
}

TEST(ScrollDirectionCodeTest, Codes) {
    EXPECT_EQ(vlk::ScrollDirectionCode({5, 0}), 8);
    EXPECT_EQ(vlk::ScrollDirectionCode({-5, 3}), 4 | 2);
    EXPECT_EQ(vlk::ScrollDirectionCode({0, -1}), 1);
    EXPECT_EQ(vlk::ScrollDirectionCode({0, 0}), 0);
}

}  // namespace
