// The page queries of the manager and of a layout interface over pages laid out by hand: lines
// of boxes and their bands, break states and parity of papers, reference heights of a line, and
// the object context's coordinates.

#include <gtest/gtest.h>

#include "control/layout/line_area_services.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/object_context.h"
#include "tests/control/layout/pages/laid_out_pages_fixture.h"
#include "tests/control/layout/pages/layout_walk_visit.h"

namespace vlk::testing {
namespace {

// Lays out three papers of one page each, with the whole main text in two columns of page 0, and
// checks what the manager, a layout walk and an object context report about it. Tests change line
// flags, break states or last lines directly in the records and query again, so the answers must
// follow the current records. Expected positions come from lines that advance 150 with text 100
// high, counted from the top of their column, which stands at y 2000 on the page.
class PageQueries : public LaidOutPagesFixture {
protected:
    // Paper 0 with page 0: two columns showing main-text lines 0-3 and 4-5 of six; papers 1
    // and 2 with a page each after the text.
    void SetUp() override {
        LaidOutPagesFixture::SetUp();
        LayOutPapers({1, 1, 1});
        for (int32_t page = 0; page < 3; ++page) {
            manager->GetPage(page)->FirstLine = page == 0 ? 0 : 6;
            manager->GetPage(page)->LastLine = page == 0 ? 5 : 6;
        }
        main = MainArea(6, {0, 4});
        root = AddRoot(0, {1000, 2000, 9000, 12000});
        AddColumns(*root, {{0, 3}, {4, 5}}, 3500, 1000);
    }

    CALineTable& MainTable() { return main->Table(); }
    // Separators take the odd child indexes, so column 1 is child 2.
    CALayoutObject& Column(int32_t i) { return Child(*root, 2 * i); }

