/*
 * Asks a control's view site which papers are shown, has it invalidate parts of them, and follows
 * its answers while the tiles and then the window go away. The fixture fetches the site and the
 * active sheet's handle anew on each call. Pumping messages between the steps clears the sheet's
 * update region, so each check sees only the effect of the call before it.
 */
#include "control/panes/tiles/pane_view_site.h"

#include <gtest/gtest.h>

#include "control/layout/pages/layout_keys.h"
#include "control/panes/sheets/tile_sheet.h"
#include "control/panes/tiles/control_panes.h"
#include "control/panes/view_settings.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

class PaneViewSiteTest : public testing::PaneFixture {
protected:
    IEditViewSite& Site() { return *GetControlPanes(&Control())->GetViewSite(); }
    plat::win::WindowHandle Sheet() { return FirstTile().GetActiveSheet()->GetHandle(); }
};

TEST_F(PaneViewSiteTest, PapersShownAndInvalidatedOnTheSheets) {
    int32_t first = -1;
    int32_t last = -1;
    ASSERT_TRUE(Site().GetShownPapers(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_GE(last, first);
    int32_t low = -1;
    int32_t high = -1;
    ASSERT_TRUE(Site().GetShownPaperRange(low, high));
    EXPECT_EQ(low, first);
    EXPECT_EQ(high, last);

    PumpMessages();
    ASSERT_FALSE(plat::win::GetUpdateRect(Sheet()).has_value());
    // Left and right are both 100, so the rectangle has height but no width.
    Site().InvalidatePageRect(0, CALayoutRect{100, 100, 100, 300});
    EXPECT_FALSE(plat::win::GetUpdateRect(Sheet()).has_value()) << "an empty rectangle invalidates nothing";
    Site().InvalidatePageRect(0, CALayoutRect{0, 0, 21000, 29700});
    EXPECT_TRUE(plat::win::GetUpdateRect(Sheet()).has_value());
    PumpMessages();
    Site().InvalidatePaper(0, nullptr);
    EXPECT_TRUE(plat::win::GetUpdateRect(Sheet()).has_value());
    PumpMessages();
    Site().RedrawView(0);
    EXPECT_TRUE(plat::win::GetUpdateRect(Sheet()).has_value());
}

TEST_F(PaneViewSiteTest, SheetHintIsTheActiveSheetsCurrentPage) {
    // Starting from 7 shows that the zeros below were written by the call.
    IEditViewSite::SheetHint hint{7, 7};
    ASSERT_TRUE(Site().GetSheetHint(hint));
    EXPECT_EQ(hint.first, 0);
    EXPECT_EQ(hint.second, 0);
    EXPECT_EQ(Site().MultiPageNumber(), Manager().GetDefaultViewSettings()->GetMultiPageNumber(kTargetCurrent));
    // Without tiles the site answers "no sheet"; once the window goes, so does the site.
    Manager().DestroyAllTiles();
    EXPECT_FALSE(Site().GetSheetHint(hint));
    EXPECT_EQ(Site().ActiveTile(), -1);
    EXPECT_FALSE(Site().GetShownPapers(hint.first, hint.second));
    // From here on Site() must not be used, since it dereferences the pointer that is now null;
    // the last check goes through the edit root instead.
    DestroyControlWindow(Control());
    EXPECT_EQ(GetControlPanes(&Control())->GetViewSite(), nullptr);
    EXPECT_FALSE(EditRoot().ViewSite().GetSheetHint(hint));
}

}  // namespace
}  // namespace vlk
