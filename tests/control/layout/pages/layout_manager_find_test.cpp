// The manager's searches over pages laid out by hand: the page and box of a line, objects by
// key, the page of an object and the line range of a page.

#include <gtest/gtest.h>

#include "control/layout/pages/layout_manager.h"
#include "tests/control/layout/pages/laid_out_pages_fixture.h"

namespace vlk::testing {
namespace {

class LayoutManagerFind : public LaidOutPagesFixture {
protected:
    // Four pages of one column each; page p shows main-text lines 5p to 5p + 4.
    void SetUp() override {
        LaidOutPagesFixture::SetUp();
        LayOutPapers({1, 1, 1, 1});
        main = MainArea(20, {0, 5, 10, 15});
        for (int32_t page = 0; page < 4; ++page) {
            manager->GetPage(page)->FirstLine = 5 * page;
            manager->GetPage(page)->LastLine = 5 * page + 4;
            CALayoutObject* root = AddRoot(page, {1000, 1000, 9000, 12000});
            AddColumns(*root, {{5 * page, 5 * page + 4}}, 8000, 0);
        }
    }

    CALayoutObject* ColumnOf(int32_t page) {
        CALayoutObject* root = manager->FindObjectOnPage(page, CALayoutKey{layout_kind::kPageRoot, 0, 0, 0, 0});
        return root != nullptr ? &Child(*root, 0) : nullptr;
    }

