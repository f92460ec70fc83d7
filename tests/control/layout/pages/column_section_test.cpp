// Column sections and page breaks of object lines, acted out by the layout cursor on a laid-out
// document: the columns and separators a section gets, the balanced height of its lines, and
// where a page break, a break with a style and a paper break leave the flow.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "control/areas/text_area_context.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/column_balance.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_store.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

using ColumnSectionTest = LineFlowFixture;

// Lines of equal height one after the other from Y 0, the first starting a box; flags per line.
void MakeRun(CALineTable& table, int32_t height, const std::vector<uint32_t>& flags) {
    ASSERT_EQ(table.Reset(0), 1);
    while (table.LineCount() < static_cast<int32_t>(flags.size()) + 1) ASSERT_NE(table.AppendLine(), nullptr);
    int32_t y = 0;
    for (size_t i = 0; i <= flags.size(); ++i) {
        CALayoutLine& line = *table.Lines[i];
        line.Height = i < flags.size() ? height : 0;
        line.Flags = i < flags.size() ? flags[i] : 0;
        if ((line.Flags & line_flag::kBoxStart) != 0) y = 0;
        line.Y = y;
        y += line.GetAdvance();
    }
}

TEST(ColumnBalance, SpreadsTheLinesOverTheColumns) {
    constexpr int32_t h = 301;
    const uint32_t box = line_flag::kBoxStart;
    struct Case {
        const char* name;
        std::vector<uint32_t> flags;
        int32_t columns;
        int32_t minimum;
        int32_t expected;  // in multiples of the advance: numerator, divided by `divisor`
        int32_t divisor;
    } cases[] = {
        {"five lines over two columns", {box, 0, 0, 0, 0}, 2, 0, 5, 2},
        {"more columns than lines", {box, 0}, 5, 0, 2, 2},
        {"never below the minimum", {box, 0, 0, 0, 0}, 2, 10 * h, 10, 1},
        {"runs between box starts summed", {box, 0, box, 0, 0}, 2, 0, 5, 2},
    };
    for (const Case& c : cases) {
        CALineTable table(nullptr, nullptr);
        MakeRun(table, h, c.flags);
        const int32_t advance = table.Lines[0]->GetAdvance();
        const int32_t minimum = c.minimum == 0 ? 0 : c.minimum / h * advance;
        const int32_t n = static_cast<int32_t>(c.flags.size());
        EXPECT_EQ(BalancedColumnHeight(table, 0, n, c.columns, minimum), c.expected * advance / c.divisor) << c.name;
    }
    // No line with a height: nothing to balance.
    CALineTable table(nullptr, nullptr);
    MakeRun(table, 0, {box, 0});
    EXPECT_EQ(BalancedColumnHeight(table, 0, 2, 2, 0), 0);
    EXPECT_EQ(HeldColumnCount(-3), 0);
    EXPECT_EQ(HeldColumnCount(40), 9);
}

// A document of many short lines laid out, with the cursor of its main text standing on the
// body column of a page.
struct SectionDocument {
    explicit SectionDocument(int32_t lines) {
        std::u16string text;
        for (int32_t i = 0; i < lines; ++i) text += u"行\n";
        ready = document.Ready() && document.SetText(text) && document.manager->LayoutAll() == 1;
    }
    CALayoutCursor* StandOn(int32_t page) {
        CALayoutObject* column = document.Column(page);
        CALayoutCursor* cursor = document.manager->GetLayoutCursor(*document.manager->GetMainArea());
        if (column == nullptr || cursor == nullptr || cursor->StandOnBox(*column, page) == 0) return nullptr;
        return cursor;
    }
    std::vector<CALayoutObject*> RootChildren(int32_t page) const {
        std::vector<CALayoutObject*> out;
        for (const auto& child : document.manager->GetPageRoot(page)->GetChildren()) out.push_back(child.get());
        return out;
    }
    FlowDocument document;
    bool ready = false;
};

