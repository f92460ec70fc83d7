#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "control/view/canvas/rir_canvas.h"
#include "control/window/ime/composition_display.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// Logical units (hundredths of a millimetre) of n device points at the screen's 96 per inch.
constexpr int32_t Points(int32_t n) { return (n * 2540 + 48) / 96; }

// Three styles as an input method sets them: plain input, the target clause white on navy,
// a converted clause underlined with a single line.
plat::ime::AttributeStyles TestStyles() {
    plat::ime::AttributeStyles styles{};
    styles[1] = {0x800000, 0xFFFFFF, 0};
    styles[2] = {0xFFFFFF, 0, 1};
    return styles;
}

// One "text x,y glyphs=n size=s colour=c rop=r "codes"" line of the trace.
struct TextLine {
    int32_t x = 0, y = 0, glyphs = 0, size = 0;
    unsigned colour = 0;
};

// A display without a sheet drawing on a trace canvas in hundredths of a millimetre.
class CompositionDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(canvas_.SetMapping(kMappingHundredthMm), 1); }

    void StartOn(const gfx::Rect& clip, gfx::Point origin, int32_t size, bool vertical) {
        display_.StartOn(canvas_, clip, origin, size, vertical, TestStyles());
    }
    int32_t Show(const std::u16string& text, std::vector<uint16_t> attrs, int32_t changeStart = 0) {
        attrs.resize(text.size(), 0);
        mark_ = canvas_.Lines().size();
        return display_.Update(nullptr, text, attrs, {}, changeStart, static_cast<int32_t>(text.size()), 0, true);
    }
    // The trace lines since the last Show that start with `head`.
    std::vector<std::string> LinesSince(const std::string& head) const {
        std::vector<std::string> out;
        for (size_t i = mark_; i < canvas_.Lines().size(); ++i) {
            if (canvas_.Lines()[i].rfind(head, 0) == 0) out.push_back(canvas_.Lines()[i]);
        }
        return out;
    }
    std::vector<TextLine> Texts() const {
        std::vector<TextLine> out;
        for (const std::string& line : LinesSince("text ")) {
            TextLine t;
            if (std::sscanf(line.c_str(), "text %d,%d glyphs=%d size=%d colour=%x", &t.x, &t.y, &t.glyphs, &t.size,
                            &t.colour) == 5) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Filled rectangles (device pixels) with their brush colour.
    std::vector<std::pair<gfx::Rect, unsigned>> Fills() const {
        std::vector<std::pair<gfx::Rect, unsigned>> out;
        for (const std::string& line : LinesSince("rectangle ")) {
            gfx::Rect r;
            unsigned brush = 0;
            if (std::sscanf(line.c_str(), "rectangle %d,%d,%d,%d rop=cc brush=%x", &r.left, &r.top, &r.right,
                            &r.bottom, &brush) == 5) {
                out.push_back({r, brush});
            }
        }
        return out;
    }
    int32_t DevicePoints(int32_t logical) {
        gfx::Size out;
        EXPECT_EQ(canvas_.LogicalToDeviceSize({logical, logical}, out), 1);
        return out.height;
    }
    int32_t DeviceY(int32_t logicalY) {
        gfx::Point out;
        EXPECT_EQ(canvas_.LogicalToDevicePoint({0, logicalY}, out), 1);
        return out.y;
    }

    testing::TraceCanvas canvas_{{800, 600}};
    CAImageWmeseg display_{nullptr, nullptr};
    size_t mark_ = 0;
};

TEST_F(CompositionDrawingTest, TheCharacterSizeIsKeptWithinNineAndFiftyPointsOnTheScreen) {
    struct Case {
        int32_t points;
        int32_t drawn;
    };
    const Case cases[] = {{6, 9}, {7, 9}, {8, 8}, {20, 20}, {50, 50}, {70, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        StartOn({0, 0, 20000, 20000}, {0, 0}, Points(c.points), false);
        EXPECT_EQ(DevicePoints(display_.GetSize().height), c.drawn);
        ASSERT_EQ(Show(u"漢", {0}), 1);
        const std::vector<TextLine> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].size, c.drawn);
    }
}

