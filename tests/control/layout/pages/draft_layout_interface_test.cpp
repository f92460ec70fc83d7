// The draft layout interface over a laid-out document: the lines whose draft band meets the
// clip, the line at the clip bottom still visited and the next one not, lines hidden in the
// draft view, the line band and the column height, and the footnote text without footnotes.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/support/footnote_document.h"

namespace vlk::testing {
namespace {

using DraftLayoutInterface = LineFlowFixture;

std::vector<int32_t> VisitedLines(CALayoutDraftInterface& walk) {
    std::vector<int32_t> lines;
    for (int more = walk.First(); more != 0 && lines.size() < 10000; more = walk.Next()) lines.push_back(walk.LineIndex());
    return lines;
}

TEST_F(DraftLayoutInterface, TheBandRunsFromTheLineAtTheClipTopToTheLineAtItsBottom) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(40, 70)));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    CALineTable& table = *document.MainTable();
    ASSERT_GT(table.LastLaidOutLine, 30);
    const int32_t top = table.GetLine(10)->DraftY;
    const int32_t at20 = table.GetLine(20)->DraftY;

    const struct {
        int32_t clipTop;
        int32_t clipBottom;
        int32_t first;
        int32_t last;
    } cases[] = {
        {top, at20, 10, 20},          // a line whose draft y is the clip bottom is visited
        {top, at20 - 1, 10, 19},      // one unit above it: not
        {top + 1, at20, 10, 20},      // the line whose band holds the clip top comes first
        {-500, table.GetLine(0)->DraftY, 0, 0},
    };
    for (const auto& c : cases) {
        CALayoutDraftInterface walk(*document.manager, {{0, c.clipTop, 10000, c.clipBottom}, 0});
        const std::vector<int32_t> lines = VisitedLines(walk);
        ASSERT_FALSE(lines.empty()) << c.clipTop;
        EXPECT_EQ(lines.front(), c.first) << c.clipTop;
        EXPECT_EQ(lines.back(), c.last) << c.clipBottom;
        EXPECT_EQ(static_cast<int32_t>(lines.size()), c.last - c.first + 1) << c.clipTop;
        EXPECT_EQ(walk.Level(), CALayoutDraftInterface::kLevelBox);
        EXPECT_EQ(walk.LastShownLine(), c.last);
    }

    // The band of a line: from its draft y to its draft y + draft height + the draft gap,
    // across the inner width of its column.
    CALayoutDraftInterface walk(*document.manager, {{0, top, 10000, at20}, 0});
    CALayoutRect band;
    EXPECT_EQ(walk.GetLineRect(band), nullptr);  // not on a line yet
    ASSERT_EQ(walk.First(), 1);
    ASSERT_NE(walk.GetLineRect(band), nullptr);
    const CALayoutLine& line = *table.GetLine(10);
    const CALayoutRect inner = document.manager->FindObjectForLine(document.manager->GetMainArea(), 10)->GetInnerRect();
    EXPECT_EQ(band, (CALayoutRect{inner.Left, line.DraftY, inner.Right, line.DraftY + line.GetDraftHeight() + 50}));
    EXPECT_EQ(walk.GetColumnHeight(), table.GetLine(table.LastLaidOutLine)->DraftY - 1);

    // A point of the line's own block coordinates moves into its draft band: its baseline lands
    // 25 below its draft y plus its draft ascent. Off a line nothing moves.
    const int32_t baseline = line.Y + line.SpaceBefore + line.Ascent;
    const CALayoutPoint onLine = walk.TransformPoint(7, baseline);
    EXPECT_EQ(onLine.X, 7);
    EXPECT_EQ(onLine.Y, line.DraftY + 25 + line.DraftAscent);
    while (walk.Next() != 0) {
    }
    const CALayoutPoint offLine = walk.TransformPoint(7, baseline);
    EXPECT_EQ(offLine.Y, baseline);
}

TEST_F(DraftLayoutInterface, AHiddenLineIsNeverTheLastShownAndTheFootnoteTextWithoutFootnotesYieldsNothing) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(10, 70)));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    CALineTable& table = *document.MainTable();
    ASSERT_GT(table.LastLaidOutLine, 6);
    const CALayoutRect clip{0, table.GetLine(2)->DraftY, 10000, table.GetLine(5)->DraftY};
    table.GetLine(5)->Flags |= line_flag::kDraftHidden;
    CALayoutDraftInterface walk(*document.manager, {clip, 0});
    const std::vector<int32_t> lines = VisitedLines(walk);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), 5);
    EXPECT_EQ(walk.LastShownLine(), 4);

    CALayoutDraftInterface notes(*document.manager, {clip, 1});
    EXPECT_EQ(notes.First(), 0);
    EXPECT_EQ(notes.Next(), 0);
    EXPECT_EQ(notes.LastShownLine(), CALayoutDraftInterface::kNoLine);
}