TEST_F(ColumnSectionTest, ASectionOfThreeColumnsSharesTheWidthLessTwoGaps) {
    SectionDocument doc(20);
    ASSERT_TRUE(doc.ready);
    CALayoutCursor* cursor = doc.StandOn(0);
    ASSERT_NE(cursor, nullptr);
    CALayoutObject* single = cursor->Box();
    const int32_t top = doc.document.MainTable()->GetLine(5)->Y;
    ASSERT_GT(top, 0);
    EXPECT_EQ(cursor->StartColumns(2, 5, top), 0);

    const std::vector<CALayoutObject*> children = doc.RootChildren(0);
    ASSERT_EQ(children.size(), 6u);  // the single column above, three columns and two gaps
    EXPECT_EQ(children[0], single);
    EXPECT_EQ(single->GetLastLine(), 4);
    EXPECT_EQ(single->GetRect().Bottom, top);
    CTextAreaContext* context = doc.document.manager->GetStyleContext(0);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->SetColumnGapCount(2), 1);
    const int32_t W = doc.document.manager->GetPageRoot(0)->GetSize().Width();
    const int32_t G = context->GetColumnGap();
    const int32_t width = (W - 2 * G) / 3;
    const int32_t lefts[] = {0, width + G, 2 * (width + G)};
    for (int32_t i = 0; i < 3; ++i) {
        const CALayoutObject& column = *children[static_cast<size_t>(1 + 2 * i)];
        EXPECT_EQ(column.Kind(), layout_kind::kBody) << i;
        EXPECT_EQ(column.GetColumnCount(), 2) << i;
        EXPECT_EQ(column.GetColumnIndex(), i) << i;
        EXPECT_EQ(column.GetRect().Left, lefts[i]) << i;
        EXPECT_EQ(column.GetRect().Top, top) << i;
        EXPECT_EQ(column.GetRect().Right, i == 2 ? W : lefts[i] + width) << i;
        if (i > 0) {
            const CALayoutObject& gap = *children[static_cast<size_t>(2 * i)];
            EXPECT_EQ(gap.Kind(), layout_kind::kColumnSeparator) << i;
            EXPECT_EQ(gap.GetRect().Left, lefts[i] - G) << i;
            EXPECT_EQ(gap.GetRect().Right, lefts[i]) << i;
        }
    }
    // The chain runs from the single column through the section's columns and gaps.
    EXPECT_EQ(single->GetNext(), children[1]);
    EXPECT_EQ(children[1]->GetFirstLine(), 5);
    EXPECT_EQ(children[1]->GetNextBox(), children[3]);
    EXPECT_EQ(children[3]->GetLastColumnBox(), children[5]);
    const CALayoutManager::CAFlowRestart restart = doc.document.manager->GetFlowRestart();
    EXPECT_EQ(restart.Request, 1);
    EXPECT_EQ(restart.Line, 5);
    EXPECT_EQ(restart.Mark, -1);
    EXPECT_EQ(restart.Code, 7);
    EXPECT_EQ(cursor->BoxState(), 2);
    EXPECT_EQ(doc.document.manager->GetColumnIndex(), 0);
}

TEST_F(ColumnSectionTest, ASectionAtTheTopOfTheColumnReplacesIt) {
    SectionDocument doc(20);
    ASSERT_TRUE(doc.ready);
    CALayoutCursor* cursor = doc.StandOn(0);
    ASSERT_NE(cursor, nullptr);
    // A count past the most a section takes is held to ten columns.
    EXPECT_EQ(cursor->StartColumns(40, 0, 0), 0);
    EXPECT_EQ(cursor->Box(), nullptr);
    const std::vector<CALayoutObject*> children = doc.RootChildren(0);
    ASSERT_EQ(children.size(), 19u);
    EXPECT_EQ(children.front()->GetColumnCount(), 9);
    EXPECT_EQ(children.front()->GetFirstLine(), 0);
    EXPECT_EQ(children.front()->GetPrev(), nullptr);
    EXPECT_EQ(children.back()->GetRect().Right, doc.document.manager->GetPageRoot(0)->GetSize().Width());
}