TEST_F(CompositionDrawingTest, RunsFollowTheStyleAndTheCharacterClass) {
    StartOn({0, 0, 20000, 20000}, {1000, 1000}, Points(20), false);
    // Target clause (navy, white text), converted clause split by class (kana, Roman), plain.
    ASSERT_EQ(Show(u"かなかnaか", {1, 1, 2, 2, 2, 0}), 1);
    const std::vector<TextLine> texts = Texts();
    struct Run {
        int32_t glyphs;
        unsigned colour;
        unsigned background;
    };
    const Run runs[] = {{2, 0xFFFFFF, 0x800000}, {1, 0, 0xFFFFFF}, {2, 0, 0xFFFFFF}, {1, 0, 0xFFFFFF}};
    ASSERT_EQ(texts.size(), std::size(runs));
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), std::size(runs));
    for (size_t i = 0; i < std::size(runs); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].glyphs, runs[i].glyphs);
        EXPECT_EQ(texts[i].colour, runs[i].colour);
        EXPECT_EQ(fills[i].second, runs[i].background);
        // Each run starts where the one before it ends.
        if (i > 0) { EXPECT_EQ(fills[i].first.left, fills[i - 1].first.right); }
    }
    // The converted clause's two runs are underlined, nothing else.
    EXPECT_EQ(LinesSince("extpen line ").size(), 2u);
    // The Roman letters are narrower than the kana.
    const std::span<const int32_t> widths = display_.GetWidths();
    EXPECT_LT(widths[3], widths[2]);
    EXPECT_EQ(display_.GetEndPoint().x, 1000 + widths[0] + widths[1] + widths[2] + widths[3] + widths[4] + widths[5]);
}

TEST_F(CompositionDrawingTest, OnlyTheUnitsFromTheChangeStartAreDrawnAgain) {
    StartOn({0, 0, 20000, 20000}, {0, 0}, Points(20), false);
    ASSERT_EQ(Show(u"かな", {}), 1);
    ASSERT_EQ(Show(u"かなに", {}, 2), 1);
    std::vector<TextLine> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].glyphs, 1);
    EXPECT_GT(texts[0].x, 0);
}

TEST_F(CompositionDrawingTest, ADeferredCompositionIsDrawnWholeByTheRepaint) {
    StartOn({0, 0, 20000, 20000}, {0, 0}, Points(20), false);
    display_.SetDeferDraw(true);
    ASSERT_EQ(Show(u"かなa", {1, 1, 0}), 1);
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(Fills().empty());
    display_.SetDeferDraw(false);
    mark_ = canvas_.Lines().size();
    display_.Repaint(DeviceContext{}, display_.GetBounds());
    EXPECT_EQ(Texts().size(), 2u);
}

TEST_F(CompositionDrawingTest, AVerticalCompositionWrapsToTheLeftAtTheClipsEnd) {
    const int32_t size = Points(20);
    // Room for two characters down from the origin.
    StartOn({0, 0, 10000, 2 * size + size / 2}, {8000, 0}, size, true);
    ASSERT_EQ(Show(u"あいうえお", {}), 1);
    EXPECT_EQ(display_.GetLineCount(), 3);
    const int32_t pitch = display_.GetLinePitch();
    const gfx::Rect third = display_.CellRect(2);
    EXPECT_EQ(third.right, 8000 - pitch);
    EXPECT_EQ(third.top, 0);
    EXPECT_EQ(display_.GetBounds(), (gfx::Rect{8000 - 3 * pitch, 0, 8000, 2 * size + size / 2}));
    // The cursor after the last unit, in the third column.
    EXPECT_EQ(display_.GetCursorPoint(), (gfx::Point{8000 - 2 * pitch, display_.CellRect(4).bottom}));
    // Three text runs, one a column, each right of the next.
    const std::vector<TextLine> texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_GT(texts[0].x, texts[1].x);
    EXPECT_GT(texts[1].x, texts[2].x);
}

