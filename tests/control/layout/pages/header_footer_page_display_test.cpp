// A footer whose text holds a page-number field, drawn on a page whose number is longer than the
// field's stored result: while its lines are walked they read the page display (the footer text
// with that page's number), and afterwards the area's lines read the footer text itself again,
// which the drawing left as it was.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "control/document/document_model.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_interface.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "tests/control/layout/pages/layout_walk_visit.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk::testing {
namespace {

using HeaderFooterPageDisplay = LineFlowFixture;

constexpr uint16_t kPageNumberFieldKind = 53;

TEST_F(HeaderFooterPageDisplay, AFooterIsDrawnFromItsPageDisplayAndLeftReadingItsOwnText) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    auto* model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
    CLayoutStyleSheet& sheet = *model->GetStyleSheet();
    CDocPageLayout layout{};
    ASSERT_EQ(sheet.GetDocPageLayout(layout), 1);
    layout.StartPageNumber = 9;
    layout.HeaderFooter[CHeaderFooterRecord::kOddBottom].Visible = 1;
    layout.HeaderFooter[CHeaderFooterRecord::kOddBottom].Position = CHeaderFooterRecord::kBottom;
    ASSERT_EQ(sheet.SetDocPageLayout(layout, 1), 1);
    CTextStore* footer = FindDecorationStore(*sheet.GetTextStores(),
                                             sheet.DocPageLayout().HeaderFooter[CHeaderFooterRecord::kOddBottom].StoreId);
    ASSERT_NE(footer, nullptr);
    test::Append(*footer, u"p");
    CTextFieldAccess fields(footer, model);
    const std::array<char16_t, 3> bareNumber{0, 0, 1};
    const std::u16string placeholder = u"0";
    ASSERT_GT(fields.InsertField(footer->GetCount() - 1, kPageNumberFieldKind,
                                 CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0, bareNumber.data(),
                                 static_cast<int32_t>(bareNumber.size()), 0, CTextFieldAccess::kVisibleParam, 1,
                                 placeholder.data(), nullptr, nullptr),
              0);
    test::Append(*footer, u"q");
    const std::u16string stored = test::TextOf(*footer);
    const auto storedEnd = static_cast<int32_t>(stored.size());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(120, 70)));
    CALayoutManager& manager = *document.manager;
    ASSERT_EQ(manager.LayoutAll(), 1);
    ASSERT_GE(manager.GetPageCount(), 1);

    // The pages of paper 1 are numbered 10 and on: one unit longer than the stored "0".
    std::unique_ptr<CALayoutInterface> walk = manager.CreateInterface(1, 0);
    ASSERT_NE(walk, nullptr);
    int32_t footers = 0;
    VisitChildren(*walk, [&](CALayoutCommonInterface& unit) {
        if (unit.IsHeaderFooterBox() == 0 || unit.CurrentObject()->GetKey().Number != CHeaderFooterRecord::kOddBottom) {
            return;
        }
        ASSERT_GE(unit.PageIndex(), 1);
        ++footers;
        CALayoutObject& box = *unit.CurrentObject();
        const CAAreaKey ownKey = box.GetAreaKey();
        CALineTable& table = box.GetAreaLayout()->Table();
        ASSERT_EQ(unit.LayOutHeaderFooterText(), 1);
        EXPECT_EQ(table.TextEnd(), storedEnd + 1);
        EXPECT_EQ(test::TextOf(*footer), stored);

        unit.EndHeaderFooterText();
        EXPECT_EQ(box.GetAreaKey(), ownKey);
        EXPECT_EQ(table.TextEnd(), storedEnd);
        EXPECT_EQ(test::TextOf(*footer), stored);
        // Ending again changes nothing.
        unit.EndHeaderFooterText();
        EXPECT_EQ(table.TextEnd(), storedEnd);
    });
    EXPECT_GE(footers, 1);
}

}  // namespace
}  // namespace vlk::testing