TEST_F(ColumnSectionTest, SectionsEndAndReturnToOneColumn) {
    SectionDocument doc(20);
    ASSERT_TRUE(doc.ready);
    CALayoutCursor* cursor = doc.StandOn(0);
    ASSERT_NE(cursor, nullptr);
    // The same count, and one column on a single column, change nothing.
    EXPECT_EQ(cursor->StartColumns(0, 5, 100), 1);
    EXPECT_EQ(cursor->ResetColumns(5, 100), 1);
    EXPECT_EQ(cursor->EndColumns(5), 1);

    ASSERT_EQ(cursor->StartColumns(1, 0, 0), 0);
    // The flow takes the restart at the section's first line; its code goes with it.
    int32_t restartLine = -1;
    ASSERT_TRUE(cursor->TakeRestart(restartLine));
    EXPECT_EQ(restartLine, 0);
    EXPECT_EQ(doc.document.manager->GetFlowRestart().Code, 0);
    EXPECT_FALSE(cursor->TakeRestart(restartLine));
    std::vector<CALayoutObject*> children = doc.RootChildren(0);
    ASSERT_EQ(children.size(), 3u);
    CALayoutObject* first = children[0];
    ASSERT_EQ(cursor->StandOnBox(*first, 0), 1);
    // A code-11 break in the first column: the section reaches down the page, gets its missing
    // column and is laid out again from its first plain line, to be balanced.
    EXPECT_EQ(cursor->EndColumns(3), 0);
    EXPECT_EQ(cursor->SectionEndLine(), 3);
    const CALayoutManager::CAFlowRestart restart = doc.document.manager->GetFlowRestart();
    EXPECT_EQ(restart.Code, 2);
    EXPECT_EQ(restart.Line, 0);
    children = doc.RootChildren(0);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[2]->GetColumnIndex(), 1);
    EXPECT_EQ(first->GetRect().Bottom, doc.document.manager->GetPageRoot(0)->GetRect().Height());

    // Back to one column below the balanced section: the section's lines are balanced over its
    // two columns and a single column follows it.
    SectionDocument again(20);
    ASSERT_TRUE(again.ready);
    cursor = again.StandOn(0);
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(cursor->StartColumns(1, 0, 0), 0);
    ASSERT_TRUE(cursor->TakeRestart(restartLine));
    first = again.RootChildren(0)[0];
    first->SetLastLine(9);
    ASSERT_EQ(cursor->StandOnBox(*first, 0), 1);
    EXPECT_EQ(cursor->ResetColumns(10, 0), 0);
    children = again.RootChildren(0);
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[3]->GetColumnCount(), 0);
    const CALineTable& table = *again.document.MainTable();
    const int32_t balanced = BalancedColumnHeight(table, 0, 10, 2, table.Lines[0]->GetAdvance());
    EXPECT_EQ(children[3]->GetRect().Top, first->GetRect().Top + balanced);
    EXPECT_EQ(children[2]->GetRect().Bottom, first->GetRect().Top + balanced);
    EXPECT_EQ(again.document.manager->GetFlowRestart().Code, 1);
}

TEST_F(ColumnSectionTest, PageBreaksOpenTheNextPage) {
    SectionDocument doc(20);
    ASSERT_TRUE(doc.ready);
    CALayoutManager& manager = *doc.document.manager;
    ASSERT_EQ(manager.GetPageCount(), 0);
    CALayoutCursor* cursor = doc.StandOn(0);
    ASSERT_NE(cursor, nullptr);
    CALayoutObject* column = cursor->Box();
    // Without a style the break's line stays and the next line starts the next page.
    EXPECT_EQ(cursor->PageBreak(0, 6), 0);
    EXPECT_EQ(column->GetLastLine(), 6);
    EXPECT_EQ(manager.GetPageCount(), 1);
    EXPECT_NE(manager.GetPage(0)->Flags & CALayoutPage::kClosesRun, 0);
    EXPECT_EQ(manager.GetFlowRestart().Request, 0);

    // With a style at the first line of a page, the page takes the style and is laid out again.
    SectionDocument styled(20);
    ASSERT_TRUE(styled.ready);
    cursor = styled.StandOn(0);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->PageBreak(1, 0), 0);
    EXPECT_EQ(styled.document.manager->GetCurrentStyle(), 1);
    EXPECT_EQ(styled.document.manager->GetPageCount(), 0);
    CALayoutManager::CAFlowRestart restart = styled.document.manager->GetFlowRestart();
    EXPECT_EQ(restart.Line, 0);
    EXPECT_EQ(restart.Code, 1);
    // Laid out again, the break lets the flow go on.
    cursor = styled.StandOn(0);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->PageBreak(1, 0), 1);
    EXPECT_EQ(styled.document.manager->GetFlowRestart().Code, 0);
}

