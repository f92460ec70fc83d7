// Feedback marks on the draft sheet survive its paint: a shown mark of the sheet is drawn again
// over the painted area, a stroke (kind 1) is taken down before the drawing and put back after
// it, and a mark that goes leaves the sheet as a plain paint leaves it.
#include <gtest/gtest.h>

#include <vector>

#include "control/view/feedback/band_tracker.h"
#include "control/view/feedback/stroke_tracker.h"
#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/window_dc.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

class DraftSheetMarksTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        SetSampleParagraphs(10);
        SetScreenType(Manager(), kScreenDraft);
        PumpMessages();
        sheet_ = dynamic_cast<CADSheetBase*>(FirstTile().GetActiveSheet());
        ASSERT_NE(sheet_, nullptr);
        marks_ = GetTrackerList(&Control());
        ASSERT_NE(marks_, nullptr);
    }
    // The client pixels, row by row.
    std::vector<gfx::Colour> Pixels() {
        auto dc = plat::win::WindowDC::Get(sheet_->GetHandle());
        const gfx::SurfaceView view = dc->GetSurface();
        view.surface->Flush();
        const auto client = plat::win::GetClientRect(sheet_->GetHandle());
        std::vector<gfx::Colour> pixels;
        for (int32_t y = 0; y < client->bottom; ++y) {
            for (int32_t x = 0; x < client->right; ++x) pixels.push_back(view.surface->ColourAt({view.offset.x + x, view.offset.y + y}));
        }
        return pixels;
    }
    void PaintAll() { ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1); }

    CADSheetBase* sheet_ = nullptr;
    CATrackerList* marks_ = nullptr;
};

TEST_F(DraftSheetMarksTest, ShownMarksOfTheSheetComeBackOverItsPaint) {
    PaintAll();
    const std::vector<gfx::Colour> plain = Pixels();
    // The draft pane of the main text: one area without edges, in the sheet's own coordinates.
    const DrawHint pane{CADSheetBase::kKindMainText, 0};
    const CTrackShape area{{}, pane};
    auto* band = dynamic_cast<CABandTracker*>(marks_->Create(sheet_->GetId(), kBandMark));
    auto* stroke = dynamic_cast<CAStrokeTracker*>(marks_->Create(sheet_->GetId(), kLineStrokeMark));
    ASSERT_NE(band, nullptr);
    ASSERT_NE(stroke, nullptr);
    ASSERT_EQ(band->SetBand({500, 500, pane}, {4000, 2500, pane}, {&area, 1}), 1);
    ASSERT_EQ(stroke->SetStroke({600, 3000, pane}, {5000, 3000, pane}, {&area, 1}), 1);
    band->Show();
    stroke->Show();
    const std::vector<gfx::Colour> marked = Pixels();
    ASSERT_NE(marked, plain);

    PaintAll();
    EXPECT_TRUE(band->IsShown());
    EXPECT_TRUE(stroke->IsShown());
    EXPECT_EQ(Pixels(), marked) << "the marks stand where they stood";

    band->Hide();
    stroke->Hide();
    EXPECT_EQ(Pixels(), plain) << "taken away, they leave the paint as it was";
    EXPECT_EQ(marks_->Remove(band), 1);
    EXPECT_EQ(marks_->Remove(stroke), 1);
}

TEST_F(DraftSheetMarksTest, AMarkOfAnotherSheetIsNotDrawnHere) {
    PaintAll();
    const std::vector<gfx::Colour> plain = Pixels();
    const DrawHint paper{0, 0};
    const CTrackShape area{{}, paper};
    auto* stroke = dynamic_cast<CAStrokeTracker*>(marks_->Create(kPaneImageSheet, kLineStrokeMark));
    ASSERT_NE(stroke, nullptr);
    ASSERT_EQ(stroke->SetStroke({600, 3000, paper}, {5000, 3000, paper}, {&area, 1}), 1);
    stroke->Show();
    PaintAll();
    EXPECT_EQ(Pixels(), plain);
    stroke->Hide();
    EXPECT_EQ(Pixels(), plain);
    EXPECT_EQ(marks_->Remove(stroke), 1);
}

}  // namespace
}  // namespace vlk
