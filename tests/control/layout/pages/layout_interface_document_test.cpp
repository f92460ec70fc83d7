// Layout interfaces over a document that the pagination lays out: made for a paper, they lay
// out the papers up to it, and their walk meets every line of the main text once, page by page
// in order, inside its page, with its items. A walk leaves the pagination as it found it.

#include <gtest/gtest.h>

#include <vector>

#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_interface.h"
#include "tests/control/layout/pages/layout_walk_visit.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

using LayoutInterfaceDocument = LineFlowFixture;

TEST_F(LayoutInterfaceDocument, WalksOfEveryPaperMeetEachMainTextLineOnceInOrder) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(120, 70)));
    CALayoutManager& manager = *document.manager;

    // Both lists run on across the papers, so a page or line that two papers yield, or that
    // neither yields, shows up in the checks after the loop.
    std::vector<int32_t> lines;
    std::vector<int32_t> pages;
    // The bound asks for the previous paper, since this one may not be laid out until its
    // interface is made. The cap of 100 ends the loop even if the layout never reports its end.
    for (int32_t paper = 0; paper < 100 && (paper == 0 || manager.GetPaper(paper - 1) != nullptr); ++paper) {
        std::unique_ptr<CALayoutInterface> walk = manager.CreateInterface(paper, 0);
        ASSERT_NE(walk, nullptr);
        if (manager.GetPaper(paper) == nullptr) break;
        // Kept outside the visitor so that the lines of a page are measured against it; this
        // relies on the walk meeting a page before its lines.
        CALayoutRect pageRect;
        VisitChildren(*walk, [&](CALayoutCommonInterface& unit) {
            CALayoutRect rect;
            if (unit.Level() == walk_level::kPage) {
                pages.push_back(unit.PageIndex());
                // A failed ASSERT here leaves only this call of the visitor; the walk goes on to
                // the next unit.
                ASSERT_NE(unit.GetUnitRect(pageRect), nullptr);
                return;
            }
            const bool mainLine = unit.Level() == walk_level::kLine &&
                                  unit.CurrentObject()->GetAreaLayout() == manager.GetMainArea();
            if (!mainLine) return;
            lines.push_back(unit.LineIndex());
            const CALineItemArray* items = unit.LoadLineItems(0);
            ASSERT_NE(items, nullptr) << unit.LineIndex();
            EXPECT_EQ(items->LoadedLine, unit.LineIndex());
            EXPECT_GT(items->ItemCount, 0) << unit.LineIndex();
            ASSERT_NE(unit.GetUnitRect(rect), nullptr);
            EXPECT_GE(rect.Top, pageRect.Top) << unit.LineIndex();
            EXPECT_LE(rect.Bottom, pageRect.Bottom) << unit.LineIndex();
        });
        if (manager.IsMainTextComplete() != 0 && paper >= manager.GetPaperCount()) break;
    }
    ASSERT_GE(pages.size(), 3u);
    for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i], static_cast<int32_t>(i));
    const int32_t endMark = manager.GetMainArea()->GetLastLineIndex();
    ASSERT_EQ(static_cast<int32_t>(lines.size()), endMark);
    for (int32_t i = 0; i < endMark; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)], i);
}

// The first text position of every laid-out paper.
std::vector<int32_t> PaperStarts(CALayoutManager& manager) {
    std::vector<int32_t> starts;
    // The count serves as the index of the last paper, hence the inclusive bound: a count of 3
    // gives four starts.
    for (int32_t paper = 0; paper <= manager.GetPaperCount(); ++paper) {
        const CALayoutLine* line = manager.GetMainArea()->GetLine(manager.PageRecordFirstLine(manager.PaperToPage(paper)));
        starts.push_back(line != nullptr ? line->StartPos() : -1);
    }
    return starts;
}

TEST_F(LayoutInterfaceDocument, LayingOutAgainAfterAWalkKeepsThePapers) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(120, 70)));
    CALayoutManager& manager = *document.manager;
    ASSERT_EQ(manager.LayoutAll(), 1);
    const std::vector<int32_t> first = PaperStarts(manager);
    // Four starts put the last paper at index 3 or higher, so papers 0, 1, 2 and the last are all
    // different below.
    ASSERT_GE(first.size(), 4u);
    const int32_t last = manager.GetPaperCount();
    // The papers walked, the last of them where the walk ends.
    const std::vector<int32_t> walks[] = {{0}, {1}, {last}, {last, 0}, {2, 1}};
    for (const std::vector<int32_t>& papers : walks) {
        // Each case begins from a fresh layout that matches the first one, so a later difference
        // comes from its own walks and not from an earlier case.
        ASSERT_EQ(manager.ResetLayout(0), 1);
        ASSERT_EQ(manager.LayoutAll(), 1);
        ASSERT_EQ(PaperStarts(manager), first);
        for (const int32_t paper : papers) {
            std::unique_ptr<CALayoutInterface> walk = manager.CreateInterface(paper, 0);
            ASSERT_NE(walk, nullptr);
            VisitChildren(*walk, [&](CALayoutCommonInterface& unit) {
                // Lines of every area are measured here, and the results are dropped: what counts
                // is whether asking for them disturbs the layout.
                if (unit.Level() != walk_level::kLine) return;
                (void)unit.LoadLineItems(0);
                (void)unit.GetCharHeight();
                (void)unit.GetInlineOffset(2);
            });
        }
        // No reset comes before this call, so whatever the walks left behind is still there for
        // the layout to build on.
        ASSERT_EQ(manager.LayoutAll(), 1);
        EXPECT_EQ(PaperStarts(manager), first) << "last paper walked " << papers.back();
    }
}

}  // namespace
}  // namespace vlk::testing
