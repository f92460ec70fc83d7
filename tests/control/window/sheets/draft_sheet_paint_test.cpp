// The draft sheet's paint: in the draft screen type the tile's main-text sheet paints the body's
// lines over the background (directly and on WM_PAINT), its widest extent growing with them; a
// block that suspends painting leaves the window as it was; an invalidation for its pane kind
// is widened above and below, one for another pane does nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/view_settings.h"
#include "control/view/paint/paint_delay.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/sheet_paint_context.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/window_dc.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

constexpr gfx::Colour kDraftUnpainted = 0x123456;
constexpr uint32_t kDraftPaintingSuspended = 0x20000;

class DraftSheetPaintTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        SetSampleParagraphs(30);
        SetScreenType(Manager(), kScreenDraft);
        PumpMessages();
        sheet_ = dynamic_cast<CADSheetBase*>(FirstTile().GetActiveSheet());
        ASSERT_NE(sheet_, nullptr);
        ASSERT_EQ(sheet_->IsFootnoteSide(), 0);
    }
    void FillClient(gfx::Colour colour) {
        const auto client = plat::win::GetClientRect(sheet_->GetHandle());
        auto dc = plat::win::WindowDC::Get(sheet_->GetHandle());
        ASSERT_TRUE(dc->GetDevice().FillRect(*client, colour));
    }
    // How many client pixels have each kind of colour: left as they were, the background, other
    // (the text).
    struct Counts {
        int32_t unpainted = 0;
        int32_t background = 0;
        int32_t other = 0;
    };
    Counts Count() {
        auto dc = plat::win::WindowDC::Get(sheet_->GetHandle());
        const gfx::SurfaceView view = dc->GetSurface();
        view.surface->Flush();
        const auto client = plat::win::GetClientRect(sheet_->GetHandle());
        const gfx::Colour background = sheet_->GetViewSettings()->GetBackgroundColorForType(kTargetCurrent) & 0xFFFFFF;
        Counts counts;
        for (int32_t y = 0; y < client->bottom; ++y) {
            for (int32_t x = 0; x < client->right; ++x) {
                const gfx::Colour colour = view.surface->ColourAt({view.offset.x + x, view.offset.y + y});
                if (colour == kDraftUnpainted) {
                    ++counts.unpainted;
                } else if (colour == background) {
                    ++counts.background;
                } else {
                    ++counts.other;
                }
            }
        }
        return counts;
    }

    CADSheetBase* sheet_ = nullptr;
};

TEST_F(DraftSheetPaintTest, APaintDrawsTheLinesOverTheBackground) {
    FillClient(kDraftUnpainted);
    ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1);
    const Counts counts = Count();
    EXPECT_EQ(counts.unpainted, 0);
    EXPECT_GT(counts.background, counts.other);
    EXPECT_GT(counts.other, 100);  // the text of the lines
    EXPECT_GT(sheet_->GetWidestExtent(), 0);
}

TEST_F(DraftSheetPaintTest, TheScrollingReachesTheLastLineAndTheWidestLine) {
    ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1);
    CAAreaLayout& area = *Layout().GetMainArea();
    const int32_t last = area.Lines().EndMarkIndex() - 1;
    ASSERT_GT(last, 20);
    const gfx::Size extent = sheet_->GetDocumentExtent();
    EXPECT_GT(extent.height, area.Lines().GetLineDraftY(last));
    EXPECT_GT(extent.width, sheet_->GetWidestExtent());
    // Scrolled as far down as it goes, the window's top lies at or below the last line's top.
    const gfx::Point scrolled = sheet_->ClampScroll(0, INT32_MAX);
    gfx::Size lastTop;
    ASSERT_TRUE(sheet_->LogicalToDeviceSize({0, area.Lines().GetLineDraftY(last)}, lastTop));
    EXPECT_GE(scrolled.y, lastTop.height);
}

TEST_F(DraftSheetPaintTest, TheWindowsPaintMessagePaintsTheUpdate) {
    FillClient(kDraftUnpainted);
    ASSERT_TRUE(plat::win::InvalidateRect(sheet_->GetHandle(), nullptr));
    PumpMessages();
    const Counts counts = Count();
    EXPECT_EQ(counts.unpainted, 0);
    EXPECT_GT(counts.other, 100);
}

TEST_F(DraftSheetPaintTest, SuspendedPaintingLeavesTheWindowAsItWas) {
    sheet_->GetViewSettings()->Current().markFlags |= kDraftPaintingSuspended;
    FillClient(kDraftUnpainted);
    ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1);
    const Counts counts = Count();
    EXPECT_EQ(counts.background, 0);
    EXPECT_EQ(counts.other, 0);
}