TEST_F(ColumnSectionTest, APaperBreakPassesOverPagesNotSetUp) {
    SectionDocument doc(20);
    ASSERT_TRUE(doc.ready);
    CALayoutManager& manager = *doc.document.manager;
    CALayoutCursor* cursor = doc.StandOn(0);
    ASSERT_NE(cursor, nullptr);
    // A page waiting to be set up after page 0, as footnotes continued there leave it.
    ASSERT_EQ(cursor->PageBreak(0, 2), 0);
    ASSERT_NE(manager.GetPage(1), nullptr);
    manager.GetPage(1)->Flags &= static_cast<uint16_t>(~CALayoutPage::kSetUp);
    cursor = doc.StandOn(0);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->PaperBreak(2), 0);
    EXPECT_EQ(manager.GetPageCount(), 2);
    EXPECT_NE(manager.GetPage(1)->Flags & CALayoutPage::kClosesRun2, 0);
    EXPECT_EQ(cursor->Page(), 0);
    EXPECT_EQ(manager.GetPaperBreakState(manager.PageToPaper(2)), 0);
}

TEST_F(ColumnSectionTest, ABreakWithAValueMarksTheNextPaper) {
    SectionDocument doc(20);
    ASSERT_TRUE(doc.ready);
    CALayoutManager& manager = *doc.document.manager;
    CALayoutCursor* cursor = doc.StandOn(0);
    ASSERT_NE(cursor, nullptr);
    CALayoutObject* column = cursor->Box();
    EXPECT_EQ(cursor->ValueBreak(4, 7), 0);
    EXPECT_EQ(column->GetLastLine(), 3);
    EXPECT_EQ(manager.GetPageCount(), 1);
    EXPECT_EQ(manager.GetPageBreakState(1), 1);
    EXPECT_EQ(manager.GetPageBreakValue(1), 7);
}

// The box that holds line n of the main text.
CALayoutObject* BoxOfLine(FlowDocument& document, int32_t n) {
    return document.manager->FindObjectForLine(document.manager->GetMainArea(), n);
}

// The line that starts at the text position.
int32_t LineAt(FlowDocument& document, int32_t position) {
    CALineTable& table = *document.MainTable();
    for (int32_t i = 0; i + 1 < table.LineCount(); ++i) {
        if (table.GetLine(i)->StartPos() == position) return i;
    }
    return -1;
}

