// The paragraph steps: the arithmetic of a line-spacing step, an indent step and an indent jump,
// and the commands of the extended style cursor that write them at the caret and over a range.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/para_steps.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/attr_value_packers.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

// The tests check paragraph steps on two levels. The first three call the pure functions, which
// take a present value and a direction and return the next value, or nothing where no step
// applies. The others run the CStyleParaCursorEx commands on a text of three paragraphs: an entry
// is written, the command is run at the caret or over a range, and the entry is read back. Entries
// stand in the text and shift character positions, so carets and ranges are built anew after a
// write.
TEST(ParaStepsTest, LineSpacingStepsByTypeAndClamps) {
    struct Case {
        LineSpacing from;
        bool up;
        LineSpacing to;
    };
    // Type 8 goes between tenths and elevenths: 1000 up is 100 * 11 = 1100, and 1000 down is 1000
    // / 11, rounded up to 91, times 10 = 910. Type 9 moves by 100 and stays within 0 and 2000.
    // Other types may turn into type 9 from a base of their own: type 2 down gives 400, so its
    // base is 500, and type 6 up gives 850, from 750.
    const Case cases[] = {
        {{LineSpacing::kUnset, 0}, true, {9, 1100}},
        {{2, 0}, false, {9, 400}},
        {{8, 1000}, false, {8, 910}},
        {{8, 1000}, true, {8, 1100}},
        {{0, 1005}, true, {8, 1111}},    // 1005 / 10 = 100, remainder 5 rounds up
        {{8, 9999}, true, {8, 10000}},   // clamped
        {{9, 1950}, true, {9, 2000}},
        {{9, 50}, false, {9, 0}},
        {{6, 0}, true, {9, 850}},
        {{8, 0}, false, {8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.Type * 100000 + c.from.Value);
        const std::optional<LineSpacing> next = SteppedLineSpacing(c.from, c.up);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->Type, c.to.Type);
        EXPECT_EQ(next->Value, c.to.Value);
    }
    EXPECT_FALSE(SteppedLineSpacing({7, 300}, true).has_value()) << "type 7 keeps its spacing";
}

// An offset goes to the next multiple of the pitch in the chosen direction and not by a full
// pitch: 13 with pitch 10 becomes 20 inward and 10 outward. StepIndentPitches counts whole pitches
// instead, so it moves by one and stops at the maximum or at 0.
TEST(ParaStepsTest, IndentStepsStopAtTheRoomAndAtZero) {
    EXPECT_EQ(StepIndentOffset(0, 10, 100, true), 10);
    EXPECT_EQ(StepIndentOffset(13, 10, 100, true), 20) << "to the next pitch boundary";
    EXPECT_EQ(StepIndentOffset(95, 10, 100, true), 100) << "never past the line length less the end";
    EXPECT_EQ(StepIndentOffset(5, 10, -20, true), 0) << "no room: 0";
    EXPECT_EQ(StepIndentOffset(20, 10, 100, false), 10);
    EXPECT_EQ(StepIndentOffset(13, 10, 100, false), 10);
    EXPECT_EQ(StepIndentOffset(0, 10, 100, false), 0);
    EXPECT_EQ(StepIndentOffset(13, 0, 100, true), 13) << "no pitch: unchanged";
    EXPECT_EQ(StepIndentPitches(4, 5, true), 5);
    EXPECT_EQ(StepIndentPitches(5, 5, true), 5);
    EXPECT_EQ(StepIndentPitches(0, 5, false), 0);
}

