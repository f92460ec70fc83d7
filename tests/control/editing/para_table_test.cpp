// The line table over laid-out text: the line of a character index, the bounds and paragraphs
// of lines, and the items and elements of a line.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "control/editing/para_table.h"
#include "control/editing/text_access.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

// Checks CParaTable over two kinds of text: line tables built by hand, whose starts share an index
// or run long, and body text that the engine lays out. Each test makes a table from the editing
// state and the text access of SetUp, hands it an area with SetText and then only queries it.
// SetText has to come first, as a table without a text finds no line. Missing lines and positions
// answer -1, 0 or null, depending on the query.
class ParaTableTest : public EditEngineFixture {
protected:
    // An area whose laid-out lines start at the given indexes; the end mark starts at end.
    CAAreaLayout* AreaWithStarts(const std::vector<int32_t>& starts, int32_t end) {
        CAAreaLayout* area = Manager().CreateAreaLayout(0);
        // EXPECT, as the ASSERT macros return without a value and cannot stand in a function that
        // returns one.
        EXPECT_NE(area, nullptr);
        CALineTable& lines = area->Table();
        // The table gets one line more than there are starts: {0, 5, 12} with end 20 makes four
        // lines, at 0, 5, 12 and 20.
        const auto count = static_cast<int32_t>(starts.size());
        while (lines.LineCount() < count + 1) EXPECT_NE(lines.InsertLine(lines.LineCount() - 1), nullptr);
        for (int32_t i = 0; i <= count; ++i) {
            CALayoutLine& line = *lines.GetLine(i);
            line.Segments[0].StartPos = i < count ? starts[static_cast<size_t>(i)] : end;
            line.NextStart = i + 1 < count ? starts[static_cast<size_t>(i) + 1] : end;
        }
        area->SetLastLaidOutLine(count - 1);
        return area;
    }

    void SetUp() override {
        EditEngineFixture::SetUp();
        access = std::make_unique<CTextAccess>(State());
    }

    std::unique_ptr<CTextAccess> access;
};

TEST_F(ParaTableTest, FindParaAnswersTheFirstOfTheLinesThatShareAStart) {
    // Lines 1-3 are empty and start where line 4's text does.
    CAAreaLayout* area = AreaWithStarts({0, 5, 5, 5, 5, 12, 20}, 30);
    CParaTable table(State(), *access);
    table.SetText(area, nullptr);
    struct Case {
        int32_t index;
        int32_t line;
    };
    const Case cases[] = {{0, 0}, {4, 0}, {5, 1}, {11, 4}, {12, 5}, {19, 5}, {20, 6}, {28, 6},
                          {29, 6} /* the end mark */, {500, 6}, {-1, -1}};
    for (const Case& c : cases) {
        for (const int32_t hint : {-1, 0, 2, 4, 6, 40}) {
            EXPECT_EQ(table.FindPara(c.index, hint), c.line) << "index " << c.index << " hint " << hint;
        }
    }
    EXPECT_EQ(table.GetParaLength(6), 9) << "the end mark is not counted";
    EXPECT_EQ(table.GetParaLength(2), 0);
    EXPECT_EQ(table.GetParaStart(7), -1);
    EXPECT_EQ(table.GetParaLength(7), 0);

    CParaTable none(State(), *access);
    EXPECT_EQ(none.FindPara(3, -1), -1) << "no text";
}

TEST_F(ParaTableTest, FindParaFindsEveryLineOfALongTextFromAnyHint) {
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < 700; ++i) starts.push_back(i * 3);
    CAAreaLayout* area = AreaWithStarts(starts, 2100);
    CParaTable table(State(), *access);
    table.SetText(area, nullptr);
    for (const int32_t line : {0, 1, 63, 64, 65, 200, 450, 699}) {
        for (const int32_t hint : {-1, 0, 100, 400, 699}) {
            EXPECT_EQ(table.FindPara(line * 3 + 2, hint), line) << "line " << line << " hint " << hint;
        }
    }
}