TEST_F(ColumnSectionTest, ColumnItemsInTheTextLayTheLinesBetweenThemIntoBalancedColumns) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    std::u16string lines;
    for (int32_t i = 0; i < 10; ++i) lines += u"行\n";
    ASSERT_TRUE(document.SetText(lines + lines + lines));
    // Two columns from the second block of lines on, one column again from the third.
    const int32_t back = 40;
    ASSERT_EQ(CCode32Item::InsertWithBreak(back, document.body, 0), 13);
    ASSERT_EQ(CCode32Item::InsertWithBreak(20, document.body, 1), 13);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    ASSERT_EQ(document.manager->IsMainTextComplete(), 1);
    EXPECT_EQ(document.manager->GetPageCount(), 0);

    const int32_t twoColumns = LineAt(document, 20);
    const int32_t oneColumn = LineAt(document, back + 13);
    ASSERT_GT(twoColumns, 0);
    ASSERT_GT(oneColumn, twoColumns + 10);
    const CALineTable& table = *document.MainTable();
    EXPECT_NE(table.Lines[static_cast<size_t>(twoColumns)]->Flags & line_flag::kObjectLine, 0u);
    EXPECT_EQ(table.Lines[static_cast<size_t>(twoColumns)]->ObjectValue, 0);
    EXPECT_EQ(table.Lines[static_cast<size_t>(oneColumn)]->ObjectValue, 1);

    const CALayoutObject* above = BoxOfLine(document, 0);
    const CALayoutObject* first = BoxOfLine(document, twoColumns + 1);
    const CALayoutObject* last = BoxOfLine(document, oneColumn - 1);
    const CALayoutObject* below = BoxOfLine(document, oneColumn + 1);
    ASSERT_NE(above, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(above->GetColumnCount(), 0);
    EXPECT_EQ(first->GetColumnCount(), 1);
    EXPECT_EQ(first->GetColumnIndex(), 0);
    // The section's ten lines are shared by its two columns, side by side below the first block.
    EXPECT_EQ(last->GetColumnIndex(), 1);
    EXPECT_EQ(first->GetRect().Top, last->GetRect().Top);
    EXPECT_GE(first->GetRect().Top, above->GetRect().Top);
    EXPECT_LT(first->GetRect().Right, last->GetRect().Left);
    EXPECT_EQ(first->GetFirstLine(), twoColumns);
    EXPECT_EQ(last->GetFirstLine(), first->GetLastLine() + 1);
    EXPECT_EQ(last->GetLastLine(), oneColumn - 1);
    EXPECT_LE(std::abs((last->GetLastLine() - last->GetFirstLine()) - (first->GetLastLine() - first->GetFirstLine() - 1)), 1);
    // The gap between them ends with them.
    EXPECT_EQ(first->GetNext()->Kind(), layout_kind::kColumnSeparator);
    EXPECT_EQ(first->GetNext()->GetRect().Bottom, first->GetRect().Bottom);
    // One column again below the section.
    EXPECT_EQ(below->GetColumnCount(), 0);
    EXPECT_GE(below->GetRect().Top, first->GetRect().Bottom);
}

TEST_F(ColumnSectionTest, PageAndPaperBreakItemsEndThePage) {
    // A page break naming a page-layout style that does not exist breaks as one without.
    for (const auto [kind, value] : {std::pair<uint16_t, uint32_t>{16, 0}, {81, 0}, {16, 8}}) {
        FlowDocument document;
        ASSERT_TRUE(document.Ready());
        ASSERT_TRUE(document.SetText(u"一\n二\n三\n"));
        int32_t length = 0;
        ASSERT_EQ(CCode32Item(document.body).Insert(2, kind, value, 0, nullptr, 0, length), 1);
        const char16_t end = u'\n';
        ASSERT_EQ(document.body->InsertChars(2 + length, 1, &end), 1);
        ASSERT_EQ(document.manager->LayoutAll(), 1);
        ASSERT_EQ(document.manager->IsMainTextComplete(), 1) << kind;
        EXPECT_EQ(document.manager->GetPageCount(), 1) << kind;
        // The break's line stays on the first page (with a style it opens the second); the line
        // after it opens the second.
        const int32_t object = LineAt(document, 2);
        ASSERT_GE(object, 0);
        EXPECT_EQ(document.manager->FindPageOfLine(document.manager->GetMainArea(), object), value == 0 ? 0 : 1)
            << kind;
        EXPECT_EQ(document.manager->FindPageOfLine(document.manager->GetMainArea(), object + 1), 1) << kind;
    }
}

// Every box of the laid-out pages: {page, kind, column count, index, first line, last line,
// left, top, right, bottom}.
std::vector<std::array<int32_t, 10>> BoxesOf(FlowDocument& document) {
    std::vector<std::array<int32_t, 10>> boxes;
    CALayoutManager& manager = *document.manager;
    for (int32_t page = 0; page <= manager.GetPageCount(); ++page) {
        for (const auto& box : manager.GetPageRoot(page)->GetChildren()) {
            const CALayoutRect r = box->GetRect();
            boxes.push_back({page, box->Kind(), box->GetColumnCount(), box->GetColumnIndex(), box->GetFirstLine(),
                             box->GetLastLine(), r.Left, r.Top, r.Right, r.Bottom});
        }
    }
    return boxes;
}

// The text is laid out from scratch: the boxes stay as they are.
void ExpectBoxesFromScratch(FlowDocument& document) {
    const auto boxes = BoxesOf(document);
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    EXPECT_EQ(BoxesOf(document), boxes);
}

