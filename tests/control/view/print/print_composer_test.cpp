// Print composition: stretches of the draft column flowed into the page bodies, paper by paper.
#include "control/view/print/print_composer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/view_settings_blocks.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/units/view_draw_context.h"
#include "platform/gfx/devices.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

// Expected values are read from the same layout the composer works on, so the tests compare draft
// positions and heights with each other instead of with fixed numbers. The body text has to be set
// before any of the helpers is asked for a line.
class PrintComposerTest : public testing::PaneFixture {
protected:
    // The separator goes between paragraphs only: a count of 3 with "ab" gives "ab\rab\rab", with
    // no empty paragraph at the end. A count of 0 gives an empty string.
    static std::u16string Paragraphs(int count, std::u16string_view text) {
        std::u16string out;
        for (int i = 0; i < count; ++i) {
            if (i > 0) out += u'\r';
            out += text;
        }
        return out;
    }

    // The draft line height and y of body line n.
    int32_t DraftY(int32_t n) { return Layout().GetMainArea()->LinesAt(n).GetLineDraftY(n); }
    int32_t DraftHeight(int32_t n) { return Layout().GetMainArea()->LinesAt(n).GetLineDraftAdvance(n); }
    // The end mark's index serves as the exclusive upper bound when walking the body lines.
    int32_t LineCount() { return Layout().GetMainArea()->Lines().EndMarkIndex(); }
};

TEST_F(PrintComposerTest, StretchesFollowEachOtherAndFitTheirBodies) {
    SetBodyText(Paragraphs(300, u"文字を並べて行を作り、行を重ねて頁にします。"));
    CPrintComposer composer(Layout());
    composer.Prepare(1);
    ASSERT_EQ(composer.GetComposedCount(), 2);
    // Carried over from paper to paper and not reset, so the first stretch of paper 1 must begin
    // where the last stretch of paper 0 ended.
    int32_t expectedTop = 0;
    for (int32_t paper = 0; paper < 2; ++paper) {
        std::vector<CALayoutRect> targets, sources;
        ASSERT_EQ(composer.GetPaper(paper, targets, sources), 1);
        ASSERT_EQ(targets.size(), sources.size());
        ASSERT_FALSE(targets.empty());
        const int32_t spacing = composer.GetSpacing(paper);
        for (size_t i = 0; i < targets.size(); ++i) {
            // A paper may hold several pages. Entry i of both lists belongs to the i-th page of
            // the paper, counted from its first page.
            const int32_t page = Layout().PaperToPage(paper) + static_cast<int32_t>(i);
            CALayoutRect body;
            ASSERT_TRUE(Layout().GetBodyRect(page, Layout().GetPageStyle(page), body));
            EXPECT_EQ(targets[i].Left, body.Left);
            EXPECT_EQ(targets[i].Top, body.Top);
            EXPECT_EQ(sources[i].Left, 0);
            EXPECT_EQ(sources[i].Top, expectedTop);  // each stretch starts where the last ended
            EXPECT_GT(sources[i].Bottom, sources[i].Top);
            // The placed lines, each with its spacing, fill no more than the body.
            int64_t used = 0;
            int32_t placed = 0;
            for (int32_t n = 0; n < LineCount(); ++n) {
                // A line belongs to the stretch that holds its bottom edge, with the top bound
                // exclusive and the lower one inclusive. For a stretch from 0 to 1000, a line
                // ending at 1000 counts here and not again in the next stretch, which starts at
                // 1000.
                const int32_t bottom = DraftY(n) + DraftHeight(n);
                if (bottom > sources[i].Top && bottom <= sources[i].Bottom) {
                    used += DraftHeight(n) + spacing;
                    ++placed;
                }
            }
            // More than one line must be found, or the height check below would also hold for a
            // stretch that matched nothing.
            EXPECT_GT(placed, 1);
            EXPECT_LE(used, body.Height());
            expectedTop = sources[i].Bottom;
        }
    }
    EXPECT_EQ(composer.GetLastSourceEnd(), expectedTop);
    std::vector<CALayoutRect> targets, sources;
    // Only papers 0 and 1 were prepared. Asking for paper 2 reports failure and does not compose
    // it on demand.
    EXPECT_EQ(composer.GetPaper(2, targets, sources), 0);
}

