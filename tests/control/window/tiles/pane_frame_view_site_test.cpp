// The frame controller's view site over the panes: installed with the control window, it reads
// the first tile's draft view and switches every tile to the print image; taken off again with
// the window.

#include "control/window/tiles/pane_frame_view_site.h"

#include <gtest/gtest.h>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/tile_child.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

constexpr int32_t kDraftScreen = 0;
constexpr int32_t kImageScreen = 1;

class PaneFrameViewSiteTest : public testing::PaneFixture {
protected:
    CFrameController& Controller() { return *GetDocumentModel(Control())->GetFrameController(); }
    CViewSettings& FirstSettings() { return *FirstTile().GetViewPacket()->GetViewSettings(); }
};

TEST_F(PaneFrameViewSiteTest, TheControllerSeesTheDraftViewAndLeavesItForThePrintImage) {
    FirstSettings().SetScreenType(kImageScreen);
    EXPECT_EQ(Controller().EnsureImageView(), 0) << "not in the draft view";
    EXPECT_EQ(Controller().Refresh(0), 1);

    FirstSettings().SetScreenType(kDraftScreen);
    EXPECT_EQ(Controller().GetFrameAtCaret(), -1) << "no frame holds the caret in the draft view";
    EXPECT_EQ(Controller().EnsureImageView(), 1);
    EXPECT_EQ(FirstSettings().GetScreenType(), kImageScreen);
    EXPECT_EQ(Controller().EnsureImageView(), 0);

    // Without the window (its view site gone) the controller answers from its selection alone.
    FirstSettings().SetScreenType(kDraftScreen);
    DestroyControlWindow(Control());
    EXPECT_EQ(Controller().EnsureImageView(), 0);
    EXPECT_EQ(Controller().Refresh(0), 1);
}

}  // namespace
}  // namespace vlk
