// The walk of a layout interface over papers laid out by hand: the order of the units, what
// the walk passes over, line positions without records, and the temporary objects it leaves.

#include "control/layout/pages/layout_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/layout/pages/layout_manager.h"
#include "tests/control/layout/pages/laid_out_pages_fixture.h"
#include "tests/control/layout/pages/layout_walk_visit.h"

namespace vlk::testing {
namespace {

// One unit as the walk met it: its level, then the page index, the line index, or the kind and
// number of its object.
std::string Describe(const CALayoutCommonInterface& walk) {
    const int32_t level = walk.Level();
    std::string text = std::to_string(level) + ":";
    if (level == walk_level::kPage) return text + "p" + std::to_string(walk.PageIndex());
    if (level == walk_level::kLine) return text + "l" + std::to_string(walk.LineIndex());
    const CALayoutObject* object = walk.CurrentObject();
    if (object == nullptr) return text + "?";
    return text + "k" + std::to_string(object->Kind()) + "." + std::to_string(object->GetKey().Number);
}

// The units below the cursor as the walk describes them.
std::vector<std::string> Walked(CALayoutCommonInterface& walk) {
    std::vector<std::string> out;
    VisitChildren(walk, [&](const CALayoutCommonInterface& unit) { out.push_back(Describe(unit)); });
    return out;
}

// The pages are laid out by hand: the interfaces are made without paginating.
std::vector<std::string> WalkPaper(CALayoutManager& manager, int32_t paper, int32_t betweenLine = 0) {
    CALayoutInterface walk(manager, paper, betweenLine);
    std::vector<std::string> out = Walked(walk);
    EXPECT_EQ(walk.Level(), walk_level::kPaper);
    return out;
}

class LayoutInterfaceWalk : public LaidOutPagesFixture {
protected:
    // Paper 0 with two pages: page 0 has a page root with two columns (lines 0-2 with a figure
    // frame attached, 3-4) and a header box of area 1 showing two header lines; page 1 a root
    // with one column (lines 5-6).
    void SetUp() override {
        LaidOutPagesFixture::SetUp();
        LayOutPapers({2});
        MainArea(7, {0, 3, 5});
        header = manager->GetHeaderFooterArea(1);
        ASSERT_NE(header, nullptr);
        GiveLines(*header, 2);

        CALayoutObject* root = AddRoot(0, {1000, 2000, 9000, 12000});
        AddColumns(*root, {{0, 2}, {3, 4}}, 3500, 1000);
        Child(*root, 0).AddAttached(Make(layout_kind::kFigureFrame, 7, {100, 100, 600, 600}));
        manager->AddToPage(MakeBox(layout_kind::kHeaderFooter, 1, {1000, 500, 9000, 1500},
                                   CAAreaKey{CAAreaKey::kHeaderFooter, 0, 0, 1}, header, 0, 1),
                           0);
        CALayoutObject* root1 = AddRoot(1, {1000, 2000, 9000, 12000});
        AddColumns(*root1, {{5, 6}}, 8000, 0);
    }

