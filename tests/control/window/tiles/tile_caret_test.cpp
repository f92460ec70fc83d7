// A tile of the control's window showing the sample document: where its sheet lies, the caret
// in the sheet (its shape, suppression and focus), and bringing a caret point into view.
#include <gtest/gtest.h>

#include <optional>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/draw_hint.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/win/input_state.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

using plat::gfx::Point;
using plat::gfx::Rect;

constexpr uint32_t kRulersAndBars = kMarkVScrollBar | kMarkHScrollBar | kMarkVRuler | kMarkHRuler;

class TileCaretTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        testing::PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        // Rulers and scroll bars on, image view at a free zoom of 100 per cent.
        auto packet = std::unique_ptr<CTilePacket>(FirstTile().GetPacket().Clone());
        auto& view = dynamic_cast<CVireViewPacket&>(*packet);
        ASSERT_NE(view.GetViewSettings(), nullptr);
        view.GetViewSettings()->SetScreenType(kScreenImage);
        view.GetViewSettings()->Current().markFlags |= kRulersAndBars;
        view.GetViewSettings()->SetZoomSpecial(0, kTargetCurrent);
        view.GetViewSettings()->SetZoom(100, kTargetCurrent);
        FirstTile().ApplyViewPacket(*packet);
        PumpMessages();
        ASSERT_EQ(TileInfo().GetActiveTile(), &FirstTile());
        ASSERT_NE(Sheet(), nullptr);
        ASSERT_NE(Sheet()->GetCanvas(), nullptr);
        ASSERT_EQ(Sheet()->GetCanvas()->SetScale(1000, 1000), 1);
    }

    CTileSheet* Sheet() { return FirstTile().GetActiveSheet(); }

    // A point of the sheet's current page in device points.
    Point DevicePoint(int32_t x, int32_t y) {
        DrawHint hint;
        Sheet()->GetCurrentPage(hint);
        Point out;
        EXPECT_EQ(Sheet()->PageToDevicePoint(&hint, x, y, out), 1);
        return out;
    }

    bool InClient(Point p) {
        const Rect client = plat::win::GetClientRect(Sheet()->GetHandle()).value();
        return p.x >= client.left && p.x <= client.right && p.y >= client.top && p.y <= client.bottom;
    }
};

TEST_F(TileCaretTest, EachViewsSheetLiesBetweenRulersAndScrollBars) {
    const auto windowRect = [&](int32_t id) {
        return plat::win::GetWindowRect(plat::win::GetDlgItem(FirstTile().GetHandle(), id));
    };
    ASSERT_EQ(plat::win::GetClientRect(FirstTile().GetHandle()), (Rect{0, 0, 600, 400}));
    EXPECT_EQ(windowRect(kPaneImageSheet), (Rect{21, 21, 583, 383}));
    EXPECT_EQ(windowRect(kPaneRightRuler), (Rect{583, 19, 600, 384}));
    EXPECT_EQ(Sheet()->GetId(), kPaneImageSheet);

    // The draft view: its main sheet beside the ruler titles, no print-image sheet.
    auto packet = std::unique_ptr<CTilePacket>(FirstTile().GetPacket().Clone());
    dynamic_cast<CVireViewPacket&>(*packet).GetViewSettings()->SetScreenType(kScreenDraft);
    FirstTile().ApplyViewPacket(*packet);
    PumpMessages();
    EXPECT_EQ(windowRect(kPaneImageSheet), std::nullopt);
    ASSERT_NE(windowRect(kPaneDraftMain), std::nullopt);
    EXPECT_NE(dynamic_cast<CTileSheet*>(FirstTile().GetPane(kPaneDraftMain)), nullptr);
    EXPECT_NE(windowRect(kPaneSpaceTitle), std::nullopt);
}

TEST_F(TileCaretTest, ShapeSuppressionAndFocus) {
    CSheetCaret& caret = TileInfo().GetCaret();
    // A bar for horizontal text is 2 points wide whatever width is asked.
    ASSERT_EQ(caret.SetShape(CSheetCaret::kShapeHorizontalBar, 300, 400), 1);
    EXPECT_EQ(caret.created, 1);
    EXPECT_EQ(plat::win::GetCaret().owner, Sheet()->GetHandle());
    EXPECT_EQ(plat::win::GetCaret().size.width, 2);
    EXPECT_EQ(caret.devWidth, 2);
    EXPECT_GT(caret.devHeight, 2);

    // While suppressed (1), Show leaves it hidden; shown twice it is shown once.
    TileInfo().SetCaretSuppressed(1);
    caret.Show();
    EXPECT_EQ(caret.shown, 0);
    TileInfo().SetCaretSuppressed(0);
    caret.Show();
    caret.Show();
    EXPECT_EQ(caret.shown, 1);
    EXPECT_EQ(plat::win::GetCaret().hideCount, 0);
    caret.Hide();
    caret.Hide();
    EXPECT_EQ(caret.shown, 0);
    EXPECT_EQ(plat::win::GetCaret().hideCount, 1);

    // The system caret moves only while the control has the focus.
    const plat::win::WindowHandle other =
        plat::win::CreateWindow({u"other", 0, Rect{0, 0, 50, 50}, true, plat::win::DefaultWindowProc});
    ASSERT_NE(other, 0u);
    (void)plat::win::SetFocus(other);
    caret.SetPos(*Sheet(), 40, 50);
    EXPECT_EQ(plat::win::GetCaret().position, (Point{0, 0}));
    (void)plat::win::SetFocus(Window());
    caret.SetPos(*Sheet(), 40, 50);
    EXPECT_EQ(plat::win::GetCaret().position, (Point{40, 50}));

    caret.Destroy();
    EXPECT_EQ(caret.created, 0);
    EXPECT_EQ(plat::win::GetCaret().owner, 0u);
}