TEST_F(DraftLayoutInterface, TheFootnoteTextRunsAsOneColumnOverEveryFootnote) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    std::vector<test_support::BodyPiece> pieces;
    for (int32_t p = 0; p < 30; ++p) {
        pieces.push_back({JapaneseParagraphs(1, 60), p % 10 == 2 ? u"脚注の本文です。" : u""});
    }
    ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(document.control, 1, 400));
    ASSERT_TRUE(test_support::AddBodyWithFootnotes(document.control, pieces));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    CALayoutDraftInterface notes(*document.manager, {{0, -1000, 10000, 0x3FFFFFFF}, 1});
    const std::vector<int32_t> lines = VisitedLines(notes);
    ASSERT_GE(lines.size(), 3u);  // a line for each footnote at least
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], static_cast<int32_t>(i));
}

TEST_F(DraftLayoutInterface, ThePageWalkFindsThePageAtTheBandsTopFromEitherSideAndGoesOnWhileTheBandDoes) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(120, 70)));
    CALayoutManager& manager = *document.manager;
    ASSERT_EQ(manager.LayoutAll(), 1);
    const int32_t pages = manager.GetPageCount();
    ASSERT_GE(pages, 3);
    CALineTable& table = *document.MainTable();
    const auto middleOf = [&](int32_t page) { return (manager.FirstLineOfPage(page) + manager.LastLineOfPage(page)) / 2; };

    for (const int32_t page : {0, 2, pages}) {
        const int32_t line = middleOf(page);
        const CALayoutRect clip{0, table.GetLine(line)->DraftY, 10000, table.GetLine(line)->DraftY};
        for (const int32_t start : {0, 1, pages}) {
            std::unique_ptr<CALayoutDraftInterface> walk = manager.CreateDraftInterface(&clip, start, 0);
            ASSERT_NE(walk, nullptr);
            ASSERT_EQ(walk->FirstPage(), 1) << page << " from " << start;
            EXPECT_EQ(walk->Page(), page) << " from " << start;
            EXPECT_EQ(walk->Level(), CALayoutDraftInterface::kLevelPage);
            ASSERT_EQ(walk->EnterPage(), 1);
            EXPECT_EQ(walk->PageRoot(), manager.GetPageRoot(page));
            EXPECT_EQ(walk->PageLastLine(), manager.LastLineOfPage(page));
            EXPECT_EQ(walk->FirstVisibleLine(), line);
            // The band ends on this page.
            EXPECT_EQ(walk->NextPage(), 0);

            EXPECT_EQ(walk->Level(), CALayoutDraftInterface::kLevelStart);
        }
    }

    // A band over the whole column visits every page, each at its first line.
    const CALayoutRect all{0, -1000, 10000, 0x3FFFFFFF};
    std::unique_ptr<CALayoutDraftInterface> walk = manager.CreateDraftInterface(&all, 2, 0);
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->FirstPage(), 1);
    EXPECT_EQ(walk->Page(), 0);
    ASSERT_EQ(walk->EnterPage(), 1);
    std::vector<int32_t> visited{walk->Page()};
    while (walk->NextPage() != 0 && visited.size() < 1000) {
        visited.push_back(walk->Page());
        EXPECT_EQ(walk->LineIndex(), manager.FirstLineOfPage(walk->Page()));
        EXPECT_EQ(walk->Level(), CALayoutDraftInterface::kLevelPageRoot);
    }
    EXPECT_EQ(static_cast<int32_t>(visited.size()), pages + 1);
    EXPECT_EQ(visited.back(), pages);

    // No band, another area, a page before the first: nothing.
    EXPECT_EQ(manager.CreateDraftInterface(nullptr, 0, 0), nullptr);
    EXPECT_EQ(manager.CreateDraftInterface(&all, 0, 1)->FirstPage(), 0);
    EXPECT_EQ(manager.CreateDraftInterface(&all, -1, 0)->FirstPage(), 0);
}

}  // namespace
}  // namespace vlk::testing
