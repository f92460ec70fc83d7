/*
 * Checks how a character grid is derived from page measurements, and how a holder carries page,
 * document and frame settings into a page setup block and back. The derivation tests change a
 * common baseline and call DerivePageGrid directly. The holder tests load a source with a From
 * call, read or alter the holder's block, then write back with a To call. A To call answers 1 for
 * the kind of source last loaded and 0 for the other kinds tried here, so the From call has to
 * come first.
 */
#include "control/frames/print_param_holder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "control/styles/doc_page_layout.h"
#include "control/styles/frame_text_format.h"
#include "control/styles/page_layout_style.h"
#include "platform/print/page_grid.h"

namespace vlk {
namespace {

using plat::PageSetupPosition;

// W 21000, H 29700, margins 2000, Cs 1050, P 100, grid on, absolute spacings 0.
CPageGridParams GridPage() {
    // The margins leave 21000 - 4000 = 17000 across and 29700 - 4000 = 25700 down, the two lengths
    // that the expected values below divide.
    CPageGridParams params;
    params.paperWidth = 21000;
    params.paperHeight = 29700;
    params.topMargin = params.bottomMargin = params.leftMargin = params.rightMargin = 2000;
    params.gridFlag = 1;
    params.charSize = params.charWidth = 1050;
    params.sizeRatio = 100;
    params.charSpacingAbsolute = 1;
    params.lineSpacingAbsolute = 1;
    // Unset turns a column form off, so its unit and count come out as 0. A spacing of 0 is
    // different: it is a set value and gives a unit of 525.
    params.twoColumnSpacing = plat::kColumnFormUnset;
    params.threeColumnSpacing = plat::kColumnFormUnset;
    return params;
}

// A template because it fills both CPageLayoutStyle and CDocPageLayout; a type needs just these
// member names. Call it after the type's Default function, which would otherwise overwrite these
// values.
template <class Layout>
void SetGridPage(Layout& layout) {
    const CPageGridParams page = GridPage();
    layout.PaperWidth = page.paperWidth;
    layout.PaperHeight = page.paperHeight;
    layout.DoublePrint = 0;
    layout.TopMargin = layout.BottomMargin = layout.LeftMargin = layout.RightMargin = 2000;
    layout.CenterMargin = 0;
    layout.TextFlow = 0;
    layout.Block2CharGap = 1000;
    // The two-column form is set with spacing 0 and the three-column form is unset, so a round
    // trip must keep the two states apart.
    layout.Block2CharPitch = 0;
    layout.Block3CharPitch = plat::kColumnFormUnset;
    layout.LineCount = 40;
    layout.Body.ColumnType = 1;
    layout.Body.CharSize = 1050;
    layout.Body.CharSpaceMode = 1;
    layout.Body.CharSpace = 0;
    layout.Body.LineSpaceMode = 1;
    // Adds to the character size for a line pitch of 1050 + 525 = 1575, which cannot be mistaken
    // for the size alone.
    layout.Body.LineSpace = 525;
}

TEST(PageGridDerivationTest, FormulasOfTheGrid) {
    struct Case {
        const char* name;
        void (*change)(CPageGridParams&);
        int32_t charsPerLine, linesPerPage, charPitch, linePitch;
    };
    // Divisions truncate: 17000 / 525 is 32 and 25700 / 1050 is 24. The character pitch is half
    // the character size, 525. A relative character spacing of 1024 doubles it to 1050, while a
    // relative line spacing of 500 adds half of 1050, giving 1575, so the two spacings use
    // different scales. Splitting leaves (17000 - 1000) / 2 = 8000 for each half, or 15
    // characters.
    const Case cases[] = {
        {"grid, absolute spacing 0", [](CPageGridParams&) {}, 17000 / 525, 25700 / 1050, 525, 1050},
        {"split in left and right halves", [](CPageGridParams& p) { p.splitMode = 1, p.splitGap = 1000; }, 8000 / 525,
         25700 / 1050, 525, 1050},
        {"vertical writing swaps line and cross",
         [](CPageGridParams& p) { p.vertical = 1; }, 25700 / 525, 17000 / 1050, 525, 1050},
        {"relative spacings",
         [](CPageGridParams& p) { p.charSpacingAbsolute = 0, p.charSpacing = 1024, p.lineSpacingAbsolute = 0, p.lineSpacing = 500; },
         17000 / 1050, 25700 / 1575, 1050, 1575},
        {"no grid keeps the counts and divides the pitch length",
         [](CPageGridParams& p) { p.gridFlag = 0, p.charsPerLine = 40, p.linesPerPage = 30; }, 40, 30, 17000 / 40, 1050},
        {"zero divisors give 0", [](CPageGridParams& p) { p.charSize = p.charWidth = 0; }, 0, 0, 0, 0},
        {"no grid and no count gives 0", [](CPageGridParams& p) { p.gridFlag = 0, p.charsPerLine = 0; }, 0, 0, 0, 1050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh baseline, so one case's change cannot leak into the next.
        CPageGridParams params = GridPage();
        c.change(params);
        const CPageGridValues values = DerivePageGrid(params);
        EXPECT_EQ(values.charsPerLine, c.charsPerLine);
        EXPECT_EQ(values.linesPerPage, c.linesPerPage);
        EXPECT_EQ(values.charPitch, c.charPitch);
        EXPECT_EQ(values.linePitch, c.linePitch);
    }
}

TEST(PageGridDerivationTest, ColumnForms) {
    CPageGridParams params = GridPage();
    params.twoColumnGap = 1000;
    params.twoColumnSpacing = 0;
    params.threeColumnGap = 500;
    // The column spacing is taken as relative although charSpacingAbsolute is 1: 1024 doubles 525
    // to 1050. Three columns have two gaps of 500, so each is 16000 / 3 = 5333 wide and holds 5
    // characters.
    params.threeColumnSpacing = 1024;
    CPageGridValues values = DerivePageGrid(params);
    EXPECT_EQ(values.twoColumnUnit, 525);
    EXPECT_EQ(values.twoColumnCount, (17000 - 1000) / 2 / 525);
    EXPECT_EQ(values.threeColumnUnit, 1050);
    EXPECT_EQ(values.threeColumnCount, (17000 - 1000) / 3 / 1050);

    params.twoColumnSpacing = plat::kColumnFormUnset;
    values = DerivePageGrid(params);
    EXPECT_EQ(values.twoColumnUnit, 0);
    EXPECT_EQ(values.twoColumnCount, 0);
}

TEST(PrintParamHolderTest, PageStyleWritesTheDerivedGridAndReadsItBack) {
    auto style = std::make_unique<CPageLayoutStyle>();
    DefaultPageLayoutStyle(*style);
    SetGridPage(*style);
    // Double printing becomes split mode with CenterMargin as the gap, hence the 8000 / 525 = 15
    // characters expected below.
    style->DoublePrint = 1;
    style->CenterMargin = 1000;
    style->HeaderFooter[0] = CHeaderFooterRecord{};
    style->HeaderFooter[0].Visible = 1;
    style->HeaderFooter[0].Position = CHeaderFooterRecord::kBottom;
    style->HeaderFooter[0].Margin = 700;
    style->HeaderFooter[5].Visible = 1;
    style->HeaderFooter[5].Position = CHeaderFooterRecord::kBottom;
    style->HeaderFooter[5].DecoValue16 = 500;
    style->HeaderFooter[7].Visible = 1;
    style->HeaderFooter[7].Position = CHeaderFooterRecord::kLeft;
    style->HeaderFooter[7].DecoValue16 = 300;
    style->HeaderFooter[8].Visible = 0;
    style->HeaderFooter[8].Margin = 99;

    CPrintParamHolder holder;
    holder.FromPageStyle(*style);
    ASSERT_EQ(holder.Source(), CPrintParamHolder::kPageStyle);
    // A reference into the holder's own block: what is written through it later is what
    // ToPageStyle reads.
    plat::PageSetupBlock& block = *holder.Block();
    auto at = [&](PageSetupPosition position) { return plat::PageSetupValueAt(block, position).Read(); };
    EXPECT_EQ(at(PageSetupPosition::CharsPerLine), 8000 / 525);
    EXPECT_EQ(at(PageSetupPosition::CharPitch), 525);
    EXPECT_EQ(at(PageSetupPosition::LinePitch), 1575);
    EXPECT_EQ(at(PageSetupPosition::SplitMode), 1);
    EXPECT_EQ(block.gridFlag, 1);
    EXPECT_EQ(block.storedSetup, style->PrintSetup);
    EXPECT_EQ(block.columnForms[0].unit.Read(), 525);
    EXPECT_EQ(block.columnForms[1].unit.Read(), 0);
    EXPECT_EQ(holder.RecomputeStatus(), plat::kPageSetupGridFits);

    // Each row is area index, code and value. Area 0 passes its Margin on, while areas 5 and 7
    // give the page margin less DecoValue16, 2000 - 500 = 1500 and 2000 - 300 = 1700. The hidden
    // area 8 gets code 0 but keeps its value.
    const int32_t codes[][3] = {{0, 18, 700}, {5, 18, 2000 - 500}, {7, 19, 2000 - 300}, {8, 0, 99}};
    for (const auto& expected : codes) {
        const plat::PageSetupArea& area = block.areas[static_cast<size_t>(expected[0])];
        EXPECT_EQ(area.code.Read(), expected[1]) << "area " << expected[0];
        EXPECT_EQ(area.value.Read(), expected[2]) << "area " << expected[0];
    }

    // The library's changes come back into the style; the area records stay.
    plat::SetPageSetupValue(plat::PageSetupValueAt(block, PageSetupPosition::LeftMargin), 2500);
    plat::SetPageSetupValue(plat::PageSetupValueAt(block, PageSetupPosition::LineSpacingAbsolute), 300);
    plat::SetPageSetupValue(block.areas[0].value, 1234);
    EXPECT_EQ(holder.ToPageStyle(*style), 1);
    EXPECT_EQ(style->LeftMargin, 2500);
    EXPECT_EQ(style->Body.LineSpace, 300);
    EXPECT_EQ(style->Body.CharSpace, 0);
    // Still 15 although the left margin is now 2500, which would give 7750 / 525 = 14: the count
    // is taken from the block and not derived again.
    EXPECT_EQ(style->Body.CharCount, 8000 / 525);
    EXPECT_EQ(style->Block2CharPitch, 0);
    EXPECT_EQ(style->Block2CharGap, 1000);
    EXPECT_EQ(style->Block3CharPitch, plat::kColumnFormUnset);
    EXPECT_EQ(style->HeaderFooter[0].Margin, 700);
    // The changed area value reaches the holder's parameters, while the style's own record keeps
    // 700.
    EXPECT_EQ(holder.Params()->areas[0].value, 1234);
}

TEST(PrintParamHolderTest, ToAnotherKindOfSourceAnswersZeroAndChangesNothing) {
    auto layout = std::make_unique<CDocPageLayout>();
    DefaultDocPageLayout(*layout);
    SetGridPage(*layout);
    auto style = std::make_unique<CPageLayoutStyle>();
    DefaultPageLayoutStyle(*style);
    CFrameTextFormat frame;
    ResetFrameTextFormat(frame);

    // Copies taken before any To call. Comparing whole objects by memcmp shows a write to any
    // field, not just to those a test might name.
    auto styleBefore = std::make_unique<CPageLayoutStyle>(*style);
    const CFrameTextFormat frameBefore = frame;
    auto layoutBefore = std::make_unique<CDocPageLayout>(*layout);

    CPrintParamHolder holder;
    EXPECT_EQ(holder.ToDocPageLayout(*layout), 0);  // empty holder
    holder.FromDocPageLayout(*layout);
    EXPECT_EQ(holder.ToPageStyle(*style), 0);
    EXPECT_EQ(holder.ToFrameStyle(frame), 0);
    EXPECT_EQ(std::memcmp(style.get(), styleBefore.get(), sizeof *style), 0);
    EXPECT_EQ(std::memcmp(&frame, &frameBefore, sizeof frame), 0);

    // Loading again replaces the source kind, so the document layout that matched a moment ago is
    // now refused.
    holder.FromFrameStyle(frame, 10000, 5000);
    EXPECT_EQ(holder.ToDocPageLayout(*layout), 0);
    EXPECT_EQ(std::memcmp(layout.get(), layoutBefore.get(), sizeof *layout), 0);
}

TEST(PrintParamHolderTest, FrameStyleTakesTheExtentAndNoSplitOrColumns) {
    CFrameTextFormat frame;
    ResetFrameTextFormat(frame);
    frame.Format.ColumnType = 1;
    frame.Format.CharSize = 1050;
    frame.Format.CharSpaceMode = 1;
    frame.Format.CharSpace = 0;
    frame.Format.LineSpaceMode = 1;
    frame.Format.LineSpace = 0;

    CPrintParamHolder holder;
    // A frame has no margins, so the whole extent is divided: 10500 / 525 = 20 characters and 4200
    // / 1050 = 4 lines.
    holder.FromFrameStyle(frame, 10500, 4200);
    const CPageGridParams& params = *holder.Params();
    EXPECT_EQ(params.paperWidth, 10500);
    EXPECT_EQ(params.splitMode, 0);
    EXPECT_EQ(params.twoColumnSpacing, plat::kColumnFormUnset);
    for (const CPageGridArea& area : params.areas) EXPECT_EQ(area.present, 0);
    EXPECT_EQ(holder.Block()->frameMode, 1);
    EXPECT_FALSE(holder.Block()->storedSetup.has_value());
    EXPECT_EQ(holder.RecomputeStatus(), plat::kPageSetupGridFits);

    ASSERT_EQ(holder.ToFrameStyle(frame), 1);
    EXPECT_EQ(frame.Format.CharCount, 10500 / 525);
    EXPECT_EQ(frame.LineCount, 4200 / 1050);
    EXPECT_EQ(frame.Format.CharSpace, 0);
}

}  // namespace
}  // namespace vlk
