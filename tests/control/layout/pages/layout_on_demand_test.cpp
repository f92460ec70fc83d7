// The searches that lay out as far as they need, on a document that the pagination lays out:
// pages up to an index, the area layout of a text store and a line ensured on its page; each
// stops where the text ends. Also the line of a text position in the area of a layout key.

#include <gtest/gtest.h>

#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_store.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

using LayoutOnDemand = LineFlowFixture;

TEST_F(LayoutOnDemand, PagesAreLaidOutUpToAnIndexAndNoFurtherThanTheText) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(120, 70)));
    CALayoutManager& manager = *document.manager;
    EXPECT_EQ(manager.LayoutPagesTo(1), 1);
    EXPECT_GE(manager.GetPageCount(), 1);
    EXPECT_NE(manager.GetPage(1), nullptr);
    EXPECT_EQ(manager.IsMainTextComplete(), 0);

    manager.LayoutPagesTo(10000);
    EXPECT_EQ(manager.IsMainTextComplete(), 1);
    EXPECT_LT(manager.GetPageCount(), 10000);
}

TEST_F(LayoutOnDemand, TheAreaLayoutOfATextStoreIsFoundAfterLayingOutWhenNeeded) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(10, 30)));
    CALayoutManager& manager = *document.manager;
    CAAreaLayout* main = manager.GetAreaLayoutById(document.body->GetId());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main, manager.GetMainArea());
    EXPECT_EQ(manager.GetAreaLayoutById(4711), nullptr);
}

TEST_F(LayoutOnDemand, AMainTextLineBeyondTheLaidOutPagesIsFlowedOntoItsPage) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(120, 70)));
    CALayoutManager& manager = *document.manager;
    ASSERT_EQ(manager.LayoutPagesTo(0), 1);
    CAAreaLayout* main = manager.GetMainArea();
    ASSERT_NE(main, nullptr);
    const int32_t target = manager.LastLineOfPage(0) * 3;
    ASSERT_EQ(manager.FindObjectForLine(main, target), nullptr);

    EXPECT_EQ(manager.EnsureLineLaidOut(*main, target), 1);
    const CALayoutObject* box = manager.FindObjectForLine(main, target);
    ASSERT_NE(box, nullptr);
    EXPECT_LE(box->GetFirstLine(), target);
    EXPECT_GE(box->GetLastLine(), target);
    EXPECT_GE(manager.FindPageOfLine(main, target), 2);
    // A line the text never reaches.
    EXPECT_NE(manager.EnsureLineLaidOut(*main, 1000000), 1);
}

TEST_F(LayoutOnDemand, TheLineOfATextPositionIsFoundInTheAreaOfAKey) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(20, 70)));
    CALayoutManager& manager = *document.manager;
    ASSERT_EQ(manager.LayoutPagesTo(0), 1);
    const CALayoutLine* fifth = manager.GetMainArea()->GetLine(5);
    ASSERT_NE(fifth, nullptr);
    CALayoutManager::LinePitch out;
    ASSERT_EQ(manager.GetLineAndPitchAt(CALayoutKey{layout_kind::kBody, 0, 0, 0, 0}, fifth->StartPos() + 1, out), 1);
    EXPECT_EQ(out.Line, 5);
    ASSERT_EQ(manager.GetLineAndPitchAt(CALayoutKey{layout_kind::kBody, 0, 0, 0, 0}, 0, out), 1);
    EXPECT_EQ(out.Line, 0);
    EXPECT_EQ(manager.GetLineAndPitchAt(CALayoutKey{layout_kind::kLayoutBoxFrame, 99, 0, 0, 0}, 0, out), -1);
}

}  // namespace
}  // namespace vlk::testing
