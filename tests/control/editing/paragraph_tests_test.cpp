// The paragraph tests of a range and of the caret's line on the style cursors, and the whole-line
// spacing that makes a range's paragraphs fill a total height.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/para_attr_commands.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/layout/line_records.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

// Runs the paragraph tests of the style cursors by code, on a caret position and on a range, then
// the spacing that spreads a range's paragraphs over a total height. A test answers 0 when it
// accepts and an error number when it refuses. The codes are divided between CStyleParaCursor and
// CStyleParaCursorEx, so the loops choose the cursor by code. The spacing changes the text in
// place; its pitch is read back from the paragraph attributes and measured again between the
// laid-out lines.
class ParagraphTestsTest : public EditEngineFixture {
protected:
    // Gives null when the unit cannot be made or the span does not begin, so callers assert on the
    // result before using it.
    std::unique_ptr<CRangeUnit> Range(int32_t start, int32_t end) {
        std::unique_ptr<CRangeUnit> unit = CRangeUnit::Make(EditRoot());
        if (unit == nullptr || unit->BeginSpan(CRangeUnit::kTypeCharacters, 0, start, end) != 1) return nullptr;
        return unit;
    }
    // Moves the document's own caret and returns a copy of its position, so a later move leaves
    // earlier results as they were.
    CTextPos CaretAt(int32_t index) {
        CEditCaret& caret = EditRoot().GetCaret();
        EXPECT_NE(caret.MoveToCharIndex(index, 0, 1), 0);
        CTextPos position;
        caret.CopyPos(position);
        return position;
    }
};

TEST_F(ParagraphTestsTest, TheCaretLineTestsRefuseABreakOrAMissingLine) {
    SetBodyText(u"ab\ncd");
    const CTextPos onText = CaretAt(1);
    const CTextPos onBreak = CaretAt(2);
    CTextPos missing = onText;
    missing.Line = 40;
    struct Case {
        int32_t code;
        CTextPos position;
        int32_t expected;
    };
    // Code 200 refuses the break and the missing line with the same number, while 201 accepts the
    // break and refuses the missing line. 203 and 204 refuse with a number one above that of 200
    // and 201 for the same position.
    const Case cases[] = {
        {200, onText, 0},      {200, onBreak, 0x01011100}, {203, onBreak, 0x01011101}, {200, missing, 0x01011100},
        {201, onText, 0},      {201, onBreak, 0},          {201, missing, 0x01011132}, {204, missing, 0x01011133},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "test " << c.code << " line " << c.position.Line);
        if (c.code == 200 || c.code == 203) {
            CStyleParaCursor cursor(State());
            EXPECT_EQ(cursor.TestLineAt(c.code, c.position), c.expected);
        } else {
            CStyleParaCursorEx cursor(State());
            EXPECT_EQ(cursor.TestLineAt(c.code, c.position), c.expected);
        }
    }
}

TEST_F(ParagraphTestsTest, TheRangeTestsAnswerByCode) {
    SetBodyText(u"ab\ncd\nef");
    struct Case {
        int32_t code;
        int32_t start;
        int32_t end;
        int32_t expected;
    };
    // Indices 0 to 1 stay within the first paragraph, which 250 refuses; 0 to 4 run past the break
    // at 2 into the second, which each code listed accepts.
    const Case cases[] = {
        {250, 0, 1, 0x010110CC}, {250, 0, 4, 0}, {252, 0, 4, 0}, {254, 0, 4, 0},
        {255, 0, 4, 0},          {263, 0, 4, 0}, {251, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "test " << c.code);
        std::unique_ptr<CRangeUnit> range = Range(c.start, c.end);
        ASSERT_NE(range, nullptr);
        if (c.code == 250 || c.code == 252 || c.code == 254) {
            CStyleParaCursorEx cursor(State());
            EXPECT_EQ(cursor.TestRange(c.code, *range), c.expected);
        } else {
            CStyleParaCursor cursor(State());
            EXPECT_EQ(cursor.TestRange(c.code, *range), c.expected);
        }
    }
}

TEST_F(ParagraphTestsTest, WholeLineSpacingFillsTheTotalAndNeverGoesBelowZero) {
    SetBodyText(u"ab\ncd\nef");
    // Taken before the spacing: its entries then stand in the text and move the indices.
    std::unique_ptr<CRangeUnit> oneLine = Range(0, 1);
    std::unique_ptr<CRangeUnit> range = Range(0, 7);
    ASSERT_NE(oneLine, nullptr);
    ASSERT_NE(range, nullptr);
    CParaCursor lines(State());
    ASSERT_EQ(lines.SelectText(0), 1);
    const CALayoutLine* last = lines.GetTable().GetParaLine(2);
    ASSERT_NE(last, nullptr);
    // Three lines have two distances between them, so 1500 is left for each once the last line's
    // height is taken off. One unit more makes 3001 / 2, which is still 1500.
    const int32_t total = 2 * 1500 + last->Height;
    // The first pair of each paragraph's line-spacing entry: the type and the pitch.
    const auto pitchOf = [&](int32_t line) {
        CStyleParaCursorEx cursor(State());
        std::vector<char16_t> words;
        EXPECT_EQ(cursor.SelectText(0), 1);
        EXPECT_GE(cursor.GetParaAttrState(para_key::kLineSpacing, line, line, words), 0);
        // An entry of fewer than two words gives a pair that no case expects.
        return words.size() >= 2 ? std::pair<int32_t, int32_t>{words[0], words[1]} : std::pair<int32_t, int32_t>{-1, -1};
    };
    struct Case {
        int32_t total;
        int32_t pitch;
    };
    // A total below the lines' own height gives pitch 0, never a negative one.
    for (const Case c : {Case{total, 1500}, Case{total + 1, 1500}, Case{10, 0}}) {
        SCOPED_TRACE(::testing::Message() << "total " << c.total);
        // Starts at -1, so the 0 expected below must have been written by the call.
        int32_t result = -1;
        CStyleParaCursorEx cursor(State());
        ASSERT_EQ(cursor.WholeLineSpacing(*range, c.total, result), 1);
        EXPECT_EQ(result, 0);
        for (int32_t line = 0; line < 2; ++line) EXPECT_EQ(pitchOf(line), (std::pair<int32_t, int32_t>{8, c.pitch}));
        // The layout takes the pitch: each line starts that far below the one before.
        CParaCursor laidOut(State());
        ASSERT_EQ(laidOut.SelectText(0), 1);
        // With pitch 0 all three lines stand at the same Y.
        for (int32_t line = 1; line <= 2; ++line) {
            const CALayoutLine* before = laidOut.GetTable().GetParaLine(line - 1);
            const CALayoutLine* next = laidOut.GetTable().GetParaLine(line);
            ASSERT_TRUE(before != nullptr && next != nullptr);
            EXPECT_EQ(next->Y - before->Y, c.pitch);
        }
    }

    int32_t result = -1;
    CStyleParaCursorEx cursor(State());
    // A range within one paragraph is refused with the same number that range test 250 gives for
    // it.
    EXPECT_EQ(cursor.WholeLineSpacing(*oneLine, total, result), 0);
    EXPECT_EQ(result, 0x010110CC);
}

}  // namespace
}  // namespace vlk::testing
