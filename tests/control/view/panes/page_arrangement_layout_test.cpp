// The page arrangement over the papers of a laid-out document.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_store.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk {
namespace {

// A document engine over the fixed fonts whose body holds many lines of kanji.
class ArrangedLayout : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateEngine(control, site), 1);
        auto* model = static_cast<CDocumentModel*>(control.GetDocumentModel());
        ASSERT_NE(model, nullptr);
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        ASSERT_NE(body, nullptr);
        std::u16string text;
        for (int32_t line = 0; line < 120; ++line) text.append(70, static_cast<char16_t>(u'\u4E9C' + line % 60)).push_back(u'\n');
        ASSERT_EQ(body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        manager = GetLayoutManager(control);
        ASSERT_NE(manager, nullptr);
    }

    // Changes the document's page layout before anything is laid out.
    void SetPageLayout(uint8_t textFlow, uint8_t spreadPrint) {
        CLayoutStyleSheet* sheet = static_cast<CDocumentModel*>(control.GetDocumentModel())->GetStyleSheet();
        CDocPageLayout layout{};
        ASSERT_EQ(sheet->GetDocPageLayout(layout), 1);
        layout.TextFlow = textFlow;
        layout.SpreadPrint = spreadPrint;
        ASSERT_EQ(sheet->SetDocPageLayout(layout, 0), 1);
    }

    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuringService{fonts};
    plat::ScopedFontService fontScope{fonts};
    plat::ScopedMeasuringService measuringScope{measuringService};
    test::FakeUndoControlSite site;
    CVireonControl control;
    CALayoutManager* manager = nullptr;
};

TEST_F(ArrangedLayout, RowsHoldTheDocumentsPapersCutToTheBody) {
    CLayoutArrangedPapers papers(*manager);
    CViewSettings settings;  // margin area hidden: left and right kept
    std::unique_ptr<CPageArrangement> arrangement;
    ASSERT_EQ(UpdateArrangement(arrangement, papers, settings, 0), 1);

    CALayoutRect rect;
    CALayoutPoint offset;
    EXPECT_FALSE(arrangement->GetPaperRect(std::numeric_limits<int32_t>::max(), rect, offset));
    const int32_t count = manager->GetPaperCount() + 1;  // the manager counts to its last paper
    ASSERT_GT(count, 1);
    EXPECT_EQ(arrangement->GetRows().size(), static_cast<size_t>(count));
    EXPECT_EQ(papers.EndOfTextPaper(), count - 1);

    CALayoutRect paper;
    ASSERT_TRUE(manager->GetPaperRect(manager->GetPageStyle(0), paper));
    CALayoutRect body;
    ASSERT_TRUE(manager->GetBodyRect(0, manager->GetPageStyle(0), body));
    ASSERT_TRUE(arrangement->GetPaperRect(0, rect, offset));
    EXPECT_EQ(rect.Width(), paper.Width());
    EXPECT_EQ(rect.Height(), body.Height());
    EXPECT_EQ(offset, (CALayoutPoint{0, body.Top - paper.Top}));

    settings.SetMarginArea(1, kTargetAll);
    ASSERT_EQ(UpdateArrangement(arrangement, papers, settings, 0), 1);
    ASSERT_TRUE(arrangement->GetPaperRect(count - 1, rect, offset));
    EXPECT_EQ(rect.Height(), paper.Height());
    EXPECT_EQ(offset, (CALayoutPoint{0, 0}));
}

TEST_F(ArrangedLayout, UpdateReadsTheBodyAndBuildsTheRowsToTheCurrentPaper) {
    CLayoutArrangedPapers papers(*manager);
    CViewSettings settings;
    std::unique_ptr<CPageArrangement> arrangement;
    ASSERT_EQ(UpdateArrangement(arrangement, papers, settings, 1), 1);
    ASSERT_EQ(arrangement->IsColumnForm(), 0);
    EXPECT_EQ(arrangement->GetRows().size(), 2U);
    // Unchanged settings: the rows are cleared and built again as far as the new current paper.
    EXPECT_EQ(UpdateArrangement(arrangement, papers, settings, 0), 0);
    EXPECT_EQ(arrangement->GetRows().size(), 1U);

    // The text ends on the last paper: the height reaches a gap below it.
    const int32_t height = arrangement->GetDocumentHeight();
    CALayoutRect rect;
    CALayoutPoint offset;
    ASSERT_TRUE(arrangement->GetPaperRect(manager->GetPaperCount(), rect, offset));
    EXPECT_EQ(height, rect.Bottom + 400);
}

struct SpreadCase {
    uint8_t textFlow;
    uint8_t spreadPrint;
    std::vector<int32_t> entryOfPaper1;  // in the print screen's spread mode
};

class ArrangedSpreads : public ArrangedLayout, public ::testing::WithParamInterface<SpreadCase> {};

// Facing papers of a document printed as spreads pair up from paper 0 and are drawn left to
// right: the first paper stands on the right in vertical writing.
TEST_P(ArrangedSpreads, EntriesHoldTheFacingPapersInDisplayOrder) {
    const SpreadCase& c = GetParam();
    SetPageLayout(c.textFlow, c.spreadPrint);
    CLayoutArrangedPapers papers(*manager);
    CViewSettings settings;
    settings.SetScreenType(kScreenPrint);
    std::unique_ptr<CPageArrangement> arrangement;
    ASSERT_EQ(UpdateArrangement(arrangement, papers, settings, 0), 1);
    ASSERT_EQ(arrangement->IsColumnForm(), c.textFlow);
    ASSERT_EQ(arrangement->GetParams().spreadMode, 1);

    std::vector<int32_t> entry;
    arrangement->GetEntryPapers(1, entry);
    EXPECT_EQ(entry, c.entryOfPaper1);
    CALayoutRect first;
    CALayoutRect second;
    CALayoutPoint offset;
    ASSERT_TRUE(arrangement->GetPaperRect(0, first, offset));
    ASSERT_TRUE(arrangement->GetPaperRect(1, second, offset));
    EXPECT_EQ(first == second, c.spreadPrint != 0);  // a spread shares its slot
    // The text ends on the last paper: the height is the extent of all the rows or columns.
    const int32_t height = arrangement->GetDocumentHeight();
    EXPECT_EQ(height, arrangement->GetRowsExtent());
}

INSTANTIATE_TEST_SUITE_P(PageLayouts, ArrangedSpreads,
                         ::testing::Values(SpreadCase{0, 0, {1}}, SpreadCase{0, 1, {0, 1}},
                                           SpreadCase{1, 1, {1, 0}}));

TEST(ArrangedLayoutWithoutDocument, UpdateStopsWhenTheBodyCannotBeOpened) {
    CVireonControl bare;
    CALayoutManager manager(bare);
    CLayoutArrangedPapers papers(manager);
    CViewSettings settings;
    std::unique_ptr<CPageArrangement> arrangement;
    ASSERT_EQ(SetUpArrangement(arrangement, papers, settings, {}), 1);
    const CPageArrangement* before = arrangement.get();
    settings.SetMarginArea(1, kTargetAll);
    EXPECT_EQ(UpdateArrangement(arrangement, papers, settings, 0), 0);
    EXPECT_EQ(arrangement.get(), before);
    EXPECT_EQ(arrangement->GetParams().keptSides, kKeepLeft | kKeepRight);
}

}  // namespace
}  // namespace vlk
