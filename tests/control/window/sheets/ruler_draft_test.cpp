// The rulers of the draft view: the horizontal ruler counts along the draft column, its markers
// and caret mark standing where the draft sheet shows the caret's line, and follows the footnote
// sheet while the caret is in a footnote; the vertical ruler is the column of the text's lines,
// a tick under each line and the blue marks of lines that run on and of a page's last line.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "control/editing/edit_caret.h"
#include "control/editing/range_unit.h"
#include "control/editing/para_attr_commands.h"
#include "control/editing/para_cursor.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/view_settings_blocks.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;
namespace win = plat::win;

constexpr gfx::Colour kBlue = 0xFF0000;

class RulerDraftTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        // A paragraph long enough to run over several lines, then pages of short ones.
        std::u16string text;
        for (int i = 0; i < 12; ++i) text += u"長い段落は行を重ねて続きます。";
        text += u"\r";
        for (int i = 0; i < 80; ++i) text += u"短い行\r";
        SetBodyText(text);
        CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
        settings.Current().markFlags |= 0x800;  // the caret's place on the rulers
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
        SetScreenType(Manager(), kScreenDraft);
        PumpMessages();
        ASSERT_EQ(FirstTile().GetActiveSheetId(), kPaneDraftMain);
    }

    CVireRulerGauge& Gauge(int32_t id) { return *dynamic_cast<CVireRulerGauge*>(FirstTile().GetPane(id)); }
    CTileSheet& Sheet() { return *dynamic_cast<CTileSheet*>(FirstTile().GetPane(kPaneDraftMain)); }

    // The ruler pixel along the horizontal ruler of a draft x of the main text sheet.
    int32_t RulerX(int32_t draftX) {
        gfx::Point device;
        EXPECT_NE(Sheet().LogicalToDevicePoint({draftX, 0}, device), 0);
        const std::optional<gfx::Point> screen = win::ClientToScreen(Sheet().GetHandle(), device);
        return win::ScreenToClient(Gauge(kPaneHRuler).GetHandle(), *screen)->x;
    }
    // The ruler pixel along the vertical ruler of a draft y of the main text sheet.
    int32_t RulerY(int32_t draftY) {
        gfx::Point device;
        EXPECT_NE(Sheet().LogicalToDevicePoint({0, draftY}, device), 0);
        const std::optional<gfx::Point> screen = win::ClientToScreen(Sheet().GetHandle(), device);
        return win::ScreenToClient(Gauge(kPaneVRuler).GetHandle(), *screen)->y;
    }
    gfx::Colour PixelAt(win::WindowHandle window, gfx::Point at) {
        auto dc = win::WindowDC::Get(window);
        const gfx::SurfaceView view = dc->GetSurface();
        view.surface->Flush();
        return view.surface->ColourAt({view.offset.x + at.x, view.offset.y + at.y}) & 0xFFFFFF;
    }
};

TEST_F(RulerDraftTest, TheHorizontalRulerCountsAlongTheDraftColumn) {
    CVireRulerGauge& ruler = Gauge(kPaneHRuler);
    ruler.Refresh(0, 0, 1);
    // The indents stand on the draft column's start, as the sheet shows the line.
    CRulerMarker lower;
    ASSERT_TRUE(ruler.GetMarker(ruler_marker::kLowerStart, 0, lower));
    EXPECT_EQ(lower.rect.left + 5, RulerX(0));
    EXPECT_EQ(ruler.OffsetToPixel(0), RulerX(0));
    EXPECT_EQ(ruler.CountMarkers(ruler_marker::kAreaStart), 0) << "no margins in the draft view";
    // The caret mark stands at the caret, at the column's start.
    ASSERT_TRUE(ruler.GetCaretMark());
    EXPECT_NEAR(*ruler.GetCaretMark(), RulerX(0), 1);
    // The vertical ruler shows no indents and no caret mark.
    EXPECT_EQ(Gauge(kPaneVRuler).CountMarkers(ruler_marker::kLowerStart), 0);
    EXPECT_FALSE(Gauge(kPaneVRuler).GetCaretMark());
    EXPECT_EQ(Gauge(kPaneVRuler).HitCode({5, 5}), CVireRulerGauge::kHitDraftVertical);
}

