/*
 * Checks the layout a composition display works out without a sheet: where lines wrap, where the
 * cursor stands, which character a point hits, and how changes are held back while a result goes
 * in. The tests feed text through Show, whose return value is Update's own: 1 when the text was
 * taken, 0 when it was refused. They then read the getters, so a Show must come before the values
 * it is meant to change.
 */
#include "control/window/ime/composition_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vlk {
namespace {

// A display without a sheet: 40 cells a line from (0, 0).
class CompositionDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { display_.Start(0); }

    int32_t Show(const std::u16string& text, int32_t cursor, int32_t target) {
        const std::vector<uint16_t> attrs(text.size(), 0);
        return display_.Update(nullptr, text, attrs, {}, 0, cursor, target, true);
    }

    CAImageWmeseg display_{nullptr, nullptr};
};

TEST_F(CompositionDisplayTest, AnEmptyCompositionEndsAtTheOriginWithOneLine) {
    ASSERT_EQ(Show(u"かな", 2, 0), 1);
    // The two characters shown first give the empty text something to remove; otherwise the values
    // below could simply be left from SetUp.
    ASSERT_EQ(Show(u"", 0, 0), 1);
    EXPECT_EQ(display_.GetLength(), 0);
    EXPECT_EQ(display_.GetLineCount(), 1);
    EXPECT_EQ(display_.GetCursorPoint(), (plat::gfx::Point{0, 0}));
}

TEST_F(CompositionDisplayTest, ALongCompositionWrapsOneLinePitchFurther) {
    const int32_t cell = display_.GetSize().width;
    const int32_t perLine = display_.GetClip().right / cell;
    // With 40 cells a line this is 43 characters and the cursor at 41: 40 fill the first line, so
    // the cursor stands one cell into the second.
    ASSERT_EQ(Show(std::u16string(static_cast<size_t>(perLine + 3), u'あ'), perLine + 1, perLine), 1);
    EXPECT_EQ(display_.GetLineCount(), 2);
    EXPECT_EQ(display_.GetCursorPoint(), (plat::gfx::Point{cell, display_.GetLinePitch()}));
    EXPECT_EQ(display_.GetBounds().bottom, 2 * display_.GetLinePitch());
    // Shortened to one line again.
    ASSERT_EQ(Show(u"あ", 1, 0), 1);
    EXPECT_EQ(display_.GetLineCount(), 1);
}

TEST_F(CompositionDisplayTest, HitTestGivesTheCharacterAndItsHalf) {
    ASSERT_EQ(Show(u"にほんご", 4, 0), 1);
    const int32_t cell = display_.GetSize().width;
    struct Case {
        int32_t x;
        bool hit;
        int32_t position;
        bool firstHalf;
    };
    // Positions count from 1: 2 3/4 cells along is the second half of character 3, and one unit
    // past four cells is a miss.
    const Case cases[] = {
        {2 * cell + cell * 3 / 4, true, 3, false},
        {2 * cell + cell / 4, true, 3, true},
        {2 * cell + cell / 2, true, 3, true},  // the middle belongs to the first half
        {0, true, 1, true},
        {4 * cell + 1, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        int32_t position = 0;
        bool firstHalf = false;
        EXPECT_EQ(display_.HitTest({c.x, cell / 2}, position, firstHalf, {0, 0}), c.hit);
        if (!c.hit) continue;
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(firstHalf, c.firstHalf);
    }
    // Below the line: only a cursor box overlapping the band by half still matches.
    int32_t position = 0;
    bool firstHalf = false;
    EXPECT_FALSE(display_.HitTest({cell / 2, cell + 10}, position, firstHalf, {20, 20}));
    EXPECT_TRUE(display_.HitTest({cell / 2, cell - 5}, position, firstHalf, {20, 20}));
}

TEST_F(CompositionDisplayTest, NothingChangesWhileAResultIsInserted) {
    ASSERT_EQ(Show(u"かな", 2, 0), 1);
    display_.SetInsertingResult(true);
    EXPECT_EQ(Show(u"ちがう", 3, 0), 0);
    // Clear is held back like Update, so かな keeps its length of 2 until the flag is off.
    display_.Clear(true);
    EXPECT_EQ(display_.GetLength(), 2);
    display_.SetInsertingResult(false);
    display_.Clear(true);
    EXPECT_EQ(display_.GetLength(), 0);
}

}  // namespace
}  // namespace vlk