TEST_F(ParaTableTest, LinesOfALaidOutTextGiveTheirBoundsAndItems) {
    SetBodyText(u"abc\ndef\n\nxy");
    CParaTable table(State(), *access);
    table.SetText(BodyArea(), nullptr);
    struct Line {
        int32_t start;
        int32_t length;
        int32_t lastItem;
    };
    const Line lines[] = {{0, 4, 3}, {4, 4, 3}, {8, 1, 0}, {9, 2, 2}};
    for (int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(table.GetParaStart(n), lines[n].start) << n;
        EXPECT_EQ(table.GetParaLength(n), lines[n].length) << n;
        EXPECT_EQ(table.GetLastLineIndex(n, false), lines[n].lastItem) << n;
        EXPECT_EQ(table.GetGroupFirstPara(n), n) << n;
        EXPECT_EQ(table.GetGroupLastPara(n), n) << n;
    }
    int32_t isLast = 0;
    EXPECT_EQ(table.IsPastEnd(3, isLast), 0);
    EXPECT_EQ(isLast, 1);
    EXPECT_EQ(table.IsPastEnd(4, isLast), 1);
    EXPECT_EQ(table.GetParaStart(4), -1);
    EXPECT_EQ(table.FindPara(11, -1), 3) << "the end mark";

    struct Element {
        int32_t item;
        int32_t element;
        int32_t line;
        bool withContinued;
        int32_t pos;
    };
    const Element elements[] = {
        {1, 0, 0, false, 1},  {1, 1, 0, false, 2},  {1, -1, 0, false, 2}, {3, 1, 0, false, 4},
        {1, 2, 0, false, -1}, {1, -2, 0, false, -1}, {4, 0, 0, false, -1}, {4, 0, 0, true, 4},
        {-1, 0, 0, false, -1}, {0, 0, -1, false, -1}, {0, 0, 9, false, -1}, {2, 1, 3, false, 12},
    };
    for (const Element& e : elements) {
        EXPECT_EQ(table.GetPosInLine(e.item, e.element, e.line, e.withContinued, false), e.pos)
            << "item " << e.item << " element " << e.element << " line " << e.line;
    }
    EXPECT_EQ(table.GetLineItemCount(0, 0), 1);
    EXPECT_EQ(table.GetLineItemCount(9, 0), 0);
    EXPECT_EQ(table.GetRow(9, 0, false), nullptr);
    EXPECT_EQ(table.GetLockDepth(), 0) << "no query keeps the draw lock";

    CALayoutPoint first;
    CALayoutPoint second;
    CALayoutPoint past;
    ASSERT_EQ(table.GetLineOrigin(0, 0, first, false), 1);
    ASSERT_EQ(table.GetLineOrigin(1, 0, second, false), 1);
    ASSERT_EQ(table.GetLineOrigin(9, 0, past, false), 1);
    EXPECT_LT(first.X, second.X);
    EXPECT_GT(past.X, second.X) << "an index past the items stands after the last";
    EXPECT_EQ(table.GetLineOrigin(0, 9, past, false), 0);
}

TEST_F(ParaTableTest, ALongParagraphIsOneGroupOfLines) {
    SetBodyText(std::u16string(300, u'\u4e9c') + u"\nxy");
    CParaTable table(State(), *access);
    table.SetText(BodyArea(), nullptr);
    const int32_t last = table.GetGroupLastPara(0);
    ASSERT_GT(last, 1);
    // The characters take 0 to 299 and the break 300, so the group ends at 301.
    EXPECT_EQ(table.GetParaEnd(last), 301);
    for (int32_t n = 0; n <= last; ++n) {
        EXPECT_EQ(table.GetGroupFirstPara(n), 0) << n;
        EXPECT_EQ(table.GetGroupLastPara(n), last) << n;
    }
    EXPECT_EQ(table.GetGroupFirstPara(last + 1), last + 1);
    EXPECT_EQ(table.FindPara(150, -1), table.FindPara(150, last)) << "any hint finds the same line";
}

}  // namespace
}  // namespace vlk::testing