TEST_F(RulerDraftTest, TheVerticalRulerTicksEveryLineAndMarksLinesThatRunOnAndPageEnds) {
    const win::WindowHandle ruler = Gauge(kPaneVRuler).GetHandle();
    static_cast<void>(win::InvalidateRect(ruler, nullptr));
    PumpMessages();
    CParaCursor cursor(EditRoot().GetLayoutState());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    // The first line runs on into the second: the blue bar beside it, a tick under it.
    const int32_t top = RulerY(cursor.GetParaLayoutValue(0, 0));
    const int32_t bottom = RulerY(cursor.GetParaLayoutValue(0, 1));
    ASSERT_GT(bottom, top + 2);
    EXPECT_EQ(PixelAt(ruler, {20, (top + bottom) / 2}), kBlue);
    EXPECT_EQ(PixelAt(ruler, {8, bottom - 1}), win::GetSysColor(win::COLOR_3DSHADOW) & 0xFFFFFF);
    // The left 21 pixels are the face, the rest the text's background.
    EXPECT_EQ(PixelAt(ruler, {5, (top + bottom) / 2}), win::GetSysColor(win::COLOR_3DFACE) & 0xFFFFFF);
    // A short line ends its paragraph: no bar.
    const int32_t shortLine = 5;
    ASSERT_EQ(cursor.SeekPara(shortLine), shortLine);
    const int32_t shortTop = RulerY(cursor.GetParaLayoutValue(shortLine, 0));
    const int32_t shortBottom = RulerY(cursor.GetParaLayoutValue(shortLine, 1));
    if (shortBottom < static_cast<int32_t>(win::GetClientRect(ruler)->bottom)) {
        EXPECT_NE(PixelAt(ruler, {20, (shortTop + shortBottom) / 2}), kBlue);
    }
    // The last line of the first page: a long blue line under it.
    const int32_t last = cursor.LastParaOfPage(0);
    ASSERT_GT(last, 0);
    ASSERT_EQ(cursor.SeekPara(last), last);
    const int32_t lastBottom = cursor.GetParaLayoutValue(last, 1);
    gfx::Point shown;
    ASSERT_NE(Sheet().LogicalToDevicePoint({0, lastBottom}, shown), 0);
    const gfx::Point origin = Sheet().GetOrigin();
    Sheet().ScrollTo(origin.x, origin.y + shown.y - 100, 0);
    PumpMessages();
    static_cast<void>(win::InvalidateRect(ruler, nullptr));
    PumpMessages();
    const int32_t y = RulerY(lastBottom) - 1;
    ASSERT_GE(y, 0);
    ASSERT_LT(y, static_cast<int32_t>(win::GetClientRect(ruler)->bottom));
    EXPECT_EQ(PixelAt(ruler, {30, y}), kBlue);
}

TEST_F(RulerDraftTest, RightOfItsMarksTheVerticalRulerSelectsWholeLines) {
    const win::WindowHandle ruler = Gauge(kPaneVRuler).GetHandle();
    const auto send = [&](uint32_t message, gfx::Point at, uintptr_t keys) {
        static_cast<void>(win::SendMessage(ruler, message, keys, win::PackPointParam(at)));
    };
    CParaCursor cursor(EditRoot().GetLayoutState());
    const auto middleOf = [&](int32_t line) {
        EXPECT_EQ(cursor.SeekPara(line), line);
        return (RulerY(cursor.GetParaLayoutValue(line, 0)) + RulerY(cursor.GetParaLayoutValue(line, 1))) / 2;
    };
    // Over the marks the arrow, right of them the selection bar.
    send(win::WM_MOUSEMOVE, {10, middleOf(2)}, 0);
    EXPECT_NE(win::CursorId(win::GetCursor()), 102U);
    send(win::WM_MOUSEMOVE, {30, middleOf(2)}, 0);
    EXPECT_EQ(win::CursorId(win::GetCursor()), 102U);

    // A press selects the line, a drag takes the selection to another line.
    send(win::WM_LBUTTONDOWN, {30, middleOf(2)}, win::MK_LBUTTON);
    CEditCaret& caret = EditRoot().GetCaret();
    EXPECT_EQ(caret.GetPosition().Line, 2);
    ASSERT_TRUE(caret.HasRange());
    EXPECT_EQ(caret.GetRangeType(), CRangeUnit::kTypeLines);
    EXPECT_EQ(win::GetCapture(), ruler);
    send(win::WM_MOUSEMOVE, {30, middleOf(4)}, win::MK_LBUTTON);
    EXPECT_EQ(caret.GetPosition().Line, 4);
    EXPECT_TRUE(caret.HasRange());
    send(win::WM_LBUTTONUP, {30, middleOf(4)}, 0);
    EXPECT_EQ(win::GetCapture(), 0U);
    EXPECT_FALSE(caret.HasOpenRange());

    // Over the marks a press selects nothing.
    send(win::WM_LBUTTONDOWN, {10, middleOf(6)}, win::MK_LBUTTON);
    EXPECT_EQ(win::GetCapture(), 0U);
    send(win::WM_LBUTTONUP, {10, middleOf(6)}, 0);
}