TEST_F(PrintComposerTest, LaterPaperFirstComposesEveryPaperBeforeIt) {
    SetBodyText(Paragraphs(300, u"文字を並べて行を作り、行を重ねて頁にします。"));
    CPrintComposer direct(Layout());
    // A stretch starts where the one before it ended, so paper 5 cannot be placed without papers 0
    // to 4. One call for paper 5 must therefore leave six composed papers, the same as preparing
    // them one at a time.
    direct.Prepare(5);
    CPrintComposer stepwise(Layout());
    for (int32_t paper = 0; paper <= 5; ++paper) stepwise.Prepare(paper);
    ASSERT_EQ(direct.GetComposedCount(), 6);
    ASSERT_EQ(stepwise.GetComposedCount(), 6);
    for (int32_t paper = 0; paper <= 5; ++paper) {
        std::vector<CALayoutRect> t1, s1, t2, s2;
        ASSERT_EQ(direct.GetPaper(paper, t1, s1), 1);
        ASSERT_EQ(stepwise.GetPaper(paper, t2, s2), 1);
        ASSERT_EQ(s1.size(), s2.size());
        // Comparing the bottoms is enough, because each stretch's top is the bottom of the one
        // before.
        for (size_t i = 0; i < s1.size(); ++i) EXPECT_EQ(s1[i].Bottom, s2[i].Bottom) << paper << " " << i;
    }
    direct.Prepare(2);  // never composed again
    EXPECT_EQ(direct.GetComposedCount(), 6);
}

TEST_F(PrintComposerTest, PageCountIsThePagesOfTheComposedPapers) {
    SetBodyText(Paragraphs(300, u"文字を並べて行を作り、行を重ねて頁にします。"));
    CPrintComposer composer(Layout());
    // There is no Prepare call here: counting composes the papers itself, so the composed count is
    // read only afterwards.
    const int32_t pages = composer.CountComposedPages();
    const int32_t count = composer.GetComposedCount();
    ASSERT_GT(count, 1);
    // The first page of the last paper plus the pages on that paper. If the last paper began at
    // page 6 and held 2 pages, the result would be 8.
    EXPECT_EQ(pages, Layout().PaperToPage(count - 1) + Layout().GetPaperPageCount(count - 1));
    // Every paper up to the one of the last laid-out page was asked for.
    EXPECT_GE(count, Layout().PageToPaper(Layout().GetLastTextPage()) + 1);
    EXPECT_EQ(composer.GetVertical(count), 0);  // no such paper
    EXPECT_EQ(composer.GetSpacing(count), 0);
}

TEST_F(PrintComposerTest, LineEndedByCode12EndsTheStretch) {
    // Code 12 is the \f between the two short paragraphs. Both would fit in one body, so only the
    // break can send the second one to paper 1.
    SetBodyText(u"前の段落です。\f後の段落です。");
    CPrintComposer composer(Layout());
    composer.Prepare(1);
    ASSERT_EQ(composer.GetComposedCount(), 2);
    std::vector<CALayoutRect> targets, sources;
    ASSERT_EQ(composer.GetPaper(0, targets, sources), 1);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].Bottom, DraftY(0) + DraftHeight(0));  // only the line before the break
    ASSERT_EQ(composer.GetPaper(1, targets, sources), 1);
    EXPECT_EQ(sources[0].Top, DraftY(0) + DraftHeight(0));
    EXPECT_EQ(DraftY(1), DraftY(0) + DraftHeight(0));
}

