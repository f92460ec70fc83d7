/*
 * Checks how page style values become page and body rectangles, and how pages and papers get their
 * half and parity bits. The plain functions are tested first, on a table of styles for one small
 * paper. The manager tests then change the document's page layout through UseLayout, create papers
 * with LayOutPapers and ask the manager. They set flags and styles on pages and papers by hand,
 * because answers for a page depend on what is stored on it and on those before it. For that
 * reason the order of these steps matters.
 */
#include "control/layout/pages/page_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "control/areas/text_area_context.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_document.h"
#include "tests/control/layout/pages/layout_pages_fixture.h"

namespace vlk::testing {
namespace {

// A 2000 x 3000 paper with margins top 100, bottom 200, left 300, right 400.
CAPageStyleValues Style(int32_t split, int32_t center = 0) {
    // The margins are given in the order top, bottom, left, right, center. The center margin
    // counts only where the paper is split, half of it on either side of the middle.
    CAPageStyleValues style;
    style.PaperWidth = 2000;
    style.PaperHeight = 3000;
    style.SplitMode = split;
    style.Margins = {100, 200, 300, 400, center};
    return style;
}

// One style with the inputs that are not part of it, and the two rectangles expected. Both
// rectangles are in paper coordinates: the right half of the paper starts at 1000, not at 0.
struct BodyCase {
    const char* name;
    CAPageStyleValues style;
    // Chooses the half of a split paper; with some grid forms it also changes how far the body is
    // shifted.
    bool halfBit;
    // True for an odd paper, the one on which the mirror modes exchange margins. The page
    // rectangle does not depend on it.
    bool paperParity;
    CALayoutRect page;
    CALayoutRect body;
};

// Works on its own copy of the style, so a case can state its one difference inside the table. The
// change is a plain function pointer, which a lambda converts to only if it captures nothing.
CAPageStyleValues With(CAPageStyleValues style, void (*change)(CAPageStyleValues&)) {
    change(style);
    return style;
}

TEST(PageGeometryTest, PageAndBodyRectanglesFollowSplitMirrorAndGridForm) {
    // In the left half the body ends at 1000 - 7 / 2 = 997 and in the right half it starts at
    // 1003; integer division turns 7 into 3 and -7 into -3. Mirror 1 makes the left margin 400 and
    // the right one 300, so the body runs from 400 to 1700. The grid forms move the finished body
    // without changing its size and without keeping it on the paper: form 13 with the half bit
    // takes 400 off 300 and 1600, giving -100 and 1200.
    const std::vector<BodyCase> cases = {
        {"whole paper", Style(0), false, false, {0, 0, 2000, 3000}, {300, 100, 1600, 2800}},
        {"left half", Style(1, 7), false, false, {0, 0, 1000, 3000}, {300, 100, 997, 2800}},
        {"right half by the half bit", Style(1, 7), true, false, {1000, 0, 2000, 3000}, {1003, 100, 1600, 2800}},
        {"vertical writing: the clear half bit takes the right half",
         With(Style(1, 7), [](CAPageStyleValues& s) { s.Vertical = 1; }), false, false, {1000, 0, 2000, 3000},
         {1003, 100, 1600, 2800}},
        {"top half, center margin 7 halves to 3", Style(2, 7), false, false, {0, 0, 2000, 1500},
         {300, 100, 1600, 1497}},
        {"bottom half", Style(2, 7), true, false, {0, 1500, 2000, 3000}, {300, 1503, 1600, 2800}},
        {"negative center margin truncates toward zero", Style(2, -7), false, false, {0, 0, 2000, 1500},
         {300, 100, 1600, 1503}},
        {"mirror 1 on an odd paper exchanges left and right",
         With(Style(0), [](CAPageStyleValues& s) { s.MirrorMode = 1; }), false, true, {0, 0, 2000, 3000},
         {400, 100, 1700, 2800}},
        {"mirror 1 on an even paper", With(Style(0), [](CAPageStyleValues& s) { s.MirrorMode = 1; }), false, false,
         {0, 0, 2000, 3000}, {300, 100, 1600, 2800}},
        {"mirror 2 on an odd paper exchanges top and bottom",
         With(Style(0), [](CAPageStyleValues& s) { s.MirrorMode = 2; }), false, true, {0, 0, 2000, 3000},
         {300, 200, 1600, 2900}},
        {"an unknown mirror mode applies no margins",
         With(Style(0), [](CAPageStyleValues& s) { s.MirrorMode = 5; }), false, true, {0, 0, 2000, 3000},
         {0, 0, 2000, 3000}},
        {"form 13, base size 1000, half bit: left by 400",
         With(Style(0), [](CAPageStyleValues& s) { s.FormCode = 13, s.BaseCharSize = 1000; }), true, false,
         {0, 0, 2000, 3000}, {-100, 100, 1200, 2800}},
        {"form 13, base size 1000: left by 200",
         With(Style(0), [](CAPageStyleValues& s) { s.FormCode = 13, s.BaseCharSize = 1000; }), false, false,
         {0, 0, 2000, 3000}, {100, 100, 1400, 2800}},
        {"form 11, base size 300: down 300, left 600",
         With(Style(0), [](CAPageStyleValues& s) { s.FormCode = 11, s.BaseCharSize = 300; }), true, false,
         {0, 0, 2000, 3000}, {-300, 400, 1000, 3100}},
        {"form 12 shifts right and down",
         With(Style(0), [](CAPageStyleValues& s) { s.FormCode = 12, s.BaseCharSize = 300; }), false, false,
         {0, 0, 2000, 3000}, {600, 400, 1900, 3100}},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CALayoutRect page;
        ASSERT_TRUE(ComputePageRect(c.style, c.halfBit, page));
        EXPECT_EQ(page, c.page);
        CALayoutRect body;
        ASSERT_TRUE(ComputeBodyRect(c.style, c.halfBit, c.paperParity, body));
        EXPECT_EQ(body, c.body);
    }
}

// The four different numbers make any write to the rectangle visible. Mode 3 succeeds and leaves
// them alone; mode 4 answers false, and the last check shows that the failed calls changed nothing
// either.
TEST(PageGeometryTest, SplitModeThreeKeepsTheCallersRectangleAndOthersHaveNone) {
    CALayoutRect given{5, 6, 7, 8};
    ASSERT_TRUE(ComputePageRect(Style(3), false, given));
    EXPECT_EQ(given, (CALayoutRect{5, 6, 7, 8}));
    ASSERT_TRUE(ComputeBodyRect(Style(3), false, false, given));
    EXPECT_EQ(given, (CALayoutRect{5, 6, 7, 8}));
    EXPECT_FALSE(ComputePageRect(Style(4), false, given));
    EXPECT_FALSE(ComputeBodyRect(Style(4), false, false, given));
    EXPECT_EQ(given, (CALayoutRect{5, 6, 7, 8}));
}

// The manager over the document's own page layout, changed through its style context.
class ManagerGeometryTest : public LayoutPagesFixture {
protected:
    // Starts from the style sheet's page layout, applies the change and stores the result in style
    // context 0. The context is fetched anew for the return value, so the caller works with the
    // one the manager gives after the change.
    CTextAreaContext& UseLayout(const std::function<void(CDocPageLayout&)>& change) {
        layout = GetTextDocumentOf().GetStyleSheet()->DocPageLayout();
        change(layout);
        CTextAreaContext* context = manager->GetStyleContext(0);
        EXPECT_NE(context, nullptr);
        context->SetDocPageLayout(layout);
        return *manager->GetStyleContext(0);
    }
    ITextDocument& GetTextDocumentOf() { return *manager->GetTextDocument(); }

