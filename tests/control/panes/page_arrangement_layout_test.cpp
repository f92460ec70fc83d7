// The page arrangement over the papers of a laid-out document.

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include <string>

#include "control/layout/pages/layout_manager.h"
#include "control/panes/page_arrangement.h"
#include "control/panes/view_settings.h"
#include "control/shell/core/vireon_control.h"
#include "control/shell/document/document_engine.h"
#include "control/shell/document/document_model.h"
#include "control/textstore/text_store.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "tests/control/shell/core/fake_undo_control_site.h"

namespace vlk {
namespace {

// A document engine over the fixed fonts whose body holds many lines of kanji.
class ArrangedLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine comes first: the document model, the body store and the layout manager
        // fetched below are all reached through the control it is created for.
        ASSERT_EQ(CreateEngine(control, site), 1);
        auto* model = static_cast<CDocumentModel*>(control.GetDocumentModel());
        ASSERT_NE(model, nullptr);
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        ASSERT_NE(body, nullptr);
        std::u16string text;
        // Each line is 70 equal characters and a line feed, so the body gets 120 * 71 = 8520
        // units. That has to spill onto a second paper, which the test asserts before relying on
        // it.
        for (int32_t line = 0; line < 120; ++line) text.append(70, static_cast<char16_t>(u'\u4E9C' + line % 60)).push_back(u'\n');
        ASSERT_EQ(body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        manager = GetLayoutManager(control);
        ASSERT_NE(manager, nullptr);
    }

    // Declaration order matters: members are destroyed in reverse, so the control goes while its
    // site, the font scopes and the services behind them still exist.
    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuringService{fonts};
    plat::ScopedFontService fontScope{fonts};
    plat::ScopedMeasuringService measuringScope{measuringService};
    test::FakeUndoControlSite site;
    CVireonControl control;
    // Borrowed from the control in SetUp and not deleted here.
    CALayoutManager* manager = nullptr;
};

TEST_F(ArrangedLayout, RowsHoldTheDocumentsPapersCutToTheBody) {
    CLayoutArrangedPapers papers(*manager);
    CViewSettings settings;  // margin area hidden: left and right kept
    std::unique_ptr<CPageArrangement> arrangement;
    // The pointer starts out null and this call has to fill it; the later call passes the same
    // pointer again to apply changed settings.
    ASSERT_EQ(UpdateArrangement(arrangement, papers, settings, {}), 1);

    CALayoutRect rect;
    CALayoutPoint offset;
    // An index beyond any paper must be answered with false.
    EXPECT_FALSE(arrangement->GetPaperRect(std::numeric_limits<int32_t>::max(), rect, offset));
    const int32_t count = manager->GetPaperCount();
    ASSERT_GT(count, 1);
    // One row for each paper means that no two papers stand side by side.
    EXPECT_EQ(arrangement->GetRows().size(), static_cast<size_t>(count));

    CALayoutRect paper;
    ASSERT_TRUE(manager->GetPaperRect(manager->GetPageStyle(0), paper));
    CALayoutRect body;
    ASSERT_TRUE(manager->GetBodyRect(0, manager->GetPageStyle(0), body));
    ASSERT_TRUE(arrangement->GetPaperRect(0, rect, offset));
    EXPECT_EQ(rect.Width(), paper.Width());
    EXPECT_EQ(rect.Height(), body.Height());
    // The offset is the part cut away above the body, so it is the distance between the two tops;
    // nothing is cut at the left, so its other part stays 0.
    EXPECT_EQ(offset, (CALayoutPoint{0, body.Top - paper.Top}));

    settings.SetMarginArea(1, kTargetAll);
    ASSERT_EQ(UpdateArrangement(arrangement, papers, settings, {}), 1);
    // Looks at the last paper this time, so the new setting must have reached more than the first
    // row.
    ASSERT_TRUE(arrangement->GetPaperRect(count - 1, rect, offset));
    EXPECT_EQ(rect.Height(), paper.Height());
    EXPECT_EQ(offset, (CALayoutPoint{0, 0}));
}

}  // namespace
}  // namespace vlk
