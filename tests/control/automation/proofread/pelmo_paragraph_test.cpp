// The proofreading paragraph's text buffer and map, built unit by unit as the walk builds it.

#include <gtest/gtest.h>

#include "control/automation/proofread/pelmo_interface.h"
#include "tests/support/fixed_engine.h"

namespace vlk::pelmo_paragraph_test {
namespace {

// Tests on this fixture call Reset, Begin, AppendChar and End themselves with made-up positions,
// so they need an engine but no document text.
class PelmoParagraphTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(engine_.Create(), 1); }
    void TearDown() override { engine_.Control().DestroyEngine(); }

    testing::FixedEngine engine_;
    // Members are built in declaration order and before SetUp calls Create, so engine_ has to stay
    // first and its Control() is already used here.
    CIPelmoIf owner_{engine_.Control()};
    CPelmoParagraph paragraph_{engine_.Control(), owner_};
};

TEST_F(PelmoParagraphTest, NinetyNineUnitsFitTheFirstBufferAndTheHundredthDoublesIt) {
    paragraph_.Reset(false);
    paragraph_.Begin(0, 0, 0, 0);
    // One place of the capacity stays unused: 99 units leave it at 100, and the unit with index 99
    // makes it 200. AppendChar returns the index of the unit it stored.
    for (int32_t i = 0; i < 99; ++i) EXPECT_EQ(paragraph_.AppendChar(u'a', i, true, false), i);
    EXPECT_EQ(paragraph_.GetCapacity(), 100);
    EXPECT_EQ(paragraph_.AppendChar(u'b', 99, true, false), 99);
    EXPECT_EQ(paragraph_.GetCapacity(), 200);
    EXPECT_EQ(paragraph_.GetLengthValue(), 100);
    paragraph_.End(100);
    // Reset also gives up the grown buffer, so one long paragraph does not leave its capacity to
    // the next.
    paragraph_.Reset(false);
    EXPECT_EQ(paragraph_.GetCapacity(), 100);
    EXPECT_EQ(paragraph_.GetLengthValue(), 0);
    EXPECT_TRUE(paragraph_.GetMap().empty());
}

TEST_F(PelmoParagraphTest, OpenSpansCloseAtTheNextUnitAndTheStop) {
    paragraph_.Reset(false);
    paragraph_.Begin(0, 0, 10, 0);
    paragraph_.AppendChar(0x3000, 10, false, false);  // no span of its own
    // Position 14 becomes the end of unit 0, which began at 10. Nothing is stored, so 'x' gets
    // index 1.
    paragraph_.AppendChar(0, 14, false, false);       // a left-out unit only closes the span
    paragraph_.AppendChar(u'x', 15, true, true);
    // Unit 1 starts at 15 and would end at 16; the mark takes one more position, hence the end of
    // 17 below.
    paragraph_.NoteHyphenMark(15);                    // a mark inside the span widens it
    paragraph_.End(20);
    ASSERT_EQ(paragraph_.GetLengthValue(), 2);
    ASSERT_EQ(paragraph_.GetMap().size(), 3u);
    EXPECT_EQ(paragraph_.DocPosOf(0, false), 14);
    EXPECT_EQ(paragraph_.DocPosOf(1, true), 15);
    EXPECT_EQ(paragraph_.DocPosOf(1, false), 17);
    EXPECT_EQ(paragraph_.GetMap()[1].hyphenMark, 15);
    EXPECT_EQ(paragraph_.DocStartOf(2), 20);  // the closing entry
    EXPECT_EQ(paragraph_.DocStartOf(3), -1);
    EXPECT_EQ(paragraph_.DocStartOf(-1), -1);
    EXPECT_EQ(paragraph_.CountHyphenMarks(0, 3), 1);
    EXPECT_EQ(paragraph_.FindHyphenMark(0, 3, 0), 1);
    EXPECT_EQ(paragraph_.FindHyphenMark(0, 3, 1), -1);
    // With a start of 0, the second argument is exclusive: (0, 1) looks at entry 0 alone, while
    // (0, 2) takes in the marked entry 1.
    EXPECT_TRUE(paragraph_.SpanIsUnmarked(0, 1));
    EXPECT_FALSE(paragraph_.SpanIsUnmarked(0, 2));
    EXPECT_TRUE(paragraph_.IsComplete());
}

TEST_F(PelmoParagraphTest, AWalkedParagraphWithoutTextHasOneClosingEntry) {
    paragraph_.Reset(false);
    paragraph_.Begin(0, 0, 4, 0);
    // End adds its closing entry even when no unit came before it, so the map has one entry more
    // than the text has units.
    paragraph_.End(4);
    EXPECT_EQ(paragraph_.GetLengthValue(), 0);
    ASSERT_EQ(paragraph_.GetMap().size(), 1u);
    EXPECT_EQ(paragraph_.GetMap()[0].start, 4);
}

TEST(PelmoCharEntryTest, ShiftAndClearHyphenLeaveUnsetPositionsAlone) {
    CPelmoCharEntry entry{5, -1, 6, 0};
    entry.ShiftBy(2);
    EXPECT_EQ(entry.start, 7);
    // -1 means unset; shifted by 2 it would become 1 and pass for a real position.
    EXPECT_EQ(entry.end, -1);
    EXPECT_EQ(entry.hyphenMark, 8);
    // One unit and its mark cover 5 to 7; clearing the mark takes its position out of the span,
    // leaving 5 to 6.
    CPelmoCharEntry marked{5, 7, 5, 0};
    marked.ClearHyphen();
    EXPECT_EQ(marked.end, 6);
    EXPECT_EQ(marked.hyphenMark, -1);
}

}  // namespace
}  // namespace vlk::pelmo_paragraph_test