TEST_F(CompositionDrawingTest, ShorteningFromThreeLinesToOneErasesTheTwoLinesNoLongerUsed) {
    const int32_t size = Points(20);
    StartOn({0, 0, 3 * size, 20000}, {0, 0}, size, false);
    ASSERT_EQ(Show(u"あいうえおかきく", {}), 1);
    ASSERT_EQ(display_.GetLineCount(), 3);
    const int32_t pitch = display_.GetLinePitch();
    ASSERT_EQ(Show(u"あ", {}, 1), 1);
    EXPECT_EQ(display_.GetLineCount(), 1);
    EXPECT_TRUE(Texts().empty());
    // The rest of the first line and the whole of the second and third, in the background.
    std::vector<int32_t> erasedTops;
    for (const auto& [rect, brush] : Fills()) {
        if (brush == 0xFFFFFF) erasedTops.push_back(rect.top);
    }
    EXPECT_EQ(erasedTops, (std::vector<int32_t>{DeviceY(0), DeviceY(pitch), DeviceY(2 * pitch)}));
    // An empty composition then erases the first line too, and ends at the origin.
    ASSERT_EQ(Show(u"", {}), 1);
    EXPECT_EQ(Fills().size(), 1u);
    EXPECT_EQ(display_.GetEndPoint(), (gfx::Point{0, 0}));
}

TEST_F(CompositionDrawingTest, HitTestsFollowTheMeasuredCellsAndTheWrappedLines) {
    const int32_t size = Points(20);
    StartOn({0, 0, 3 * size, 20000}, {0, 0}, size, false);
    ASSERT_EQ(Show(u"aかbあい", {}), 1);
    struct Case {
        int32_t index;   // the unit whose cell is aimed at
        int32_t eighth;  // where along it, in eighths
        int32_t position;
        bool firstHalf;
    };
    const Case cases[] = {{0, 1, 1, true}, {0, 7, 1, false}, {2, 6, 3, false}, {2, 2, 3, true}, {4, 5, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const gfx::Rect cell = display_.CellRect(c.index);
        const gfx::Point point{cell.left + (cell.right - cell.left) * c.eighth / 8, (cell.top + cell.bottom) / 2};
        int32_t position = 0;
        bool firstHalf = true;
        ASSERT_TRUE(display_.HitTest(point, position, firstHalf, {0, 0}));
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(firstHalf, c.firstHalf);
    }
    // The last unit wrapped to the second line.
    EXPECT_GT(display_.CellRect(4).top, display_.CellRect(0).top);
    int32_t position = 0;
    bool firstHalf = false;
    const gfx::Rect last = display_.CellRect(4);
    EXPECT_FALSE(display_.HitTest({last.right + 1, last.top + 1}, position, firstHalf, {0, 0}));
}

TEST_F(CompositionDrawingTest, DraftLinesLieFiftyApartAndTheCursorTwentyFiveBelow) {
    const int32_t size = Points(20);
    CADraftWmeseg draft(nullptr, nullptr);
    draft.StartOn(canvas_, {0, 0, 2 * size, 20000}, {0, 0}, size, false, TestStyles());
    const std::u16string text = u"あいう";
    ASSERT_EQ(draft.Update(nullptr, text, {}, {}, 0, 3, 0, true), 1);
    const int32_t height = draft.GetSize().height;
    EXPECT_EQ(draft.GetLinePitch(), height + 50);
    EXPECT_EQ(draft.CellRect(2).top, height + 50);
    EXPECT_EQ(draft.GetCursorPoint(), (gfx::Point{draft.CellRect(2).right, height + 50 + 25}));
}

// Advances handed in with the composition are kept within the line's room.
TEST_F(CompositionDrawingTest, GivenAdvancesAreBounded) {
    StartOn({0, 0, 5000, 5000}, {0, 0}, Points(20), false);
    const std::u16string text = u"あい";
    const std::vector<int32_t> widths{-300, 2'000'000'000, 0};
    ASSERT_EQ(display_.Update(nullptr, text, {}, widths, 0, 2, 0, true), 1);
    EXPECT_EQ(display_.GetWidths()[0], 0);
    EXPECT_EQ(display_.GetWidths()[1], 5000);
    EXPECT_EQ(display_.GetEndPoint(), (gfx::Point{5000, 0}));
}

}  // namespace
}  // namespace vlk
