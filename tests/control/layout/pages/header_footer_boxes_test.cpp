// The header and footer boxes a page set-up places from the document's decoration records.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

using HeaderFooterBoxesTest = LineFlowFixture;

// The header or footer box of area n on the page; null when there is none.
const CALayoutObject* HeaderFooterBox(const CALayoutManager& manager, int32_t page, int32_t n) {
    // A box carries the index of its record as its number, so the same constant picks the record
    // in the page layout and finds its box on the page.
    return manager.FindObjectOnPageByKindAndNumber(page, layout_kind::kHeaderFooter, n);
}

// With just the top and bottom areas shown, the boxes must lie outside the body's rectangle and
// the header must be as wide as the body.
TEST_F(HeaderFooterBoxesTest, AShownAreaGetsABoxBetweenThePaperEdgeAndTheBody) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    auto* model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
    CDocPageLayout layout = model->GetStyleSheet()->DocPageLayout();
    // Hides all areas first, so that whatever the style sheet shows by default can't add boxes to
    // the ones expected below.
    for (CHeaderFooterRecord& record : layout.HeaderFooter) record.Visible = 0;
    layout.HeaderFooter[CHeaderFooterRecord::kOddTop].Visible = 1;
    layout.HeaderFooter[CHeaderFooterRecord::kOddTop].Position = CHeaderFooterRecord::kTop;
    layout.HeaderFooter[CHeaderFooterRecord::kOddBottom].Visible = 1;
    layout.HeaderFooter[CHeaderFooterRecord::kOddBottom].Position = CHeaderFooterRecord::kBottom;
    // The layout edited above is a copy; it takes effect when handed back here, which has to
    // happen before the pages are laid out.
    ASSERT_EQ(model->GetStyleSheet()->SetDocPageLayout(layout, 1), 1);
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(100, 70)));
    ASSERT_EQ(document.manager->LayoutAll(), 1);

    for (int32_t page = 0; page <= document.manager->GetPageCount(); ++page) {
        const CALayoutRect body = document.manager->GetPageRoot(page)->GetRect();
        const CALayoutObject* top = HeaderFooterBox(*document.manager, page, CHeaderFooterRecord::kOddTop);
        const CALayoutObject* bottom = HeaderFooterBox(*document.manager, page, CHeaderFooterRecord::kOddBottom);
        ASSERT_NE(top, nullptr) << page;
        ASSERT_NE(bottom, nullptr) << page;
        // The header boxes of all pages looked at show one shared area; they are not given
        // separate texts.
        EXPECT_EQ(top->GetAreaLayout(), document.manager->GetHeaderFooterArea(CHeaderFooterRecord::kOddTop));
        EXPECT_GE(top->GetRect().Top, 0);
        EXPECT_LE(top->GetRect().Bottom, body.Top);
        EXPECT_GE(bottom->GetRect().Top, body.Bottom);
        EXPECT_EQ(top->GetRect().Left, body.Left);
        EXPECT_EQ(top->GetRect().Right, body.Right);
        // Areas that are not shown have no box.
        EXPECT_EQ(HeaderFooterBox(*document.manager, page, CHeaderFooterRecord::kOddLeft), nullptr);
        EXPECT_EQ(HeaderFooterBox(*document.manager, page, CHeaderFooterRecord::kPageNumberArea), nullptr);
    }
}

// Offsets stored at the integer limits are bounded like margins: every area on every side still
// gets its box, without the sums of the rectangle overflowing.
TEST_F(HeaderFooterBoxesTest, OffsetsAtTheIntegerLimitsAreBounded) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Pairs both limits with each other and with themselves, because a sum can overflow upwards,
    // downwards or only when the signs agree.
    const struct {
        int32_t margin;
        int32_t opposite;
    } cases[] = {{kMax, kMax}, {kMin, kMin}, {kMax, kMin}, {kMin, kMax}};
    for (const auto& c : cases) {
        // A new document for each pair, so that no page set-up or layout from the pair before is
        // left over.
        FlowDocument document;
        ASSERT_TRUE(document.Ready());
        auto* model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
        CDocPageLayout layout = model->GetStyleSheet()->DocPageLayout();
        for (int32_t n = 0; n < CHeaderFooterRecord::kAreaCount; ++n) {
            CHeaderFooterRecord& record = layout.HeaderFooter[n];
            record.Visible = 1;
            // Spreads the areas over the four positions in turn: area 5, for instance, would get
            // position 1. So the extreme offsets are tried on all sides.
            record.Position = static_cast<uint8_t>(n % 4);
            record.Margin = c.margin;
            record.DecoValue16 = c.opposite;
        }
        ASSERT_EQ(model->GetStyleSheet()->SetDocPageLayout(layout, 1), 1);
        ASSERT_TRUE(document.SetText(JapaneseParagraphs(10, 70)));
        ASSERT_EQ(document.manager->LayoutAll(), 1) << c.margin << ' ' << c.opposite;
        // Bounding must not drop a box: an area whose offsets make no sense on the paper still has
        // to have one.
        for (int32_t n = 0; n < CHeaderFooterRecord::kAreaCount; ++n)
            EXPECT_NE(HeaderFooterBox(*document.manager, 0, n), nullptr) << c.margin << ' ' << c.opposite << ' ' << n;
    }
}

}  // namespace
}  // namespace vlk::testing
