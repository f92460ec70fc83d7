// The draft view's scale: the draft factor grows with the icon-title font and stops where 16000
// units would no longer fit the screen; the zoom on top of it is rounded so that a line step
// covers whole pixels; the line step is the body line pitch + 50; the side columns take the
// text's scale.
#include <gtest/gtest.h>

#include <cstdlib>

#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/draft_side_column.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_object.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

// Each test starts with the first tile in the draft view and its line number column switched on.
// SetUp leaves the text sheet in sheet_ and the body line pitch of page style 0 in pitch_, which
// the tests use to work out expected line steps.
class DraftSheetZoomTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the code below would run on a fixture that was not built.
        if (HasFatalFailure()) return;
        CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
        settings.Draft().draftFlags |= kDraftLineNumber;
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
        SetScreenType(Manager(), kScreenDraft);
        PumpMessages();
        sheet_ = dynamic_cast<CADSheetBase*>(FirstTile().GetActiveSheet());
        ASSERT_NE(sheet_, nullptr);
        pitch_ = Layout().GetPageStyle(0)->GetPageLinePitch();
        ASSERT_GT(pitch_, 0);
    }
    void TearDown() override {
        // The tests change the icon font height in the platform's settings, so it is put back here
        // or the next test would measure its usual factor from the changed font.
        plat::win::ResetSystemSettings();
        PaneFixture::TearDown();
    }
    // The pixels that 16000 units take at the draft factor.
    int32_t FitWidthPixels() {
        // The canvas is set to the bare draft factor for the measurement only. The old scale goes
        // back before returning, so the calls in the middle of a test leave the sheet as it was.
        const int32_t canvasScale = sheet_->GetScale().first;
        EXPECT_EQ(sheet_->GetCanvas()->SetScale(sheet_->GetDraftScale(), sheet_->GetDraftScale()), 1);
        plat::gfx::Size width;
        EXPECT_EQ(sheet_->LogicalToDeviceSize({16000, 0}, width), 1);
        EXPECT_EQ(sheet_->GetCanvas()->SetScale(canvasScale, canvasScale), 1);
        return width.width;
    }

    CADSheetBase* sheet_ = nullptr;
    int32_t pitch_ = 0;
};

TEST_F(DraftSheetZoomTest, TheDraftFactorFollowsTheIconFontUpToTheScreen) {
    const int32_t usual = sheet_->GetDraftScale();
    EXPECT_EQ(sheet_->GetDraftScalePitch(), pitch_);
    plat::win::SetIconTitleFontHeight(24);
    EXPECT_TRUE(sheet_->ComputeScale());
    EXPECT_GT(sheet_->GetDraftScale(), usual);
    EXPECT_FALSE(sheet_->ComputeScale()) << "nothing changed since";
    plat::win::SetIconTitleFontHeight(400);
    EXPECT_TRUE(sheet_->ComputeScale());
    const int32_t room = plat::win::GetSystemMetrics(plat::win::SM_CXSCREEN) -
                         plat::win::GetSystemMetrics(plat::win::SM_CXVSCROLL) - 37;
    EXPECT_LE(FitWidthPixels(), room);
    // Together with the line above this leaves a window of three pixels for rounding down: with a
    // room of 1000 the width must be 998, 999 or 1000. A factor held back by the font instead
    // would fall short of it.
    EXPECT_GT(FitWidthPixels(), room - 3) << "the limit is the screen, not the font";
}

TEST_F(DraftSheetZoomTest, AZoomMakesALineStepWholePixels) {
    for (const int32_t zoom : {50, 67, 100, 150, 300}) {
        // ScaleValue takes the zoom in tenths of a percent, so 67 goes in as 670.
        const int32_t scale = sheet_->ScaleValue(zoom * 10);
        ASSERT_EQ(sheet_->GetCanvas()->SetScale(scale, scale), 1);
        plat::gfx::Size one;
        plat::gfx::Size hundred;
        ASSERT_EQ(sheet_->LogicalToDeviceSize({0, pitch_ + 50}, one), 1);
        ASSERT_EQ(sheet_->LogicalToDeviceSize({0, 100 * (pitch_ + 50)}, hundred), 1);
        // One step's rounding error is multiplied by a hundred here, so the bound allows less than
        // a pixel for each step. If one step is 20 pixels high, a hundred may be 1901 to 2099.
        EXPECT_LT(std::abs(hundred.height - 100 * one.height), 100) << zoom;
    }
}

TEST_F(DraftSheetZoomTest, TheSheetShowsItsZoomAndTheColumnsFollowIt) {
    const int32_t zoom = sheet_->GetViewSettings()->Current().zoom;
    EXPECT_EQ(sheet_->GetScale().first, sheet_->ScaleValue(zoom * 10));
    EXPECT_EQ(sheet_->scrollStep, pitch_ + 50);
    plat::win::SetIconTitleFontHeight(20);
    sheet_->Rescale();
    auto* column = dynamic_cast<CADLineNo*>(
        plat::win::WindowObject::FromHandle(plat::win::GetDlgItem(FirstTile().GetHandle(), kPaneLineNumber)));
    ASSERT_NE(column, nullptr);
    // The column is painted before its scale is read, so the check also holds for a scale that is
    // taken over only while painting.
    ASSERT_EQ(column->Paint(nullptr, nullptr, 1, 0), 1);
    EXPECT_EQ(column->GetScale(), sheet_->GetScale());
}

}  // namespace
}  // namespace vlk