TEST_F(TileCaretTest, AnEmptyRectangleBrings353UnitsIntoView) {
    (void)plat::win::SetFocus(Window());
    ASSERT_EQ(TileInfo().GetCaret().SetShape(CSheetCaret::kShapeHorizontalBar, 0, 400), 1);
    // A point well below the window.
    const int32_t x = 2000;
    const int32_t y = 20000;
    ASSERT_FALSE(InClient(DevicePoint(x, y)));
    const Point before = Sheet()->GetOrigin();

    // Recording only: nothing scrolls, the caret point is kept.
    TileInfo().SetScrollMode(3);
    ASSERT_NE(TileInfo().ScrollRectIntoView(x, y, 0, 0, nullptr), nullptr);
    TileInfo().SetScrollMode(0);
    EXPECT_EQ(Sheet()->GetOrigin(), before);
    EXPECT_EQ(TileInfo().GetCaret().docX, x);
    EXPECT_EQ(TileInfo().GetCaret().docY, y);

    CSheetCaret* caret = TileInfo().ScrollRectIntoView(x, y, 0, 0, nullptr);
    ASSERT_EQ(caret, &TileInfo().GetCaret());
    EXPECT_NE(Sheet()->GetOrigin(), before);
    EXPECT_TRUE(InClient(DevicePoint(x, y)));
    EXPECT_TRUE(InClient(DevicePoint(x + 353, y + 353)));
    EXPECT_EQ(caret->vScrollDir, CSheetCaret::kScrollForward);
    const Point device = DevicePoint(x, y);
    EXPECT_EQ((Point{caret->devX, caret->devY}), device);
    EXPECT_EQ(plat::win::GetCaret().position, device);
}

TEST_F(TileCaretTest, RefreshAndRecreateFollowTheScale) {
    (void)plat::win::SetFocus(Window());
    CSheetCaret& caret = TileInfo().GetCaret();
    ASSERT_EQ(caret.SetShape(CSheetCaret::kShapeBlock, 400, 400), 1);
    ASSERT_NE(TileInfo().ScrollRectIntoView(1000, 1500, 0, 0, nullptr), nullptr);
    caret.Show();
    const int32_t width = caret.devWidth;
    ASSERT_GT(width, 2);

    // Twice the scale: the caret is made again twice as large where the point now lies, shown.
    ASSERT_EQ(Sheet()->GetCanvas()->SetScale(2000, 2000), 1);
    caret.Refresh();
    EXPECT_EQ(caret.created, 1);
    EXPECT_EQ(caret.shown, 1);
    EXPECT_NEAR(caret.devWidth, 2 * width, 1);
    EXPECT_EQ(plat::win::GetCaret().size.width, caret.devWidth);
    EXPECT_EQ((Point{caret.devX, caret.devY}), DevicePoint(1000, 1500));
    EXPECT_EQ(plat::win::GetCaret().position, DevicePoint(1000, 1500));

    // Made again without scrolling, at the recorded point.
    const Point origin = Sheet()->GetOrigin();
    ASSERT_EQ(TileInfo().RecreateCaret(), &caret);
    EXPECT_EQ(Sheet()->GetOrigin(), origin);
    EXPECT_EQ(TileInfo().GetScrollMode(), 0);
    EXPECT_EQ(plat::win::GetCaret().owner, Sheet()->GetHandle());
    EXPECT_EQ(plat::win::GetCaret().position, DevicePoint(1000, 1500));
    // Not while another window has the focus.
    const plat::win::WindowHandle other =
        plat::win::CreateWindow({u"other", 0, Rect{0, 0, 50, 50}, true, plat::win::DefaultWindowProc});
    (void)plat::win::SetFocus(other);
    EXPECT_EQ(TileInfo().RecreateCaret(), nullptr);
}

TEST_F(TileCaretTest, SheetAccelerationStepsByItsLineStep) {
    CTileSheet& sheet = *Sheet();
    plat::gfx::Size step;
    ASSERT_EQ(sheet.LogicalToDeviceSize({500, 500}, step), 1);
    sheet.scrollStep = 500;
    sheet.ResetScrollRepeat();
    Point delta;
    for (int32_t i = 0; i < 21; ++i) {
        delta = {0, 3};
        sheet.AccelerateScroll(delta, 1);
    }
    EXPECT_EQ(delta, (Point{0, 2 * step.height}));
    sheet.ResetScrollRepeat();
    EXPECT_EQ(sheet.repeatCount, 0);
    EXPECT_EQ(sheet.repeatLineKey, -1);
    // A sheet without a line step does not accelerate.
    sheet.scrollStep = -1;
    for (int32_t i = 0; i < 50; ++i) {
        delta = {0, 3};
        sheet.AccelerateScroll(delta, 1);
    }
    EXPECT_EQ(delta, (Point{0, 3}));
    EXPECT_EQ(sheet.repeatCount, 0);
}

}  // namespace
}  // namespace vlk