TEST_F(ColumnSectionTest, TheColumnsAfterTheOneTheTextEndsInStayEmptyForTheTextThatComesAfter) {
    // Ten lines, then three columns whose text ends in a first column: on the first page, or on
    // the next page that the section goes on to. The columns after it are empty and reach the
    // page's end with it; lines added at the end of the text flow on into them.
    for (const int32_t sectionLines : {10, 120}) {
        SCOPED_TRACE(sectionLines);
        FlowDocument document;
        ASSERT_TRUE(document.Ready());
        std::u16string text;
        for (int32_t i = 0; i < 10 + sectionLines; ++i) text += u"行\n";
        ASSERT_TRUE(document.SetText(text));
        ASSERT_EQ(CCode32Item::InsertWithBreak(20, document.body, 2), 13);
        ASSERT_EQ(document.manager->LayoutAll(), 1);
        CALayoutManager& manager = *document.manager;
        const int32_t lastPage = manager.GetPageCount();
        const int32_t bottom = manager.GetPageRoot(lastPage)->GetSize().Height();
        std::vector<std::array<int32_t, 10>> onLastPage;
        for (const auto& box : BoxesOf(document)) {
            if (box[0] == lastPage) onLastPage.push_back(box);
        }
        ASSERT_GE(onLastPage.size(), 5u);
        const std::array<int32_t, 10>& third = onLastPage[onLastPage.size() - 1];
        const std::array<int32_t, 10>& second = onLastPage[onLastPage.size() - 3];
        const std::array<int32_t, 10>& first = onLastPage[onLastPage.size() - 5];
        EXPECT_EQ(first[5], document.MainTable()->LastLaidOutLine);
        for (const auto* empty : {&second, &third}) {
            EXPECT_EQ((*empty)[1], layout_kind::kBody);
            EXPECT_EQ((*empty)[4], -1);
            EXPECT_EQ((*empty)[5], -1);
            EXPECT_EQ((*empty)[9], bottom);
        }
        ExpectBoxesFromScratch(document);

        std::u16string more;
        for (int32_t i = 0; i < 60; ++i) more += u"足\n";
        const int32_t end = document.body->GetCount() - 1;
        ASSERT_EQ(document.body->InsertChars(end, static_cast<int32_t>(more.size()), more.data()),
                  static_cast<int32_t>(more.size()));
        manager.NoteTextChanged(*manager.GetMainArea(), end, static_cast<int32_t>(more.size()));
        ASSERT_EQ(manager.LayoutAll(), 1);
        int32_t filled = 0;
        for (const auto& box : BoxesOf(document)) {
            if (box[0] == lastPage && box[1] == layout_kind::kBody && box[4] >= 0) ++filled;
        }
        EXPECT_GE(filled, 2);
        ExpectBoxesFromScratch(document);
    }
}

TEST_F(ColumnSectionTest, TextAfterASectionThatGoesTakesTheBoxesAfterTheSectionWithIt) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    std::u16string lines;
    for (int32_t i = 0; i < 10; ++i) lines += u"行\n";
    ASSERT_TRUE(document.SetText(lines + lines + lines));
    ASSERT_EQ(CCode32Item::InsertWithBreak(40, document.body, 0), 13);
    ASSERT_EQ(CCode32Item::InsertWithBreak(20, document.body, 2), 13);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    ASSERT_EQ(BoxesOf(document).size(), 8u);  // one column, three columns and two gaps, one column twice

    // From the item back to one column to the end: the text ends in the section.
    const int32_t from = 40 + 13;
    const int32_t count = document.body->GetCount() - 1 - from;
    ASSERT_EQ(document.body->DeleteChars(from, count), count);
    document.manager->NoteTextChanged(*document.manager->GetMainArea(), from, -count);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const auto boxes = BoxesOf(document);
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes.back()[2], 2);
    const int32_t last = document.MainTable()->LastLaidOutLine;
    for (const auto& box : boxes) EXPECT_LE(box[5], last);
    ExpectBoxesFromScratch(document);
}

}  // namespace
}  // namespace vlk::testing