TEST_F(PrintComposerTest, DrawingAPaperDrawsItAndPutsTheSettingsBack) {
    namespace gfx = plat::gfx;
    SetBodyText(Paragraphs(40, u"文字を並べて行を作り、行を重ねて頁にします。"));
    constexpr int32_t kWidth = 400, kHeight = 560;
    auto bitmap = gfx::CreateBitmapDevice({0, 0, kWidth, kHeight}, 24, gfx::kWhite);
    ASSERT_NE(bitmap, nullptr);
    CRirCanvas canvas;
    const gfx::Size size{kWidth, kHeight};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    ASSERT_TRUE(canvas.AttachDC({bitmap.get(), {bitmap->Pixels(), {0, 0}, bitmap->Pixels()->Bounds()}}));
    ASSERT_TRUE(canvas.SetMapping(kMappingHundredthMm));
    CViewSettings settings;
    settings.Current().lineFlags |= kLineBetweenLine;
    // This colour is the marker searched for in the bitmap at the end, so it has to differ from
    // the white background.
    settings.Current().betweenLineColor = 0x0000FF;
    settings.Grid().display = 1;
    // Copied after the changes above, so the comparison shows what drawing alone did to the
    // settings.
    CViewSettings before = settings;
    CViewDrawState state;
    CViewDrawContext context;
    context.control = &Control();
    context.canvas = &canvas;
    context.settings = &settings;
    context.state = &state;
    CALayoutRect paper;
    ASSERT_TRUE(Layout().GetPaperRectOfPage(0, paper));

    CPrintComposer composer(Layout());
    // Paper 0 was not prepared, so drawing has to compose it first, and the count of 1 confirms
    // that no further paper was composed.
    composer.DrawPaper(0, ToDrawRect(paper), context);
    EXPECT_EQ(composer.GetComposedCount(), 1);
    EXPECT_EQ(context.layout, nullptr);
    EXPECT_TRUE(*settings.GetOleFrameFlags(kTargetCurrent) == *before.GetOleFrameFlags(kTargetCurrent));
    EXPECT_TRUE(*settings.GetAtlasFrameFlags(kTargetCurrent) == *before.GetAtlasFrameFlags(kTargetCurrent));
    // Pending drawing has to reach the pixel memory before the loop reads it.
    bitmap->Pixels()->Flush();
    int32_t marked = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) marked += bitmap->Pixels()->ColourAt({x, y}) == 0x0000FF ? 1 : 0;
    }
    EXPECT_GT(marked, 0);  // the paper's lines were drawn
}

TEST_F(PrintComposerTest, BlockDrawerFlowsLinesIntoSlots) {
    SetBodyText(Paragraphs(20, u"文字を並べて行を作ります。"));
    const CALayoutRect source{0, 0, 10000, DraftY(5)};  // lines 0 to 4
    const CALayoutRect target{1000, 2000, 11000, 50000};
    CDraftBlockDrawer drawer(Layout());
    constexpr int32_t kSpacing = 100;
    // The paint rectangle reaches the first two slots only.
    const int32_t firstSlot = DraftHeight(0) + kSpacing;
    const int32_t drawn = drawer.PaintBlock({0, 0, 10000, 2000 + firstSlot}, source, 0, target, kSpacing, 0);
    EXPECT_EQ(drawn, 2);  // the second slot touches the paint rectangle's bottom
    // The paint rectangle limits what is drawn, not what is recorded: positions exist for the
    // whole band although two lines were drawn.
    const std::vector<int32_t>& to = drawer.TargetPositions();
    const std::vector<int32_t>& from = drawer.SourcePositions();
    ASSERT_EQ(to.size(), 7u);  // the start, then lines 0 to 5 (line 5 starts on the band's bottom)
    ASSERT_EQ(from.size(), to.size());
    EXPECT_EQ(to[0], 2000);
    EXPECT_EQ(from[0], DraftY(0));
    for (size_t k = 1; k < to.size(); ++k) {
        const int32_t n = static_cast<int32_t>(k) - 1;
        EXPECT_EQ(to[k] - to[k - 1], DraftHeight(n) + kSpacing);
        EXPECT_EQ(from[k], DraftY(n) + DraftHeight(n));
    }
}

}  // namespace
}  // namespace vlk
