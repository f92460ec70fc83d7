// The main-text sheet of the draft view keeps its place when the tile makes its panes again (a
// side column switched on or off): the line at the window's top and how far into it the window
// starts come back.
#include <gtest/gtest.h>

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/window_object.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

class DraftSheetPlaceTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        SetSampleParagraphs(40);
        SetScreenType(Manager(), kScreenDraft);
        PumpMessages();
        ASSERT_NE(Main(), nullptr);
    }
    CADSheetBase* Main() {
        return dynamic_cast<CADSheetBase*>(
            plat::win::WindowObject::FromHandle(plat::win::GetDlgItem(FirstTile().GetHandle(), kPaneDraftMain)));
    }
    void SwitchLineNumbers(bool on) {
        CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
        settings.Draft().SetDraftFlag(kDraftLineNumber, on ? 1 : 0);
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
        PumpMessages();
    }
};

TEST_F(DraftSheetPlaceTest, ARebuildOfThePanesKeepsTheLineAtTheTop) {
    const plat::win::WindowHandle before = Main()->GetHandle();
    Main()->ScrollToSynced(0, 230, 0, 1);
    const int32_t top = Main()->GetOrigin().y;
    ASSERT_GT(top, 100);
    SwitchLineNumbers(true);
    ASSERT_NE(Main(), nullptr);
    EXPECT_NE(Main()->GetHandle(), before) << "the panes were made again";
    EXPECT_NEAR(Main()->GetOrigin().y, top, 1);
    SwitchLineNumbers(false);
    EXPECT_NEAR(Main()->GetOrigin().y, top, 1);
}

}  // namespace
}  // namespace vlk