// Up to the last stop only the stops count, so 500 goes right to 700 although it is itself a
// multiple of the interval 500. Beyond 700 the multiples take over: 700 goes to 1000 and 1600 goes
// back to 1500. From 800 leftward the stop 700 is nearer than the multiple 500 and wins.
TEST(ParaStepsTest, IndentJumpsGoToTheStopsThenTheInterval) {
    const std::array<int32_t, 2> stops{300, 700};
    struct Case {
        int32_t e;
        bool left;
        int32_t to;
    };
    const Case cases[] = {
        {0, false, 300},   {300, false, 700}, {500, false, 700}, {700, false, 1000}, {1000, false, 1500},
        {500, true, 300},  {300, true, 0},    {700, true, 300},  {800, true, 700},   {1600, true, 1500},
        {701, true, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e * 10 + (c.left ? 1 : 0));
        EXPECT_EQ(JumpIndentTarget(c.e, stops, 500, c.left), c.to);
    }
    EXPECT_EQ(JumpIndentTarget(0, {}, 0, false), std::nullopt) << "no stops and no interval";
    EXPECT_EQ(JumpIndentTarget(0, stops, 0, false), 300) << "the stops need no interval";
    EXPECT_EQ(JumpIndentTarget(0, {}, 500, true), 0);
}

class ParaStepCommandsTest : public testing::EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"one\ntwo\nthree");
        cursor_ = std::make_unique<CStyleParaCursorEx>(State());
        ASSERT_EQ(cursor_->SelectText(0), 1);
    }

    // The state is asked for a range of one line. A paragraph without an entry for the key gives
    // an empty list, which the tests use to show that nothing was written.
    std::vector<char16_t> Entry(uint16_t key, int32_t line) {
        std::vector<char16_t> words;
        EXPECT_GE(cursor_->GetParaAttrState(key, line, line, words), 0);
        return words;
    }
    void Write(uint16_t key, int32_t line, std::vector<char16_t> words) {
        ASSERT_GE(cursor_->SeekPara(line), 0);
        ASSERT_EQ(cursor_->SetParaAttrValue(key, static_cast<int32_t>(words.size()), words.data(), true), 1);
    }
    // The caret is put one unit after the paragraph's start, which is looked up at each call
    // because entries written earlier move it.
    CEditCaret& CaretOn(int32_t line) {
        EXPECT_GE(cursor_->SeekPara(line), 0);
        EXPECT_EQ(EditRoot().GetCaret().MoveToCharIndexQuiet(cursor_->GetParaStart() + 1), 1);
        return EditRoot().GetCaret();
    }
    // A range over the three paragraphs, taken anew after each write (the entries stand in the text).
    CRangeUnit AllParagraphs() {
        // The range runs from index 1 in the first paragraph to one unit into the third. It covers
        // the outer two only in part, yet the range commands treat all three as whole paragraphs.
        EXPECT_GE(cursor_->SeekPara(2), 0);
        CTextPos anchor;
        anchor.CharIndex = anchor.Item = 1;
        CTextPos extent;
        extent.CharIndex = extent.Item = cursor_->GetParaStart() + 1;
        CRangeUnit range;
        range.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
        return range;
    }
    // The first element is the unit and the other four are the indent values. All are -1 when the
    // paragraph has no entry, which differs from an entry of zeros.
    std::array<int32_t, 5> Indents(int32_t line) {
        const std::vector<char16_t> words = Entry(para_key::kIndent, line);
        std::array<int32_t, 5> v{-1, -1, -1, -1, -1};
        if (words.size() < 5) return v;
        uint16_t unit = 0;
        UnpackUnitQuad(words.data(), unit, v[1], v[2], v[3], v[4]);
        v[0] = unit;
        return v;
    }

    std::unique_ptr<CStyleParaCursorEx> cursor_;
};

TEST_F(ParaStepCommandsTest, LineSpacingAtTheCaretWritesTheSteppedPairTwice) {
    EXPECT_EQ(cursor_->StepLineSpacingAtCaret(CaretOn(1), para_step::kLineSpacingUp), 1);
    EXPECT_EQ(Entry(para_key::kLineSpacing, 1), (std::vector<char16_t>{9, 1100, 9, 1100})) << "unset: from 1000";
    EXPECT_TRUE(Entry(para_key::kLineSpacing, 0).empty()) << "only the caret's paragraph";
    Write(para_key::kLineSpacing, 1, {8, 1000, 8, 1000});
    EXPECT_EQ(cursor_->StepLineSpacingAtCaret(CaretOn(1), para_step::kLineSpacingDown), 1);
    EXPECT_EQ(Entry(para_key::kLineSpacing, 1), (std::vector<char16_t>{8, 910, 8, 910}));
}