    CAAreaLayout* main = nullptr;
};

TEST_F(LayoutManagerFind, TheMainTextIsFoundByTheLineRangesOfThePages) {
    for (int32_t line = 0; line < 20; ++line) {
        EXPECT_EQ(manager->FindPageOfLine(main, line), line / 5) << line;
        EXPECT_EQ(manager->FindObjectForLine(main, line), ColumnOf(line / 5)) << line;
        EXPECT_EQ(manager->PageHoldsLine(line / 5, main, line), line / 5) << line;
    }
    // A line beyond the laid-out pages belongs to the last one, which has no box for it.
    EXPECT_EQ(manager->FindPageOfLine(main, 30), 3);
    EXPECT_EQ(manager->FindObjectForLine(main, 30), nullptr);
    EXPECT_EQ(manager->PageHoldsLine(0, main, 7), -1);
    EXPECT_EQ(manager->FirstLineOfPage(2), 10);
    EXPECT_EQ(manager->LastLineOfPage(2), 14);
}

// Of the pages that hold a main-text line the last one answers, also where a page laid out
// again in place took lines that later pages still show.
TEST_F(LayoutManagerFind, TheLatestBoxOfAMainTextLineIsOnTheLastPageHoldingIt) {
    for (int32_t line = 0; line < 20; ++line) {
        const CALayoutBoxOnPage found = manager->FindLatestBoxOfLine(main, line);
        EXPECT_EQ(found.Page, line / 5) << line;
        EXPECT_EQ(found.Box, ColumnOf(line / 5)) << line;
    }
    EXPECT_EQ(manager->FindLatestBoxOfLine(main, 20).Box, nullptr);
    EXPECT_EQ(manager->FindLatestBoxOfLine(main, -1).Box, nullptr);

    // Page 1 runs on to line 17: over page 2 (lines 10-14) and into page 3 (lines 15-19).
    ColumnOf(1)->SetLastLine(17);
    manager->GetPage(1)->LastLine = 17;
    const struct {
        int32_t line;
        int32_t page;
    } cases[] = {{9, 1}, {10, 2}, {14, 2}, {15, 3}, {17, 3}, {18, 3}};
    for (const auto& c : cases) {
        const CALayoutBoxOnPage found = manager->FindLatestBoxOfLine(main, c.line);
        EXPECT_EQ(found.Page, c.page) << c.line;
        EXPECT_EQ(found.Box, ColumnOf(c.page)) << c.line;
    }
}

TEST_F(LayoutManagerFind, PagesKnownOnlyByTheirLineRangesAndPagesNotSetUp) {
    // Page 1 as the mark streams leave it: set up, no objects, its range in its record.
    CALayoutPage* marked = manager->GetPage(1);
    marked->MainList.clear();
    marked->FirstLine = 5;
    marked->LastLine = 9;
    EXPECT_EQ(manager->FindPageOfLine(main, 7), 1);
    EXPECT_EQ(manager->FindObjectForLine(main, 7), nullptr);
    EXPECT_EQ(manager->FirstLineOfPage(1), 5);
    EXPECT_EQ(manager->LastLineOfPage(1), 9);

    // Page 2 not set up: the search steps over it, and its first line is the next page's.
    manager->GetPage(2)->Flags = 0;
    EXPECT_EQ(manager->FindPageOfLine(main, 17), 3);
    EXPECT_EQ(manager->FindPageOfLine(main, 3), 0);
    EXPECT_EQ(manager->FirstLineOfPage(2), 15);
    EXPECT_EQ(manager->FindObjectForLineOnPage(2, main, 12), nullptr);
    for (int32_t line = -1; line < 25; ++line) {
        const int32_t page = manager->FindPageOfLine(main, line);
        EXPECT_GE(page, 0) << line;
        EXPECT_LE(page, 3) << line;
    }
}

TEST_F(LayoutManagerFind, OtherAreasAreSearchedPageByPageAndAnywhere) {
    CAAreaLayout* header = manager->GetHeaderFooterArea(1);
    ASSERT_NE(header, nullptr);
    GiveLines(*header, 3);
    const CAAreaKey headerKey{CAAreaKey::kHeaderFooter, 0, 0, 1};
    CALayoutObject* onPage2 =
        manager->AddToPage(MakeBox(layout_kind::kHeaderFooter, 1, {0, 0, 100, 100}, headerKey, header, 0, 2), 2);
    EXPECT_EQ(manager->FindPageOfLine(header, 1), 2);
    EXPECT_EQ(manager->FindPageOfLine(header, 3), -1);
    EXPECT_EQ(manager->FindObjectForLine(header, 1), onPage2);
    EXPECT_EQ(manager->FindObjectForLine(header, -2), onPage2);

    // A parked box of the area comes first for any line of it.
    manager->GetParkedObjects().push_back(
        MakeBox(layout_kind::kHeaderFooter, 1, {0, 0, 100, 100}, headerKey, header, 0, 0));
    EXPECT_EQ(manager->FindObjectForLine(header, -2), manager->GetParkedObjects().front().get());
    EXPECT_EQ(manager->FindObjectForLine(header, 1), onPage2);
}

TEST_F(LayoutManagerFind, ObjectsAreFoundByKeyAndKnowTheirPage) {
    CALayoutObject* root2 = manager->FindObjectOnPage(2, CALayoutKey{layout_kind::kPageRoot, 0, 0, 0, 0});
    ASSERT_NE(root2, nullptr);
    CALayoutObject& frame = ColumnOf(2)->AddAttached(Make(layout_kind::kLayoutBoxFrame, 9, {0, 0, 10, 10}));
    EXPECT_EQ(manager->FindObject(CALayoutKey{layout_kind::kLayoutBoxFrame, 9, 0, 0, 0}), &frame);
    EXPECT_EQ(manager->FindObject(CALayoutKey{layout_kind::kLayoutBoxFrame, 9, 1, 0, 0}), nullptr);
    EXPECT_EQ(manager->FindObjectOnPageByKindAndNumber(2, layout_kind::kLayoutBoxFrame, 9), &frame);
    EXPECT_EQ(manager->FindObjectOnPageByKindAndNumber(1, layout_kind::kLayoutBoxFrame, 9), nullptr);
    EXPECT_EQ(manager->GetPageOfObject(&frame), 2);
    EXPECT_EQ(manager->GetPageOfObject(root2), 2);
    // A body column's key carries its first line.
    EXPECT_EQ(manager->FindObject(CALayoutKey{layout_kind::kBody, 0, 10, 0, 0}), ColumnOf(2));

    std::unique_ptr<CALayoutObject> loose = Make(layout_kind::kLayoutBoxFrame, 9, {0, 0, 10, 10});
    EXPECT_EQ(manager->GetPageOfObject(loose.get()), -1);
    EXPECT_EQ(manager->GetPageOfObject(nullptr), -1);
    EXPECT_EQ(manager->FindObjectOnPage(9, CALayoutKey{layout_kind::kPageRoot, 0, 0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace vlk::testing