TEST_F(RulerDraftTest, AChangedBandOfTheTextRepaintsThatBandOfTheLineColumn) {
    CVireRulerGauge& ruler = Gauge(kPaneVRuler);
    static_cast<void>(win::InvalidateRect(ruler.GetHandle(), nullptr));
    PumpMessages();
    ASSERT_FALSE(win::GetUpdateRect(ruler.GetHandle()));
    CParaCursor cursor(EditRoot().GetLayoutState());
    ASSERT_EQ(cursor.SeekPara(3), 3);
    const int32_t top = cursor.GetParaLayoutValue(3, 0);
    const int32_t bottom = cursor.GetParaLayoutValue(3, 1);
    const gfx::Rect changed{0, top, 1000, bottom};
    const DrawHint hint{CADSheetBase::kKindMainText, 0};
    ruler.InvalidateLogical(&changed, &hint, false);
    const std::optional<gfx::Rect> update = win::GetUpdateRect(ruler.GetHandle());
    ASSERT_TRUE(update);
    const gfx::Rect client = *win::GetClientRect(ruler.GetHandle());
    EXPECT_EQ(update->left, 0);
    EXPECT_EQ(update->right, client.right);
    EXPECT_LE(update->top, RulerY(top));
    EXPECT_GE(update->bottom, RulerY(bottom));
    EXPECT_LT(update->Height(), RulerY(bottom) - RulerY(top) + 8) << "the band alone";
    // Without a rectangle the whole column; the horizontal ruler, which shows no lines, not at all.
    PumpMessages();
    ruler.InvalidateLogical(nullptr, nullptr, false);
    EXPECT_EQ(win::GetUpdateRect(ruler.GetHandle()), client);
    PumpMessages();
    Gauge(kPaneHRuler).InvalidateLogical(&changed, &hint, false);
    EXPECT_FALSE(win::GetUpdateRect(Gauge(kPaneHRuler).GetHandle()));
}

TEST_F(RulerDraftTest, ACommentLineShowsItsMarkOnlyWhileCommentLinesAreShown) {
    const int32_t line = 5;  // a short line, a paragraph of its own
    {
        CParaCursor cursor(EditRoot().GetLayoutState());
        ASSERT_EQ(cursor.SeekPara(line), line);
        const char16_t on = 1;
        ASSERT_EQ(cursor.SetParaAttrValue(para_key::kCommentLine, 1, &on, true), 1);
    }
    ASSERT_EQ(Layout().ResetLayout(0), 1);
    ASSERT_EQ(Layout().LayoutAll(), 1);
    const win::WindowHandle ruler = Gauge(kPaneVRuler).GetHandle();
    const gfx::Colour character = FirstTile().GetViewPacket()->GetViewSettings()->GetCharColor(kTargetCurrent) & 0xFFFFFF;
    const gfx::Colour shadow = win::GetSysColor(win::COLOR_3DSHADOW) & 0xFFFFFF;
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
        settings.Current().markFlags = shown ? settings.Current().markFlags | kMarkCommentLine
                                             : settings.Current().markFlags & ~kMarkCommentLine;
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
        static_cast<void>(win::InvalidateRect(ruler, nullptr));
        PumpMessages();
        CParaCursor cursor(EditRoot().GetLayoutState());
        ASSERT_EQ(cursor.SeekPara(line), line);
        const int32_t top = RulerY(cursor.GetParaLayoutValue(line, 0));
        const int32_t bottom = RulerY(cursor.GetParaLayoutValue(line, 1));
        ASSERT_GT(bottom, top + 4);
        int32_t glyph = 0;
        for (int32_t x = 11; x < 18; ++x) {
            for (int32_t y = top; y < bottom; ++y) glyph += PixelAt(ruler, {x, y}) == character ? 1 : 0;
        }
        EXPECT_EQ(glyph > 8, shown);
        // Hidden, the line shows nothing at all, not even its tick.
        EXPECT_EQ(PixelAt(ruler, {8, bottom - 1}) == shadow, shown);
    }
}

}  // namespace
}  // namespace vlk
