#include "control/layout/pages/layout_manager.h"

#include <gtest/gtest.h>

#include "control/shell/document/document_model.h"
#include "tests/control/layout/pages/layout_pages_fixture.h"

namespace vlk::testing {
namespace {

using LayoutManagerTest = LayoutPagesFixture;

TEST_F(LayoutManagerTest, TheEngineMakesOneManagerAndDropsItWithTheEngine) {
    EXPECT_EQ(GetDocumentModel(control)->GetLayoutManager(), manager);
    EXPECT_NE(manager->GetFrameTable(), nullptr);
    control.DestroyEngine();
    EXPECT_EQ(GetLayoutManager(control), nullptr);
}

TEST_F(LayoutManagerTest, BeforeAnyPaginationTheFirstPaperHoldsOnePage) {
    EXPECT_EQ(manager->PageToPaper(0), 0);
    EXPECT_EQ(manager->PageToPaper(7), 0);
    EXPECT_EQ(manager->GetPaperPageCount(0), 1);
    EXPECT_EQ(manager->PaperToPage(3), 3);
    EXPECT_EQ(manager->GetPage(0), nullptr);
    EXPECT_EQ(manager->IsPageUnset(0), 0);
}

}  // namespace
}  // namespace vlk::testing
