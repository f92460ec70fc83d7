// The main text flows from page to page: an empty document lays out page 0, and a long text
// fills as many lines into each page's body column as its height allows.

#include <gtest/gtest.h>

#include "control/layout/pages/layout_cursor.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

using LineFlowTest = LineFlowFixture;

TEST_F(LineFlowTest, LayoutAllOnAnEmptyDocumentLaysOutPageZero) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    EXPECT_EQ(document.manager->LayoutAll(), 1);
    EXPECT_EQ(document.manager->GetPageCount(), 0);
    const CALayoutPage* page = document.manager->GetPage(0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsSetUp());
    const CALayoutObject* column = document.Column(0);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Kind(), layout_kind::kBody);
    EXPECT_EQ(column->GetFirstLine(), 0);
    EXPECT_EQ(column->GetLastLine(), 0);
    EXPECT_EQ(document.manager->IsMainTextComplete(), 1);
    EXPECT_EQ(document.manager->GetPage(1), nullptr);
}

// The gap is the largest 32-bit value, while the number of columns stays as the document has it.
// With one column there is nothing for a gap to separate, so the column must cover its whole page
// root on each page the text fills.
TEST_F(LineFlowTest, TheLargestColumnGapThePageLayoutAllowsLeavesOneColumnWhole) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    auto* model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
    CDocPageLayout layout = model->GetStyleSheet()->DocPageLayout();
    layout.ColumnGaps[0] = 0x7FFFFFFF;
    ASSERT_EQ(model->GetStyleSheet()->SetDocPageLayout(layout, 1), 1);
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(100, 70)));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    ASSERT_EQ(document.manager->IsMainTextComplete(), 1);
    for (int32_t page = 0; page <= document.manager->GetPageCount(); ++page) {
        const CALayoutObject* column = document.Column(page);
        ASSERT_NE(column, nullptr) << page;
        EXPECT_EQ(column->GetRect(), document.manager->GetPageRoot(page)->GetSize()) << page;
    }
}

TEST_F(LineFlowTest, ALongTextFillsEachPageWithTheLinesItsBodyHeightAllows) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(300, 70)));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    CALineTable* table = document.MainTable();
    ASSERT_NE(table, nullptr);
    const int32_t last = document.manager->GetPageCount();
    // The count of lines per page at the end leaves out page 0 and the last page; with a last page
    // of 3 or more, at least two full pages remain to be counted.
    ASSERT_GE(last, 3);
    ASSERT_EQ(document.manager->IsMainTextComplete(), 1);

    // Carries the line that the next page must start with, so a line skipped or shown twice
    // between two pages fails at the page where it happens.
    int32_t expectedFirst = 0;
    for (int32_t page = 0; page <= last; ++page) {
        const CALayoutObject* column = document.Column(page);
        ASSERT_NE(column, nullptr) << page;
        // The room is read from the column's parent, as the height the lines had to fit into.
        const int32_t height = column->GetParent()->GetInnerRect().Height();
        const int32_t first = column->GetFirstLine();
        const int32_t lastLine = column->GetLastLine();
        // The pages take the lines one after the other, each page at least one.
        EXPECT_EQ(first, expectedFirst) << page;
        ASSERT_GE(lastLine, first) << page;
        EXPECT_EQ(document.manager->GetPage(page)->FirstLine, first) << page;
        expectedFirst = lastLine + 1;
        // Every line of the page lies inside the body; the first line of the next page would
        // not have fitted below the last one.
        for (int32_t n = first; n <= lastLine; ++n) {
            const CALayoutLine& line = *table->GetLine(n);
            // A line's extent is its top, the space before it and its height. The check on the
            // next page's first line adds up the same terms from GetNextLineTop, so the two
            // together pin the page end exactly: the last line fits and one more would not.
            EXPECT_LE(line.Y + line.SpaceBefore + line.Height, height) << page << ' ' << n;
            EXPECT_EQ((line.Flags & line_flag::kBoxStart) != 0, n == first) << n;
        }
        if (page < last) {
            const CALayoutLine& lastOnPage = *table->GetLine(lastLine);
            const CALayoutLine& next = *table->GetLine(lastLine + 1);
            EXPECT_GT(lastOnPage.GetNextLineTop() + next.SpaceBefore + next.Height, height) << page;
        }
    }
    // After the last page the carried number must be one past the last line laid out, so no line
    // is left without a page.
    EXPECT_EQ(expectedFirst, table->LastLaidOutLine + 1);
    // Full pages of equal lines hold equally many of them: the body height over the advance.
    const CALayoutObject* firstColumn = document.Column(0);
    const CALayoutLine& line0 = *table->GetLine(0);
    const int32_t height = firstColumn->GetParent()->GetInnerRect().Height();
    const int32_t advance = table->GetLine(1)->GetAdvance();
    ASSERT_GT(advance, 0);
    // The first line takes its space before and its height, each further line one advance; the
    // division drops a line that would fit only in part, and the 1 adds the first line back. With
    // a body of 1000, a first line of 100 and an advance of 150 this gives 900 / 150 + 1 = 7
    // lines, the seventh ending exactly at 1000.
    const int32_t perPage = (height - line0.SpaceBefore - line0.Height) / advance + 1;
    // Page 0 is left out and so is the last page, which may be only partly filled.
    for (int32_t page = 1; page < last; ++page) {
        const CALayoutObject* column = document.Column(page);
        EXPECT_EQ(column->GetLastLine() - column->GetFirstLine() + 1, perPage) << page;
    }
}