// Only the first pair of the last paragraph is stepped, {2, 0} to {9, 400}, and its second pair
// {3, 50} stays. The first paragraph has no entry and gets the stepped pair twice, from 1000 down
// to 900. The type 7 paragraph is passed over without making the command fail.
TEST_F(ParaStepCommandsTest, LineSpacingOverARangeKeepsTheLastParagraphsSecondPairAndTypeSeven) {
    Write(para_key::kLineSpacing, 2, {2, 0, 3, 50});
    Write(para_key::kLineSpacing, 1, {7, 300, 7, 300});
    EXPECT_EQ(cursor_->StepLineSpacingInRange(AllParagraphs(), para_step::kRangeLineSpacingDown), 1);
    EXPECT_EQ(Entry(para_key::kLineSpacing, 0), (std::vector<char16_t>{9, 900, 9, 900}));
    EXPECT_EQ(Entry(para_key::kLineSpacing, 1), (std::vector<char16_t>{7, 300, 7, 300}));
    EXPECT_EQ(Entry(para_key::kLineSpacing, 2), (std::vector<char16_t>{9, 400, 3, 50}));
}

TEST_F(ParaStepCommandsTest, IndentStepsAtTheCaretAndOverARange) {
    // This caret can be used for both calls because neither of them writes an entry that would
    // move the text.
    CEditCaret& caret = CaretOn(0);
    EXPECT_EQ(cursor_->StepIndentAtCaret(caret, para_step::kIndentOut), 1) << "all 0: done, nothing to do";
    EXPECT_EQ(Indents(0)[0], -1) << "nothing written";
    EXPECT_EQ(cursor_->JumpIndentAtCaret(caret, para_step::kIndentJumpLeft), 1);
    EXPECT_EQ(Indents(0)[0], -1);

    std::array<char16_t, 5> packed{};
    // Unit 0 with the values 1, 0, 2, 0. In this unit a step changes a value by exactly one, so
    // inward gives 2 and 3, and outward brings back 1 and 2.
    static_cast<void>(PackUnitQuad(packed.data(), 0, 1, 0, 2, 0));
    Write(para_key::kIndent, 0, {packed.begin(), packed.end()});
    EXPECT_EQ(cursor_->StepIndentAtCaret(CaretOn(0), para_step::kIndentIn), 1);
    EXPECT_EQ(Indents(0), (std::array<int32_t, 5>{0, 2, 0, 3, 0})) << "the first line: both head values";
    EXPECT_EQ(cursor_->StepIndentAtCaret(CaretOn(0), para_step::kIndentOut), 1);
    EXPECT_EQ(Indents(0), (std::array<int32_t, 5>{0, 1, 0, 2, 0}));

    // Over a range: the first paragraph's values in offsets, written to every paragraph.
    EXPECT_EQ(cursor_->StepIndentInRange(AllParagraphs(), para_step::kRangeIndentIn), 1);
    // The step over a range has changed the entry from unit 0 to unit 1. The exact offsets depend
    // on the layout, so the test checks only their sign and order and that all three paragraphs
    // hold the same values.
    const std::array<int32_t, 5> first = Indents(0);
    EXPECT_EQ(first[0], 1) << "offsets";
    EXPECT_GT(first[1], 0);
    EXPECT_GT(first[3], first[1]);
    EXPECT_EQ(Indents(1), first);
    EXPECT_EQ(Indents(2), first);
}

// The range was never begun, so it covers no text. Each range command must answer 0 for it.
TEST_F(ParaStepCommandsTest, ALineTheCaretCannotStepOnAnswersZero) {
    CRangeUnit closed;
    EXPECT_EQ(cursor_->StepLineSpacingInRange(closed, para_step::kRangeLineSpacingUp), 0);
    EXPECT_EQ(cursor_->StepIndentInRange(closed, para_step::kRangeIndentIn), 0);
    EXPECT_EQ(cursor_->JumpIndentInRange(closed, para_step::kRangeIndentJumpRight), 0);
}

}  // namespace
}  // namespace vlk
