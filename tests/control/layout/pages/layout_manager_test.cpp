#include "control/layout/pages/layout_manager.h"

#include <gtest/gtest.h>

#include "control/document/document_model.h"
#include "tests/control/layout/pages/layout_pages_fixture.h"

namespace vlk::testing {
namespace {

using LayoutManagerTest = LayoutPagesFixture;

TEST_F(LayoutManagerTest, TheEngineMakesOneManagerAndDropsItWithTheEngine) {
    EXPECT_EQ(GetDocumentModel(control)->GetLayoutManager(), manager);
    EXPECT_NE(manager->GetFrameTable(), nullptr);
    control.DestroyEngine();
    EXPECT_EQ(GetLayoutManager(control), nullptr);
}

TEST_F(LayoutManagerTest, BeforeAnyPaginationTheFirstPaperHoldsOnePage) {
    EXPECT_EQ(manager->PageToPaper(0), 0);
    EXPECT_EQ(manager->PageToPaper(7), 0);
    EXPECT_EQ(manager->GetPaperPageCount(0), 1);
    EXPECT_EQ(manager->PaperToPage(3), 3);
    EXPECT_EQ(manager->GetPage(0), nullptr);
    EXPECT_EQ(manager->IsPageUnset(0), 0);
}

// Papers 0-2 laid out with 1, 2 and 1 pages; papers 3 and 4 kept from an earlier layout, 3 split.
TEST_F(LayoutManagerTest, PagesAndPapersAreNumberedThroughTheRecords) {
    LayOutPapers({1, 2, 1, 2, 1});
    manager->SetPaperCount(2);
    manager->SetPageCount(3);
    struct Case {
        int32_t page;
        int32_t paper;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{40, 3}, Case{-5, -5}}) {
        EXPECT_EQ(manager->PageToPaper(c.page), c.paper) << "page " << c.page;
    }
    struct PaperCase {
        int32_t paper;
        int32_t firstPage;
    };
    // beyond paperCount a kept record counts on from its first page, two pages a split paper
    for (const PaperCase c : {PaperCase{0, 0}, PaperCase{1, 1}, PaperCase{2, 3}, PaperCase{3, 4 + 2},
                              PaperCase{4, 6 + 2}, PaperCase{9, 9}}) {
        EXPECT_EQ(manager->PaperToPage(c.paper), c.firstPage) << "paper " << c.paper;
    }
    EXPECT_EQ(manager->GetPaperPageCount(1), 2);
    EXPECT_EQ(manager->GetPaperPageCount(9), 1);
    EXPECT_NE(manager->GetPage(6), nullptr);  // kept records stay reachable
    EXPECT_EQ(manager->GetPage(7), nullptr);
}

// PageToPaper answers from sums kept over the paper records: records dropped, records added
// empty and a pagination cleared leave answers that are those of counting the papers one by one.
TEST_F(LayoutManagerTest, ThePaperOfAPageFollowsDroppedAddedAndClearedRecords) {
    const auto counted = [this](int32_t page) {
        int64_t total = 0;
        int32_t paper = 0;
        for (; paper <= manager->GetPaperCount() && manager->GetPaper(paper) != nullptr; ++paper) {
            total += manager->GetPaperPageCount(paper);
            if (total > page) return paper;
        }
        return paper;
    };
    const auto expectCounted = [&](const char* what) {
        for (int32_t page = 0; page < 12; ++page) EXPECT_EQ(manager->PageToPaper(page), counted(page)) << what << " page " << page;
    };
    LayOutPapers({2, 2, 1, 2, 1});
    manager->SetPaperCount(4);
    expectCounted("laid out");
    manager->GetPage(2)->Flags = 0;  // a page not set up after page 1: it and the later records go
    ASSERT_EQ(manager->DropStalePagesAfter(1), 1);
    expectCounted("records dropped");
    ASSERT_NE(manager->GetOrAddPaper(3), nullptr);  // records not laid out yet, no pages
    manager->SetPaperCount(3);
    expectCounted("empty records added");
    ASSERT_EQ(manager->ClearPagination(), 1);
    EXPECT_EQ(manager->PageToPaper(3), 0);
    ASSERT_EQ(manager->CreateRecordArrays(), 1);
    ASSERT_NE(manager->GetOrAddPaper(2), nullptr);
    manager->SetPaperCount(2);
    expectCounted("records made anew");
}

TEST_F(LayoutManagerTest, PaperOfAPageBeyondTheRecordsIsTheFirstIndexWithoutOne) {
    LayOutPapers({1, 1});
    manager->SetPaperCount(5);
    EXPECT_EQ(manager->PageToPaper(9), 2);
}

TEST_F(LayoutManagerTest, PagesOfPapersAfterABreakAreNotCountedForParity) {
    LayOutPapers({1, 2, 1, 1});
    manager->GetPaper(1)->BreakState = 1;
    manager->GetPaper(2)->BreakState = 2;
    EXPECT_EQ(manager->PaperStartsAfterBreak(1), 1);
    EXPECT_EQ(manager->PaperStartsAfterBreak(2), 0);
    EXPECT_EQ(manager->CountPagesBeforeBreaks(1), 1);  // its own paper does not count
    EXPECT_EQ(manager->CountPagesBeforeBreaks(3), 1);
    EXPECT_EQ(manager->CountPagesBeforeBreaks(4), 2);
}

TEST_F(LayoutManagerTest, PageRecordsAnswerStyleAndSetUpState) {
    LayOutPapers({1, 1}, 3);
    manager->GetPage(1)->Flags = 0;
    EXPECT_EQ(manager->GetPageStyleNumber(0), 3);
    EXPECT_EQ(manager->GetPageStyleNumber(5), 0);
    EXPECT_EQ(manager->IsPageUnset(0), 0);
    EXPECT_EQ(manager->IsPageUnset(1), 1);
    // the document model reports the manager's page styles to the area contexts
    EXPECT_EQ(GetDocumentModel(control)->GetPageStyleNumberOfPage(0), 3);
}

}  // namespace
}  // namespace vlk::testing