TEST_F(LineFlowTest, ReflowingFromLineZeroStartsThePaginationAgain) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(120, 70)));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int32_t pages = document.manager->GetPageCount();
    int32_t out = 0;
    EXPECT_EQ(document.manager->FlowStep(*document.manager->GetMainArea(), 0, -2, out), 0);
    EXPECT_EQ(document.manager->GetPageCount(), 1);
    EXPECT_EQ(out, document.Column(0)->GetLastLine() + 1);
    EXPECT_EQ(document.manager->LayoutAll(), 1);
    EXPECT_EQ(document.manager->GetPageCount(), pages);
}

TEST_F(LineFlowTest, ALinePassingTheBottomEndsTheBoxButNoBoxStaysEmpty) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(120, 70)));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    CAAreaLayout& main = *document.manager->GetMainArea();
    CALayoutCursor* cursor = document.manager->GetLayoutCursor(main);
    ASSERT_NE(cursor, nullptr);

    // The first line of page 1 keeps its box whatever its rectangle.
    const int32_t first = document.Column(1)->GetFirstLine();
    const int32_t last = document.Column(1)->GetLastLine();
    // CheckLineFits judges the line the cursor stands on, so MoveToLine comes before each group of
    // checks. The checks can cut page 1 short, and the later ones build on that: their order
    // matters.
    ASSERT_EQ(cursor->MoveToLine(main, first, 0), 1);
    const CALayoutRect room = cursor->FlowRect();
    // The rectangle passes the bottom by one unit and the answer is -1, yet the column keeps its
    // last line: ending the box before its first line would leave it empty.
    EXPECT_EQ(cursor->CheckLineFits({room.Left, room.Bottom - 10, room.Right, room.Bottom + 1}), -1);
    EXPECT_EQ(document.Column(1)->GetLastLine(), last);

    // A line inside the box fits; one that passes the bottom by one unit, or starts at it,
    // ends the box before it.
    ASSERT_EQ(cursor->MoveToLine(main, first + 5, 0), 1);
    // A bottom edge equal to the room's bottom still fits; one unit more ends the box at the line
    // before, first + 4.
    EXPECT_EQ(cursor->CheckLineFits({room.Left, room.Bottom - 10, room.Right, room.Bottom}), 1);
    EXPECT_EQ(cursor->CheckLineFits({room.Left, room.Bottom - 10, room.Right, room.Bottom + 1}), -1);
    EXPECT_EQ(document.Column(1)->GetLastLine(), first + 4);
    EXPECT_TRUE(cursor->PageEnded());
    // Ending the box discards the pagination behind it: page 2 is now the last page, and line
    // first + 5 is found there.
    EXPECT_EQ(document.manager->GetPageCount(), 2);
    ASSERT_EQ(cursor->MoveToLine(main, first + 5, 0), 1);
    EXPECT_EQ(cursor->Page(), 2);
    ASSERT_EQ(cursor->MoveToLine(main, first + 2, 0), 1);
    // A line whose top is already at the bottom answers -2 instead of -1, but ends the box in the
    // same way, here at first + 1.
    EXPECT_EQ(cursor->CheckLineFits({room.Left, room.Bottom, room.Right, room.Bottom + 5}), -2);
    EXPECT_EQ(document.Column(1)->GetLastLine(), first + 1);
}

TEST_F(LineFlowTest, AFlowStepLetsTheBoxBeforeTakeBackLinesItHasRoomFor) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(120, 70)));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    CAAreaLayout& main = *document.manager->GetMainArea();
    // Both lines are read before page 1 is cut, because they describe the full page that the flow
    // step has to bring back.
    const int32_t first = document.Column(1)->GetFirstLine();
    const int32_t next = document.Column(2)->GetFirstLine();
    // Page 1 ends early: its sixth line starts page 2.
    CALayoutCursor* cursor = document.manager->GetLayoutCursor(main);
    ASSERT_EQ(cursor->MoveToLine(main, first + 5, 0), 1);
    const CALayoutRect room = cursor->FlowRect();
    ASSERT_EQ(cursor->CheckLineFits({room.Left, room.Bottom, room.Right, room.Bottom + 5}), -2);
    ASSERT_EQ(document.Column(2)->GetFirstLine(), first + 5);

    // Flowing page 2 from its first line fills page 1 again first.
    int32_t out = 0;
    EXPECT_EQ(document.manager->FlowStep(main, first + 5, -2, out), 0);
    EXPECT_EQ(document.Column(1)->GetLastLine(), next - 1);
    EXPECT_EQ(out, next);
    EXPECT_EQ(document.Column(2)->GetFirstLine(), next);
}

}  // namespace
}  // namespace vlk::testing