TEST_F(DraftSheetPaintTest, AHintedBandIsWidenedAndAHintForAnotherPaneDoesNothing) {
    PumpMessages();
    const auto client = plat::win::GetClientRect(sheet_->GetHandle());
    const auto deviceY = [this](int32_t y) {
        gfx::Point device;
        EXPECT_EQ(sheet_->LogicalToDevicePoint({0, y}, device), 1);
        return device.y;
    };
    struct Case {
        const char* what;
        DrawHint hint;
        int32_t bottom;
        bool invalidated;
        int32_t expectedTop;
        int32_t expectedBottom;  // device
    };
    const Case cases[] = {
        {"a band of the main text", {0, 0}, 1500, true, deviceY(900), deviceY(1600)},
        {"a band to the end", {0, 0}, 0x7FFFFFFF, true, deviceY(900), client->bottom},
        {"a band of the footnotes", {1, 0}, 1500, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(plat::win::ValidateRect(sheet_->GetHandle(), nullptr));
        const gfx::Rect band{0, 1000, 2000, c.bottom};
        sheet_->InvalidateLogical(&band, &c.hint, false);
        const std::optional<gfx::Rect> update = plat::win::GetUpdateRect(sheet_->GetHandle());
        ASSERT_EQ(update.has_value() && !update->IsEmpty(), c.invalidated);
        if (!c.invalidated) continue;
        EXPECT_LE(update->top, c.expectedTop);
        EXPECT_GE(update->top, c.expectedTop - 1);
        EXPECT_GE(update->bottom, c.expectedBottom);
        EXPECT_LE(update->bottom, c.expectedBottom + 1);
    }
}

TEST_F(DraftSheetPaintTest, TheObjectKnobsShowAndGoInEveryBlock) {
    const auto knobs = [this](int32_t target) {
        return (sheet_->GetViewSettings()->GetTargetBlock(target).markFlags & 0x2000) != 0;
    };
    sheet_->ShowObjectKnobs();
    EXPECT_TRUE(knobs(kTargetCurrent));
    EXPECT_TRUE(knobs(kTargetImage));
    sheet_->HideObjectKnobs();
    EXPECT_FALSE(knobs(kTargetCurrent));
    EXPECT_FALSE(knobs(kTargetImage));
}

TEST_F(DraftSheetPaintTest, TheEnginesLineRedrawInvalidatesTheLinesBand) {
    PumpMessages();
    ASSERT_FALSE(plat::win::GetUpdateRect(sheet_->GetHandle()));
    CALineServices& lines = Layout().GetMainArea()->Lines();
    EditRoot().ViewSite().RedrawDraftLines(true, 2, 3, false);
    const auto update = plat::win::GetUpdateRect(sheet_->GetHandle());
    ASSERT_TRUE(update);
    gfx::Rect band;
    ASSERT_EQ(sheet_->LogicalToDeviceRect({0, lines.GetLineDraftY(2), 100, lines.GetLineDraftY(4)}, band), 1);
    // The band of lines 2 and 3, widened a little above and below.
    EXPECT_LE(update->top, band.top);
    EXPECT_GE(update->bottom, band.bottom);
    EXPECT_LT(update->bottom - update->top, band.Height() + 20);
    // The footnotes' redraw finds no footnote sheet here; the whole text's redraw the whole sheet.
    PumpMessages();
    EditRoot().ViewSite().RedrawDraftText(false);
    EXPECT_FALSE(plat::win::GetUpdateRect(sheet_->GetHandle()));
    EditRoot().ViewSite().RedrawDraftText(true);
    EXPECT_EQ(plat::win::GetUpdateRect(sheet_->GetHandle()), plat::win::GetClientRect(sheet_->GetHandle()));
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

TEST_F(DraftSheetPaintTest, AHeldClassWaitsForTheDelayedPassWhichDrawsItAlone) {
    CADelayObject& delay = *sheet_->GetDelayObject();
    const auto client = plat::win::GetClientRect(sheet_->GetHandle());
    ASSERT_TRUE(client);
    gfx::Rect area;
    ASSERT_TRUE(sheet_->DeviceToLogicalRect(*client, area));
    struct Case {
        const char* name;
        int32_t type;       // the request: 3 holds every class, 2 the ruled lines, objects and marks
        bool firstDrawn;    // the normal paint draws the background and the text
        bool delayedDrawn;  // the delayed pass draws them
    };
    for (const Case& c : {Case{"everything held", 3, false, true}, Case{"text not held", 2, true, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(delay.StopTimer(true), 1);
        ASSERT_EQ(sheet_->AddDelayRequestNow(c.type, &area, 0), 1);
        FillClient(kDraftUnpainted);
        ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1);
        Counts counts = Count();
        EXPECT_EQ(counts.unpainted == 0, c.firstDrawn);
        EXPECT_EQ(counts.other > 100, c.firstDrawn);
        EXPECT_TRUE(delay.IsTimerRunning()) << "the held classes wait for the delayed pass";

        // The delayed pass draws the held classes only: with everything held the text over its
        // background; else nothing of the text class (the text stays as the first pass left it).
        FillClient(kDraftUnpainted);
        delay.SetState(kDelayedPass);
        ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1);
        delay.SetState(kDelayIdle);
        counts = Count();
        EXPECT_EQ(counts.other > 100, c.delayedDrawn);
        EXPECT_EQ(counts.unpainted == 0, c.delayedDrawn);
    }
    ASSERT_EQ(delay.StopTimer(true), 1);
}

TEST_F(DraftSheetPaintTest, APaintKeepsItsContextWhileTheWindowsPixelsStayPut) {
    ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1);
    const CSheetPaintContext* kept = sheet_->GetPaintContext();
    ASSERT_NE(kept, nullptr) << "a paint without a context keeps the one it made";
    ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1);
    EXPECT_EQ(sheet_->GetPaintContext(), kept);
    // The tile moved: the kept context would draw where the window was.
    const auto tile = plat::win::GetWindowRect(FirstTile().GetHandle());
    ASSERT_TRUE(tile);
    ASSERT_TRUE(plat::win::MoveWindow(FirstTile().GetHandle(), tile->Moved(3, 0)));
    FillClient(kDraftUnpainted);
    ASSERT_EQ(sheet_->Paint(nullptr, nullptr, 1, 0), 1);
    EXPECT_NE(sheet_->GetPaintContext(), kept);
    const Counts counts = Count();
    EXPECT_EQ(counts.unpainted, 0);
    EXPECT_GT(counts.other, 100);
}

}  // namespace
}  // namespace vlk