    CAAreaLayout* main = nullptr;
    CALayoutObject* root = nullptr;
};

TEST_F(PageQueries, TheFirstPlainLineSkipsObjectLinesKeptWithTheText) {
    for (int32_t line = 0; line < 3; ++line) {
        MainTable().GetLine(line)->Flags |= line_flag::kObjectLine;
        MainTable().GetLine(line)->ObjectValue = line == 1 ? 80 : 16;
    }
    EXPECT_EQ(manager->GetFirstPlainLine(Column(0)), 3);
    MainTable().GetLine(3)->Flags |= line_flag::kObjectLine;
    MainTable().GetLine(3)->ObjectValue = 0;
    EXPECT_EQ(manager->GetFirstPlainLine(Column(0)), 0);
    MainTable().GetLine(3)->ObjectValue = 2;
    // An object line with value 2 is not passed over, so the flag alone does not decide.
    EXPECT_EQ(manager->GetFirstPlainLine(Column(0)), 3);
}

TEST_F(PageQueries, TheLastLineReachesAPointUnlessItEndsAtABreakBeforeIt) {
    // Line 3 of column 0 stands at 450 and advances 150: its band ends at 2000 + 600.
    EXPECT_EQ(manager->LineReachesPoint(Column(0), 2000, 9000), 1);
    MainTable().GetLine(3)->Flags |= line_flag::kEndsAtCode11;
    // With the flag set, the end of the band counts: 2600 is still reached and 2601 is not, so
    // this limit is inclusive, unlike the right and bottom edges of rectangles.
    EXPECT_EQ(manager->LineReachesPoint(Column(0), 2000, 2600), 1);
    EXPECT_EQ(manager->LineReachesPoint(Column(0), 2000, 2601), 0);
    // A frame that shows no text area has no last line to measure and answers 0.
    std::unique_ptr<CALayoutObject> noArea = Make(layout_kind::kEmbedFrame, 1, {0, 0, 10, 10});
    EXPECT_EQ(manager->LineReachesPoint(*noArea, 0, 0), 0);
}

TEST_F(PageQueries, BreakStatesAndParityOfPapersAndPages) {
    // Each paper holds one page, so page and paper numbers are the same in the checks below.
    manager->GetPaper(1)->BreakState = 1;
    manager->GetPaper(1)->BreakValue = 9;
    manager->GetPaper(2)->BreakState = 2;
    manager->GetPaper(2)->Flags = CALayoutPaper::kParity;
    EXPECT_EQ(manager->FindBreakPaper(0), -1);
    // The search goes back from the given paper and stops at break state 1; paper 2 has state 2
    // and is passed over in favour of paper 1.
    EXPECT_EQ(manager->FindBreakPaper(2), 1);
    EXPECT_EQ(manager->FindBreakPaperOfPage(2), 1);
    EXPECT_EQ(manager->GetPageBreakValue(1), 9);
    EXPECT_EQ(manager->IsPageBreakState1(1), 1);
    EXPECT_EQ(manager->IsPageBreakState2(2), 1);
    EXPECT_EQ(manager->IsPaperBreakState2(1), 0);
    EXPECT_EQ(manager->GetPaperParity(2), 1);
    EXPECT_EQ(manager->GetPaperParity(1), 0);
    EXPECT_EQ(manager->IsLinePaperBreakState1(main, 5), 0);
    manager->GetPaper(0)->BreakState = 1;
    EXPECT_EQ(manager->FindBreakPaper(0), 0);
    EXPECT_EQ(manager->IsLinePaperBreakState1(main, 5), 1);
    // Papers and pages that were never laid out answer nothing.
    EXPECT_EQ(manager->GetPaperBreakState(7), 0);
    EXPECT_EQ(manager->IsSecondHalfPage(7), 0);
    manager->GetPage(1)->Flags |= CALayoutPage::kHalf;
    EXPECT_EQ(manager->IsSecondHalfPage(1), 1);
}

TEST_F(PageQueries, ObjectsOfAPageByAreaAndByKindAndNumber) {
    CALayoutRect inner;
    ASSERT_EQ(manager->GetObjectInnerRectOnPage(0, layout_kind::kPageRoot, 0, inner), 1);
    EXPECT_EQ(inner, (CALayoutRect{1000, 2000, 9000, 12000}));
    EXPECT_EQ(manager->GetObjectInnerRectOnPage(0, layout_kind::kHeaderFooter, 0, inner), 0);
    EXPECT_EQ(manager->FindObjectByAreaIdOnPage(0, Column(0).GetAreaId()), &Column(0));
    // No object on the page has this area id.
    EXPECT_EQ(manager->FindObjectByAreaIdOnPage(0, 4711), nullptr);
    EXPECT_EQ(manager->IsLineInMultiColumnBox(5), 1);
}

TEST_F(PageQueries, ReferenceHeightsOfALineInTheDraftView) {
    CALineRect rect;
    rect.Line = 2;
    rect.DraftTop = 1000;
    rect.DraftHeight = 301;
    // The odd height shows the rounding: 301 / 2 gives 150, so the middle is 1000 + 150. The lower
    // value below takes the full height, 1000 + 301.
    EXPECT_EQ(manager->GetLineTextMiddle(*main, rect, 1), 1150);
    EXPECT_EQ(manager->GetLineLowerMiddle(*main, rect, 1), 1301);
}

TEST_F(PageQueries, NeighbouringLinesAndTheirBandsInABox) {
    auto walk = std::make_unique<CALayoutInterface>(*manager, 0, 0);
    // First goes down one level and Next moves along the same level, so the number of calls fixes
    // where the walk stands.
    ASSERT_EQ(walk->First(), 1);
    ASSERT_EQ(walk->First(), 1);
    ASSERT_EQ(walk->First(), 1);  // column 0
    ASSERT_EQ(walk->First(), 1);  // line 0
    EXPECT_EQ(walk->HasPrevLineInBox(), 0);
    EXPECT_EQ(walk->HasNextLineInBox(), 1);
    EXPECT_EQ(walk->GetLineTopBoundary(), 0);
    // Text of line 0 ends at 100, its advance at 150: the boundary lies half way.
    EXPECT_EQ(walk->GetLineBottomBoundary(), 125);
    CALayoutRect band;
    ASSERT_NE(walk->GetNextLineBand(band), nullptr);
    EXPECT_EQ(band, (CALayoutRect{1000, 2000 + 125, 4500, 2000 + 275}));
    // Asking for a neighbour's band leaves the walk on its own line.
    EXPECT_EQ(walk->LineIndex(), 0);
    ASSERT_EQ(walk->Next(), 1);
    ASSERT_EQ(walk->Next(), 1);
    ASSERT_EQ(walk->Next(), 1);  // line 3, the column's last
    EXPECT_EQ(walk->IsLastLineOfBox(), 1);
    EXPECT_EQ(walk->HasNextLineInBox(), 0);
    // The next line starts a box: the boundary ignores it.
    EXPECT_EQ(walk->GetLineBottomBoundary(), 450 + 125);
    ASSERT_NE(walk->GetPrevLineBand(band), nullptr);
    EXPECT_EQ(band, (CALayoutRect{1000, 2000 + 275, 4500, 2000 + 425}));

    // Column 1 runs past the area's end line: its line 5 is the last before it.
    Column(1).SetLastLine(9);
    // A Next that returns 0 has run out of lines and leaves the walk on the column, so the
    // following Next reaches the column's sibling.
    ASSERT_EQ(walk->Next(), 0);
    ASSERT_EQ(walk->Next(), 1);  // the separator
    ASSERT_EQ(walk->Next(), 1);  // column 1
    ASSERT_EQ(walk->First(), 1);
    ASSERT_EQ(walk->Next(), 1);  // line 5
    EXPECT_EQ(walk->HasNextLineInBox(), 0);
    EXPECT_EQ(walk->IsAreaLastLine(), 1);
    EXPECT_EQ(walk->GetLineTopBoundary(), 125);
}

TEST_F(PageQueries, RuledLineBoxesAreClippedAtTheLastLineAndFootnoteSeparatorsDrawnAsStrips) {
    Column(0).AddAttached(Make(layout_kind::kRuledLine, 0, {0, 0, 3500, 5000}));
    // The box is placed from the root's corner, so on the page it spans y 11000 to 11500; the unit
    // rectangle checked below is its lowest 200 units over the full width.
    root->AddChild(Make(layout_kind::kFootnoteSeparator, 0, {0, 9000, 8000, 9500}));
    CALayoutInterface walk(*manager, 0, 0);
    int32_t visited = 0;
    VisitChildren(walk, [&](CALayoutCommonInterface& unit) {
        CALayoutRect rect;
        if (unit.Level() == walk_level::kRuledLineBox) {
            ++visited;
            // Column 0's last line ends 600 below its top.
            ASSERT_NE(unit.GetChildClipRect(rect), nullptr);
            EXPECT_EQ(rect, (CALayoutRect{1000, 2000, 4500, 2600}));
        } else if (unit.Level() == walk_level::kLineObject &&
                   unit.CurrentObject()->Kind() == layout_kind::kFootnoteSeparator) {
            ++visited;
            ASSERT_NE(unit.GetUnitRect(rect), nullptr);
            EXPECT_EQ(rect, (CALayoutRect{1000, 11300, 9000, 11500}));
            EXPECT_EQ(unit.GetLineObjectDrawRule(), 1);
        }
    });
    // The checks in the callback run only for matching units, so the count proves that both the
    // ruled-line box and the footnote separator were met.
    EXPECT_EQ(visited, 2);
}

TEST_F(PageQueries, TheObjectContextConvertsBetweenLineAndPageCoordinates) {
    std::unique_ptr<CALayoutObjectContext> context = manager->CreateObjectContext();
    // Without an attached object there is no origin to add, and points pass through unchanged.
    EXPECT_EQ(context->LocalToPage(5, 6), (CALayoutPoint{5, 6}));
    context->Attach(0, Column(1).GetKey());
    ASSERT_EQ(context->GetObject(), &Column(1));
    EXPECT_EQ(context->GetPaper(), 0);
    // Column 1 has its corner at (5500, 2000), which is added on the way to the page and taken off
    // on the way back.
    EXPECT_EQ(context->LocalToPage(10, 20), (CALayoutPoint{5510, 2020}));
    EXPECT_EQ(context->PageToLocal(5510, 2020), (CALayoutPoint{10, 20}));
    EXPECT_EQ(context->LocalRectToPage({1, 2, 3, 4}), (CALayoutRect{5501, 2002, 5503, 2004}));
    EXPECT_EQ(context->AreaLayoutOfKey(Column(1).GetKey()), main);
    EXPECT_EQ(context->FirstLineOfPage(0), 0);

    // A key that matches no object clears the earlier attachment, so column 1's origin no longer
    // applies and coordinates pass through again.
    context->Attach(0, CALayoutKey{layout_kind::kLayoutBoxFrame, 77, 0, 0, 0});
    EXPECT_EQ(context->GetObject(), nullptr);
    EXPECT_EQ(context->GetAreaContext(), nullptr);
    EXPECT_EQ(context->PageToLocal(7, 8), (CALayoutPoint{7, 8}));
}

}  // namespace
}  // namespace vlk::testing
