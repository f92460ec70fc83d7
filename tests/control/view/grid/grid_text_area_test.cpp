// What the grid reads of a page's text area in a document: the line fill of the manuscript cells
// follows the line the page's first layout frame gives.

#include <gtest/gtest.h>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/view/grid/grid_metrics.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk {
namespace {

class GridTextAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateEngine(control, site), 1);
        manager = GetLayoutManager(control);
        ASSERT_NE(manager, nullptr);
    }

    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuringService{fonts};
    plat::ScopedFontService fontScope{fonts};
    plat::ScopedMeasuringService measuringScope{measuringService};
    test::FakeUndoControlSite site;
    CVireonControl control;
    CALayoutManager* manager = nullptr;
};

TEST_F(GridTextAreaTest, TheLineFillIsThatOfTheLineFramesWidth) {
    struct Mode {
        uint8_t columnType;  // 1: the pitch decides the characters of a line
        int16_t charCount;
    };
    for (const Mode mode : {Mode{1, 0}, Mode{0, 30}}) {
        CLayoutStyleSheet* sheet = static_cast<CDocumentModel*>(control.GetDocumentModel())->GetStyleSheet();
        CDocPageLayout layout{};
        ASSERT_EQ(sheet->GetDocPageLayout(layout), 1);
        layout.Body.ColumnType = mode.columnType;
        layout.Body.CharCount = mode.charCount;
        ASSERT_EQ(sheet->SetDocPageLayout(layout, 0), 1);
        const CGridTextArea own = GridTextAreaOfPage(manager, 0);
        ASSERT_TRUE(own.present);
        const int32_t styleLine = mode.columnType == 1 ? own.usedWidth : own.usedWidth + own.restWidth;
        ASSERT_GT(styleLine, 2000);
        // By the pitch the whole line is used, the rest 1; by a count of characters they keep
        // their width and what the frame's line leaves beside them is the rest.
        for (const int32_t shorter : {0, 700, 1500}) {
            const plat::gfx::Rect frame{1000, 2000, 1000 + styleLine - shorter, 9000};
            const CGridTextArea framed = GridTextAreaOfPage(manager, 0, &frame);
            if (mode.columnType == 1) {
                EXPECT_EQ(framed.usedWidth, styleLine - shorter) << shorter;
                EXPECT_EQ(framed.restWidth, 1) << shorter;
            } else {
                EXPECT_EQ(framed.usedWidth, own.usedWidth) << shorter;
                EXPECT_EQ(framed.restWidth, own.restWidth - shorter) << shorter;
            }
        }
        // An empty frame leaves the style's line.
        const plat::gfx::Rect empty{};
        const CGridTextArea unframed = GridTextAreaOfPage(manager, 0, &empty);
        EXPECT_EQ(unframed.usedWidth, own.usedWidth);
        EXPECT_EQ(unframed.restWidth, own.restWidth);
    }
}

}  // namespace
}  // namespace vlk
