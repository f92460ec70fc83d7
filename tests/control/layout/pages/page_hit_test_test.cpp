// Hit testing on pages laid out by hand: body columns, frames, objects and pages under a point,
// with rectangles that hold their left and top edges but not their right and bottom ones.

#include <gtest/gtest.h>

#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/object_context.h"
#include "tests/control/layout/pages/laid_out_pages_fixture.h"

namespace vlk::testing {
namespace {

// Builds one page with two text columns and keeps pointers to its root, both columns and the
// separator, so that a test can compare the object a query returns with the one laid out. The
// queries turn a page point into an object, a key or a page number, through the manager or an
// object context it creates. Frames given to AddToPage are placed in page units, children from
// their parent's top-left corner.
class PageHitTest : public LaidOutPagesFixture {
protected:
    // Page 0: a root at (1000, 2000) - (9000, 12000) with columns 3500 wide, 1000 apart.
    void SetUp() override {
        LaidOutPagesFixture::SetUp();
        LayOutPapers({1});
        MainArea(6, {0, 3});
        root = AddRoot(0, {1000, 2000, 9000, 12000});
        // The columns and the gap fill the root exactly, 3500 + 1000 + 3500 = 8000: on the page
        // the left column spans x 1000 to 4500, the separator 4500 to 5500 and the right column
        // 5500 to 9000.
        AddColumns(*root, {{0, 2}, {3, 5}}, 3500, 1000);
        // The separator is a child of its own between the columns, so the right column is child 2.
        left = &Child(*root, 0);
        separator = &Child(*root, 1);
        right = &Child(*root, 2);
    }