    CDocPageLayout layout{};
};

TEST_F(ManagerGeometryTest, LeftAndRightHalvesWithStartSideZeroGiveTwoPagesAPaper) {
    // Both text flows run over the same four pages, two to a paper, and must give opposite sides.
    for (const uint8_t flow : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(flow == 0 ? "horizontal" : "vertical");
        CTextAreaContext& context = UseLayout([flow](CDocPageLayout& l) {
            l.DoublePrint = 1;
            l.StartPage = 0;
            l.TextFlow = flow;
        });
        EXPECT_EQ(manager->PagesOnPaper(context, 0), 2);
        LayOutPapers({2, 2});
        for (int32_t page = 0; page < 4; ++page) {
            // GetPageRect takes the half from the page's flag, so the half bits are worked out and
            // stored for all four pages before any rectangle is read. The flags are assigned
            // whole, so no half bit from the round before can remain.
            manager->GetPage(page)->Flags = static_cast<uint16_t>(
                CALayoutPage::kSetUp | (manager->PageHalfBit(context, 0, page) != 0 ? CALayoutPage::kHalf : 0));
        }
        const int32_t w = context.GetPaperSize().Width;
        for (int32_t page = 0; page < 4; ++page) {
            CALayoutRect rect;
            ASSERT_TRUE(manager->GetPageRect(page, &context, rect));
            // Pages 1 and 3 are the second ones on their papers. A left edge at half the paper
            // width marks the right half.
            const bool second = page % 2 == 1;
            // horizontal writing: the second page of a paper is on the right; vertical: the first
            EXPECT_EQ(rect.Left == w / 2, flow == 0 ? second : !second) << "page " << page;
        }
    }
}

TEST_F(ManagerGeometryTest, PagesOnASplitPaperWithStartSideOneDependOnThePageBefore) {
    CTextAreaContext& context = UseLayout([](CDocPageLayout& l) {
        l.DoublePrint = 2;
        l.StartPage = 1;
    });
    EXPECT_EQ(manager->PagesOnPaper(context, 0), 1);  // no page yet
    LayOutPapers({1, 2});
    // Three pages, 0 to 2, now exist, so page 2 is the one before the next paper. It has style 0:
    // a further paper of style 0 takes two pages, while style 1 starts a new run with one.
    manager->SetPageCount(3);
    EXPECT_EQ(manager->PagesOnPaper(context, 0), 2);
    EXPECT_EQ(manager->PagesOnPaper(context, 1), 1);  // the page before has another style
    // Once page 2 closes its run, even the same style starts over with one page.
    manager->GetPage(2)->Flags |= CALayoutPage::kClosesRun;
    EXPECT_EQ(manager->PagesOnPaper(context, 0), 1);
    // on a whole paper always one
    CTextAreaContext& whole = UseLayout([](CDocPageLayout& l) { l.DoublePrint = 0; });
    EXPECT_EQ(manager->PagesOnPaper(whole, 0), 1);
}

// Spread print: papers of a run of one style alternate parity, and the count restarts where
// the style changes.
TEST_F(ManagerGeometryTest, PaperParityAlternatesAlongARunAndRestartsWhereTheStyleChanges) {
    CTextAreaContext& context = UseLayout([](CDocPageLayout& l) {
        l.DoublePrint = 0;
        l.SpreadPrint = 1;
    });
    LayOutPapers({1, 1, 1, 1, 1, 1});
    const uint8_t styles[] = {0, 0, 0, 1, 1, 1};
    std::vector<int> parity;
    for (int32_t paper = 0; paper < 6; ++paper) {
        manager->GetPage(paper)->Style = styles[paper];
        const int bit = manager->PaperParity(context, styles[paper], paper);
        // The bit is stored on the paper before the next one is asked, so that the next answer can
        // alternate from it. With one page a paper, the page and paper numbers are the same here.
        if (bit != 0) manager->GetPaper(paper)->Flags |= CALayoutPaper::kParity;
        parity.push_back(bit);
    }
    // Plain alternation would give papers 3 to 5 the bits 1, 0, 1; the change of style at paper 3
    // restarts them as 0, 1, 0.
    EXPECT_EQ(parity, (std::vector<int>{0, 1, 0, 0, 1, 0}));
    // without spread print every paper is even
    CTextAreaContext& plain = UseLayout([](CDocPageLayout& l) { l.SpreadPrint = 0; });
    EXPECT_EQ(manager->PaperParity(plain, 0, 1), 0);
}

// Facing parity chooses left and right headers: it alternates along a run of pages of one
// style, restarts with the style, and skips the pages of papers that start after a break. The
// document's start page number is 1 (odd), so nothing is inverted.
TEST_F(ManagerGeometryTest, FacingParityAlternatesAlongARunOfPages) {
    UseLayout([](CDocPageLayout& l) { l.DoublePrint = 0; });
    // A condition for the numbers expected below: an even start number would invert them.
    ASSERT_EQ(GetTextDocumentOf().GetStyleSheet()->DocPageLayout().StartPageNumber % 2, 1);
    LayOutPapers({1, 1, 1, 1, 1, 1});
    manager->GetPage(3)->Style = 1;
    manager->GetPage(4)->Style = 1;
    manager->GetPage(5)->Style = 1;
    manager->GetPaper(4)->BreakState = 1;  // page 5 is counted as page 4
    std::vector<int> parity;
    for (int32_t page = 0; page < 6; ++page) parity.push_back(manager->FacingParity(page));
    // Page 3 starts the run of style 1 with 0 and page 4 follows with 1. Page 5 would be 0 again,
    // but it takes the place of page 4 in the count and so gets 1 too.
    EXPECT_EQ(parity, (std::vector<int>{0, 1, 0, 0, 1, 1}));
}

TEST_F(ManagerGeometryTest, StoredSizesAndMarginsAtTheIntegerLimitsGiveBoundedRectangles) {
    // Sizes and margins are held to 2^28 either way before they are added, so a sum of two of them
    // and a small shift stays far below the 32-bit limit.
    constexpr int32_t kBound = 1 << 28;
    CTextAreaContext& context = UseLayout([](CDocPageLayout& l) {
        l.PaperWidth = INT32_MAX;
        l.PaperHeight = INT32_MAX;
        l.DoublePrint = 0;
        l.TopMargin = INT32_MIN;
        l.BottomMargin = INT32_MIN;
        l.LeftMargin = INT32_MAX;
        l.RightMargin = INT32_MIN;
        l.PaperKind = 12;  // a grid form that moves the body further
    });
    LayOutPapers({1});
    CALayoutRect paper;
    ASSERT_TRUE(manager->GetPaperRect(&context, paper));
    EXPECT_EQ(paper, (CALayoutRect{0, 0, kBound, kBound}));
    CALayoutRect body;
    ASSERT_TRUE(manager->GetBodyRect(0, &context, body));
    const int32_t halfChar = ReadPageStyleValues(context).BaseCharSize / 2;
    // The shift of this grid form: 450 less half the base character size, and none once that half
    // passes 450. A size of 300 gives 450 - 150 = 300, the shift of form 12 in the table above.
    const int32_t d = halfChar > 450 ? 0 : 450 - halfChar;
    // The left margin is cut to kBound and the negative ones to -kBound. A negative right margin
    // pushes the edge outward: kBound - (-kBound) = 2 * kBound, and the same goes for the bottom.
    // The shift d is then added to all four edges.
    EXPECT_EQ(body, (CALayoutRect{kBound + d, -kBound + d, 2 * kBound + d, 2 * kBound + d}));
}

TEST_F(ManagerGeometryTest, TheBodyOfAPageUsesItsHalfBitAndStyle) {
    CTextAreaContext& context = UseLayout([](CDocPageLayout& l) {
        l.PaperWidth = 2000;
        l.PaperHeight = 3000;
        l.DoublePrint = 2;
        l.TopMargin = 100;
        l.BottomMargin = 200;
        l.LeftMargin = 300;
        l.RightMargin = 400;
        l.CenterMargin = 7;
        l.PaperKind = 0;  // no grid form
    });
    LayOutPapers({2});
    // Marks page 1 as the lower half by hand; page 0 keeps a clear bit and stays the upper one.
    manager->GetPage(1)->Flags |= CALayoutPage::kHalf;
    CALayoutRect top;
    CALayoutRect bottom;
    ASSERT_TRUE(manager->GetBodyRect(0, &context, top));
    ASSERT_TRUE(manager->GetBodyRect(1, &context, bottom));
    // The paper splits at 3000 / 2 = 1500, and the center margin of 7 takes 3 from each half.
    EXPECT_EQ(top.Bottom, 1500 - 3);
    EXPECT_EQ(bottom.Top, 1500 + 3);
    CALayoutRect paper;
    ASSERT_TRUE(manager->GetPaperRect(&context, paper));
    EXPECT_EQ(paper, (CALayoutRect{0, 0, 2000, 3000}));
    // Without a style context there is no body, and the answer is false.
    EXPECT_FALSE(manager->GetBodyRect(0, nullptr, paper));
}

}  // namespace
}  // namespace vlk::testing
