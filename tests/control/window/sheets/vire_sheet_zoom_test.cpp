// Zooming the print-image sheet of a control window: after a change of zoom the view still
// shows the document, wherever it stood before. The wheel zooms in steps of 20 percent with
// Ctrl and otherwise scrolls by lines of character steps or, when the system pages, by papers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/vire_sheet.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/messages.h"
#include "platform/win/system_settings.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

using plat::gfx::Point;

class VireSheetZoomTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        std::u16string text;
        for (int i = 0; i < 200; ++i) text += u"文字を並べて行を作り、行を重ねて頁にします。\r";
        SetBodyText(text);
        ASSERT_EQ(Layout().LayoutAll(), 1);
        ASSERT_GT(Layout().GetPageCount(), 2);
    }

    // Shows the tile's print-image view at a zoom of its own (no fitting code).
    void Zoom(int32_t percent) {
        const CVireViewPacket* packet = FirstTile().GetViewPacket();
        ASSERT_NE(packet, nullptr);
        CViewSettings settings(*packet->GetViewSettings());
        settings.SetScreenType(kScreenImage);
        settings.SetZoomSpecial(0, kTargetImage);
        settings.SetZoom(percent, kTargetImage);
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
        PumpMessages();
    }

    CVireSheet& Sheet() {
        auto* sheet = dynamic_cast<CVireSheet*>(FirstTile().GetActiveSheet());
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
};

TEST_F(VireSheetZoomTest, AZoomToTheLargestScaleThatIsReachedAsksTheHostOnceAndFreesTheZoom) {
    struct Inquiries : IControlEventSink {
        int32_t InquireInstruction(uint32_t messageCode, int32_t buttonSet, uintptr_t) override {
            asked.push_back({messageCode, buttonSet});
            return -1;
        }
        std::vector<std::pair<uint32_t, int32_t>> asked;
    } inquiries;
    Control().SetEventSink(&inquiries);
    Zoom(800);
    CViewSettings* settings = Sheet().GetViewSettings();
    ASSERT_NE(settings, nullptr);
    settings->SetZoomSpecial(8, kTargetCurrent);
    // Short of the largest scale the code waits for its caller; at it the view cannot zoom so.
    Sheet().RedrawAfterChange(0);
    EXPECT_TRUE(inquiries.asked.empty());
    ASSERT_NE(Sheet().GetCanvas()->SetScale(kMaxFitScale, kMaxFitScale), 0);
    Sheet().RedrawAfterChange(0);
    EXPECT_EQ(inquiries.asked, (std::vector<std::pair<uint32_t, int32_t>>{{0x1010BBA, 1}}));
    EXPECT_EQ(settings->GetZoomSpecial(kTargetCurrent), 0);
    Sheet().RedrawAfterChange(0);
    EXPECT_EQ(inquiries.asked.size(), 1U) << "the free zoom asks nothing";
    Control().SetEventSink(nullptr);
}

TEST_F(VireSheetZoomTest, ZoomingOutFromTheEndOfTheDocumentStillShowsPapers) {
    const struct {
        int32_t from;
        int32_t to;
    } zooms[] = {{200, 25}, {200, 50}, {100, 25}};
    for (const auto& zoom : zooms) {
        SCOPED_TRACE(std::to_string(zoom.from) + "% to " + std::to_string(zoom.to) + "%");
        Zoom(zoom.from);
        // As far down and right as the document goes.
        Sheet().ScrollTo(INT32_MAX / 2, INT32_MAX / 2, 1);
        PumpMessages();
        Zoom(zoom.to);
        const Point origin = Sheet().GetOrigin();
        EXPECT_EQ(Sheet().ClampScroll(origin.x, origin.y), origin);
        std::vector<DrawHint> shown;
        Sheet().CollectVisiblePages(shown);
        EXPECT_FALSE(shown.empty()) << "the window shows only the desk";
    }
}

TEST_F(VireSheetZoomTest, TheWheelZoomsWithCtrlAndOtherwiseScrolls) {
    Zoom(100);
    CViewSettings& settings = *Sheet().GetViewSettings();
    settings.SetZoomSpecial(2, kTargetImage);
    const int32_t before = Sheet().GetScale().first;
    Sheet().TurnWheel(static_cast<uint32_t>(plat::win::MK_CONTROL), 120);
    EXPECT_EQ(settings.Current().zoom, 120);
    EXPECT_EQ(settings.GetZoomSpecial(kTargetCurrent), 0) << "a wheel zoom is a free zoom";
    EXPECT_GT(Sheet().GetScale().first, before);
    settings.SetZoom(800, kTargetImage);
    Sheet().TurnWheel(static_cast<uint32_t>(plat::win::MK_CONTROL), 120);
    EXPECT_EQ(settings.Current().zoom, 800);

    Zoom(100);
    Sheet().ScrollTo(0, 0, 1);
    plat::gfx::Size lines;
    ASSERT_EQ(Sheet().LogicalToDeviceSize({0, 3 * Sheet().GetCharStep()}, lines), 1);
    Sheet().TurnWheel(0, -120);
    EXPECT_EQ(Sheet().GetOrigin().y, lines.height) << "three lines down";
    Sheet().TurnWheel(0, 120);
    EXPECT_EQ(Sheet().GetOrigin().y, 0);
    plat::win::SetWheelScrollLines(plat::win::kWheelPageScroll);
    Sheet().TurnWheel(0, -120);
    const int32_t paper = Sheet().GetOrigin().y;
    EXPECT_GT(paper, lines.height) << "a paper down";
    Sheet().TurnWheel(0, 120);
    EXPECT_EQ(Sheet().GetOrigin().y, 0);
    plat::win::ResetSystemSettings();
}

}  // namespace
}  // namespace vlk