    CALayoutObject* root = nullptr;
    CALayoutObject* left = nullptr;
    CALayoutObject* separator = nullptr;
    CALayoutObject* right = nullptr;
};

// HitTestPage answers with a column even for points outside the root: the separator counts as the
// left column, and a point off the page goes to the column nearest in x, so (7000, -100) gives the
// right one.
TEST_F(PageHitTest, BodyColumnsOnTheirEdgesOverSeparatorsAndOffThePage) {
    struct Case {
        int32_t x, y;
        const char* where;
        char expected;  // 'L' the left column, 'R' the right one
    };
    const Case cases[] = {
        {1000, 2000, "left column's top-left corner", 'L'},
        {4499, 5000, "left column's last unit", 'L'},
        {4500, 5000, "separator's left edge", 'L'},
        {5499, 5000, "separator's last unit", 'L'},
        {5500, 5000, "right column's left edge", 'R'},
        {8999, 11999, "right column's last unit", 'R'},
        {20000, 30000, "far beyond the bottom right", 'R'},
        {-500, 5000, "left of the page", 'L'},
        {7000, -100, "above the page", 'R'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager->HitTestPage(0, c.x, c.y), c.expected == 'L' ? left : right) << c.where;
    }
    // The only page laid out is page 0, so page 1 has nothing to answer with.
    EXPECT_EQ(manager->HitTestPage(1, 5000, 5000), nullptr);
}

TEST_F(PageHitTest, FramesAreFoundMainListFirstAndDeepestFirst) {
    CALayoutPage* page = manager->GetPage(0);
    CALayoutObject* inFirstList = manager->AddToPage(Make(layout_kind::kLayoutBoxFrame, 5, {100, 100, 900, 900}), 0);
    // AddToPage puts objects with a number into the main list: move this one to the first list.
    page->FirstList.splice(page->FirstList.end(), page->MainList, inFirstList->GetOwnerNode());
    // The splice moves the node but not the object's own record of its owner, so the list and the
    // iterator are set again; the moved node is now the last of FirstList.
    inFirstList->SetOwner(&page->FirstList, std::prev(page->FirstList.end()), nullptr);
    CALayoutObject* inMainList = manager->AddToPage(Make(layout_kind::kEmbedFrame, 6, {100, 100, 900, 900}), 0);
    CALayoutObject& nested = inMainList->AddChild(Make(layout_kind::kMergeFieldFrame, 8, {10, 10, 20, 20}));

    // Both frames cover the same rectangle, so the order of the lists alone decides.
    EXPECT_EQ(manager->FindFrameAtPoint(0, 500, 500), inMainList);
    // The nested frame's box starts at its parent's corner: 100 + 10 to 100 + 20, so 115 lies
    // inside it on both axes.
    EXPECT_EQ(manager->FindFrameAtPoint(0, 115, 115), &nested);
    EXPECT_EQ(manager->FindFrameAtPoint(0, 900, 500), nullptr);
    EXPECT_EQ(manager->FindFrameAtPoint(0, 5000, 5000), nullptr);
    // An embedded-object frame is hit 100 units around its box.
    EXPECT_EQ(manager->HitTest(*inMainList, 999, 500), 1);
    EXPECT_EQ(manager->HitTest(*inMainList, 1000, 500), 0);
    // A layout-box frame gets no such margin: its right edge at 900 is already outside.
    EXPECT_EQ(manager->HitTest(*inFirstList, 900, 500), 0);
}

TEST_F(PageHitTest, TheTopObjectPassesOverObjectsThatCannotBeSelected) {
    right->AddChild(Make(layout_kind::kFigureFrame, 3, {0, 0, 1000, 1000}));
    left->AddChild(Make(layout_kind::kLayoutBoxFrame, 4, {0, 0, 1000, 1000}));
    // The point lies in the figure frame, which covers x 5500 to 6500 on the page, yet the column
    // below it is returned.
    EXPECT_EQ(manager->TopObjectAt(0, 5600, 2100), right);
    EXPECT_EQ(manager->TopObjectAt(0, 1100, 2100), &Child(*left, 0));
    // Here the separator is an answer itself, while HitTestPage gives the left column for the same
    // point.
    EXPECT_EQ(manager->TopObjectAt(0, 5000, 5000), separator);
    EXPECT_EQ(manager->TopObjectAt(0, 100, 100), nullptr);
}

TEST_F(PageHitTest, APointOnAFramesBorder) {
    std::unique_ptr<CALayoutObjectContext> context = manager->CreateObjectContext();
    // Both frames lie clear of the root, the small one left of x 1000 and the large one below y
    // 12000, so no column competes for the points.
    CALayoutObject* small = manager->AddToPage(Make(layout_kind::kLayoutBoxFrame, 4, {200, 200, 320, 700}), 0);
    CALayoutObject* large = manager->AddToPage(Make(layout_kind::kMergeFieldFrame, 8, {1000, 13000, 4000, 16000}), 0);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    struct Case {
        int32_t x, y;
        int32_t onBorder;
    };
    // A frame narrower than 1500 has a border of 100, a layout-box frame 50 on its left side;
    // the border of the small frame covers it whole.
    const Case cases[] = {
        {260, 450, 1}, {200, 200, 1},
        {1299, 14000, 1}, {1300, 14000, 0}, {3699, 15699, 0}, {3700, 14000, 1}, {2000, 15700, 1},
    };
    for (const Case& c : cases) {
        CALayoutKey key;
        // Starting from -1, a call that leaves the output unset fails the comparison with either
        // expected value.
        int32_t onBorder = -1;
        ASSERT_EQ(context->ObjectAtPoint(0, {c.x, c.y}, key, onBorder), 1) << c.x << "," << c.y;
        EXPECT_EQ(onBorder, c.onBorder) << c.x << "," << c.y;
    }
    CALayoutKey key;
    ASSERT_EQ(context->KeyAtPoint(0, {1500, 14000}, key), 1);
    EXPECT_EQ(key, (CALayoutKey{layout_kind::kMergeFieldFrame, 8, 0, 0, 0}));
    EXPECT_EQ(context->KeyAtPoint(0, {20000, 20000}, key), 0);
}

TEST_F(PageHitTest, PagesOfAPaperHoldTheirLeftAndTopEdgesOnly) {
    CALayoutRect page;
    ASSERT_TRUE(manager->GetPageRect(0, manager->GetPageStyle(0), page));
    // An empty rectangle would make the edge checks below contradict each other.
    ASSERT_GT(page.Width(), 0);
    EXPECT_EQ(manager->FindPageOfPaperAtPoint(0, page.Left, page.Top), 0);
    EXPECT_EQ(manager->FindPageOfPaperAtPoint(0, page.Right - 1, page.Bottom - 1), 0);
    EXPECT_EQ(manager->FindPageOfPaperAtPoint(0, page.Right, page.Top), -1);
    EXPECT_EQ(manager->FindPageOfPaperAtPoint(0, page.Left, page.Bottom), -1);
    EXPECT_EQ(manager->FindPageOfPaperAtPoint(0, -1, 0), -1);
    // Paper 4 was not laid out, so a point that looks ordinary still finds no page.
    EXPECT_EQ(manager->FindPageOfPaperAtPoint(4, 10, 10), -1);
    std::unique_ptr<CALayoutObjectContext> context = manager->CreateObjectContext();
    EXPECT_EQ(context->PageAtPoint(0, {page.Left + 5, page.Top + 5}), 0);

    CALayoutRect body;
    ASSERT_TRUE(manager->GetBodyRect(0, manager->GetPageStyle(0), body));
    EXPECT_EQ(manager->BodyOffset(0), body.Left - page.Left);
}

}  // namespace
}  // namespace vlk::testing