    CAAreaLayout* header = nullptr;
};

TEST_F(LayoutInterfaceWalk, VisitsPagesBoxesAndEveryLineOnceInDrawingOrder) {
    const std::vector<std::string> expected = {
        "1:p0",
        "2:k1.0",                             // page root
        "3:k2.0", "11:k13.7", "12:k13.7",     // column 0: its attached figure frame first
        "4:l0", "4:l1", "4:l2",               // then its lines
        "13:k14.0",                           // the separator
        "3:k2.0", "4:l3", "4:l4",             // column 1
        "3:k9.1", "4:l0", "4:l1",             // the header box after the root
        "1:p1", "2:k1.0", "3:k2.0", "4:l5", "4:l6",
    };
    EXPECT_EQ(WalkPaper(*manager, 0), expected);
}

TEST_F(LayoutInterfaceWalk, UnitRectanglesAreInPageCoordinates) {
    auto walk = std::make_unique<CALayoutInterface>(*manager, 0, 0);
    CALayoutRect rect;
    ASSERT_NE(walk->GetUnitRect(rect), nullptr);  // the paper
    EXPECT_EQ(rect.Left, 0);
    EXPECT_GT(rect.Right, 0);
    ASSERT_EQ(walk->First(), 1);                   // page 0
    ASSERT_EQ(walk->First(), 1);                   // root
    ASSERT_EQ(walk->First(), 1);                   // column 0
    ASSERT_EQ(walk->First(), 1);                   // figure frame
    ASSERT_NE(walk->GetUnitRect(rect), nullptr);
    EXPECT_EQ(rect, (CALayoutRect{1100, 2100, 1600, 2600}));
    ASSERT_EQ(walk->Next(), 1);                    // line 0 of column 0
    ASSERT_EQ(walk->Next(), 1);                    // line 1
    ASSERT_NE(walk->GetUnitRect(rect), nullptr);
    EXPECT_EQ(rect, (CALayoutRect{1000, 2000 + kAdvance, 4500, 2000 + 2 * kAdvance - 1}));
    EXPECT_EQ(walk->LineHeight(), kLineHeight);
    const CALayoutPoint point = walk->TransformPoint(30, 40);
    EXPECT_EQ(point, (CALayoutPoint{1030, 2040}));
}

TEST_F(LayoutInterfaceWalk, AHiddenFootnoteBoxAndAFrameRootAreNotShown) {
    CALayoutObject* root = manager->FindObjectOnPage(1, CALayoutKey{layout_kind::kPageRoot, 0, 0, 0, 0});
    ASSERT_NE(root, nullptr);
    root->AddChild(MakeBox(layout_kind::kFootnote, 0, {-5000, 0, -100, 300}, CAAreaKey{CAAreaKey::kFootnote, 0, 0, 0},
                           nullptr, -1, -1));
    std::unique_ptr<CALayoutObject> frameRoot = Make(layout_kind::kLayoutBoxFrame, 3, {0, 0, 500, 500});
    frameRoot->SetFrameRoot(1);
    root->AddChild(std::move(frameRoot));
    const std::vector<std::string> walked = WalkPaper(*manager, 0);
    const std::vector<std::string> page1(walked.end() - 5, walked.end());
    EXPECT_EQ(page1, (std::vector<std::string>{"1:p1", "2:k1.0", "3:k2.0", "4:l5", "4:l6"}));
}

TEST_F(LayoutInterfaceWalk, ABoxWithoutLinesStillYieldsItsChildrenAndItsSiblings) {
    // A frame box of the main list whose first line is -1, holding a box of its own.
    std::unique_ptr<CALayoutObject> frame = MakeBox(layout_kind::kLayoutBoxFrame, 4, {0, 0, 900, 900},
                                                    CAAreaKey{CAAreaKey::kLayoutBox, 4, 0, 0}, header, -1, -1);
    frame->AddChild(Make(layout_kind::kRuledLine, 0, {0, 0, 10, 10}));
    CALayoutPage* page = manager->GetPage(1);
    ASSERT_NE(page, nullptr);
    CALayoutObject* placed = manager->AddToPage(std::move(frame), 1);
    ASSERT_NE(placed, nullptr);
    manager->AddToPage(MakeBox(layout_kind::kHeaderFooter, 2, {0, 0, 10, 10},
                               CAAreaKey{CAAreaKey::kHeaderFooter, 0, 0, 2}, header, 1, 1),
                       1);
    const std::vector<std::string> walked = WalkPaper(*manager, 0);
    const std::vector<std::string> page1(walked.end() - 9, walked.end());
    EXPECT_EQ(page1, (std::vector<std::string>{"1:p1", "2:k1.0", "3:k2.0", "4:l5", "4:l6", "11:k4.4", "8:k11.0",
                                               "3:k9.2", "4:l1"}));
}

TEST_F(LayoutInterfaceWalk, TheEndLinePositionIsWalkedOnlyWithTheBetweenLineFlag) {
    // Page 1's column shows the end line only (line 7); a header box of area 2 shows no line.
    CALayoutObject* column = manager->FindObjectForLine(manager->GetMainArea(), 5);
    ASSERT_NE(column, nullptr);
    column->SetFirstLine(7);
    column->SetLastLine(9);
    manager->AddToPage(MakeBox(layout_kind::kHeaderFooter, 2, {0, 0, 10, 10},
                               CAAreaKey{CAAreaKey::kHeaderFooter, 0, 0, 2}, header, -1, -1),
                       1);
    std::vector<std::string> walked = WalkPaper(*manager, 0);
    EXPECT_EQ(std::vector<std::string>(walked.end() - 4, walked.end()),
              (std::vector<std::string>{"1:p1", "2:k1.0", "3:k2.0", "3:k9.2"}));

    walked = WalkPaper(*manager, 0, 1);
    EXPECT_EQ(std::vector<std::string>(walked.end() - 7, walked.end()),
              (std::vector<std::string>{"1:p1", "2:k1.0", "3:k2.0", "4:l7", "4:l8", "4:l9", "3:k9.2"}));
}

TEST_F(LayoutInterfaceWalk, TheObjectsOfTheLastListAreWalkedLastAndGoWithTheInterface) {
    CALayoutPage* page = manager->GetPage(0);
    ASSERT_NE(page, nullptr);
    std::unique_ptr<CALayoutObject> connector = Make(layout_kind::kLinkConnector, 0, {0, 0, 50, 50});
    CALayoutObject* raw = connector.get();
    page->LastList.push_back(std::move(connector));
    raw->SetOwner(&page->LastList, std::prev(page->LastList.end()), nullptr);
    {
        auto walk = std::make_unique<CALayoutInterface>(*manager, 0, 0);
        const std::vector<std::string> out = Walked(*walk);
        ASSERT_EQ(out.size(), 21u);
        EXPECT_EQ(out[15], "13:k16.0");
    }
    EXPECT_TRUE(page->LastList.empty());
}

TEST_F(LayoutInterfaceWalk, APaperBeyondThePagesYieldsNoPageAndEmbeddedContentReturnsToItsFrame) {
    EXPECT_TRUE(WalkPaper(*manager, 5).empty());

    auto walk = std::make_unique<CALayoutInterface>(*manager, 0, 0);
    ASSERT_EQ(walk->First(), 1);
    ASSERT_EQ(walk->First(), 1);
    ASSERT_EQ(walk->First(), 1);
    ASSERT_EQ(walk->First(), 1);  // the figure frame
    ASSERT_EQ(walk->First(), 1);  // its figure
    EXPECT_EQ(walk->Level(), walk_level::kFigure);
    EXPECT_EQ(walk->Next(), 0);
    EXPECT_EQ(walk->Level(), walk_level::kFrame);
    EXPECT_EQ(walk->GetFrameIdAtNode(), 7);
    EXPECT_EQ(walk->GetEmbedFrameIdAtNode(), -1);
}

}  // namespace
}  // namespace vlk::testing
