// The footnote separator of the draft view: dragging it gives the footnote pane the height
// below the place it is let go, keeps the main text at least 70 pixels high, and switches the
// pane off when let go at the footnote sheet's bottom; an undo step brings the pane back. While
// it is dragged an inverted line follows the mouse and leaves nothing behind.
#include <gtest/gtest.h>

#include <optional>

#include "control/core/shell/undo_journal.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/draft_separator.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/input_state.h"
#include "platform/win/window_dc.h"
#include "platform/win/window_object.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;
namespace win = plat::win;

// Plays mouse messages to the separator window and compares the stored draft settings, the child
// windows and the tile's pixels with what the drag should leave. Points are given in tile
// coordinates and turned into the separator's own just before sending. The fixture shows the
// footnote pane at the height below, which is also the value that undoing or abandoning a drag has
// to bring back. A press must come before the moves and the release, and the pane must be on,
// since its separator is looked up for each message.
constexpr int32_t kFootnoteHeight = 120;

class DraftSeparatorTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
        settings.Draft().draftFlags |= kDraftFootnotePane;
        settings.Draft().footnotePaneHeight = kFootnoteHeight;
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
        SetScreenType(Manager(), kScreenDraft);
        PumpMessages();
        ASSERT_NE(Separator(), nullptr);
        ASSERT_TRUE(RectInTile(kPaneDraftFootnote));
    }
    // Looked up on each call, because the window goes when the pane is switched off and may be
    // another one after an undo. The result is null if no separator is there.
    CAFnSeparater* Separator() {
        return dynamic_cast<CAFnSeparater*>(
            win::WindowObject::FromHandle(win::GetDlgItem(FirstTile().GetHandle(), kPaneFootnoteSeparator)));
    }
    // Gives nothing when the child does not exist, which SetUp uses to check that the footnote
    // pane is there. Both corners pass through screen coordinates, so the result can be compared
    // with other rectangles of the tile.
    std::optional<gfx::Rect> RectInTile(int32_t id) {
        const win::WindowHandle child = win::GetDlgItem(FirstTile().GetHandle(), id);
        const auto screen = child != 0 ? win::GetWindowRect(child) : std::nullopt;
        if (!screen) return std::nullopt;
        const auto topLeft = win::ScreenToClient(FirstTile().GetHandle(), {screen->left, screen->top});
        const auto bottomRight = win::ScreenToClient(FirstTile().GetHandle(), {screen->right, screen->bottom});
        return gfx::Rect{topLeft->x, topLeft->y, bottomRight->x, bottomRight->y};
    }
    // Read through the tile's current packet on each call, so a check after a drag or an undo sees
    // the settings in force then.
    const CDraftSettings& Draft() { return FirstTile().GetViewPacket()->GetViewSettings()->Draft(); }
    // A message to the separator at a point of the tile.
    void Send(uint32_t message, uintptr_t keys, gfx::Point atTile) {
        const gfx::Rect bar = *RectInTile(kPaneFootnoteSeparator);
        win::SendMessage(Separator()->GetHandle(), message, keys,
                         win::PackPointParam({atTile.x - bar.left, atTile.y - bar.top}));
    }
    // Presses the separator, moves it to y and lets it go there.
    void Drag(int32_t y) {
        const gfx::Rect bar = *RectInTile(kPaneFootnoteSeparator);
        Send(win::WM_LBUTTONDOWN, win::MK_LBUTTON, {bar.left + 10, bar.top + 1});
        Send(win::WM_MOUSEMOVE, win::MK_LBUTTON, {bar.left + 10, y});
        // The key state is 0 because the left button is already up when this message arrives.
        Send(win::WM_LBUTTONUP, 0, {bar.left + 10, y});
    }
    // Reads the tile's surface after a flush, so a drag line drawn over the child windows is seen
    // as well.
    gfx::Colour TilePixel(gfx::Point at) {
        auto dc = win::WindowDC::Get(FirstTile().GetHandle());
        const gfx::SurfaceView view = dc->GetSurface();
        view.surface->Flush();
        return view.surface->ColourAt({view.offset.x + at.x, view.offset.y + at.y}) & 0xFFFFFF;
    }
};

TEST_F(DraftSeparatorTest, TheFootnotePaneTakesTheHeightBelowWhereTheSeparatorIsLetGo) {
    // The main sheet's top and the footnote sheet's bottom are measured once, since the separator
    // only divides the space between them; every expected height below is derived from these two.
    const gfx::Rect main = *RectInTile(kPaneDraftMain);
    const int32_t bottom = RectInTile(kPaneDraftFootnote)->bottom;
    struct Case {
        const char* what;
        int32_t dropY;
        bool paneShown;
        int32_t height;
    };
    // The height is the bottom less the drop point, held between two limits. Seven pixels are
    // still a pane, six switch it off and store 0. Upwards the drop point is held at 70 below the
    // main top: with a top of 0 and a bottom of 400, letting go at 69 or at -30 both give 330.
    const Case cases[] = {
        {"in the middle", bottom - 150, true, 150},
        {"7 pixels above the bottom", bottom - 7, true, 7},
        {"6 pixels above the bottom", bottom - 6, false, 0},
        {"below the bottom", bottom + 20, false, 0},
        {"70 pixels below the main top", main.top + 70, true, bottom - (main.top + 70)},
        {"within 64 + 6 of the main top", main.top + 69, true, bottom - (main.top + 70)},
        {"above the main sheet", main.top - 30, true, bottom - (main.top + 70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drag(c.dropY);
        EXPECT_EQ((Draft().draftFlags & kDraftFootnotePane) != 0, c.paneShown);
        EXPECT_EQ(Draft().footnotePaneHeight, c.height);
        const win::WindowHandle bar = win::GetDlgItem(FirstTile().GetHandle(), kPaneFootnoteSeparator);
        // A separator that is gone and one that is merely hidden both count as not shown.
        EXPECT_EQ(bar != 0 && win::IsWindowVisible(bar), c.paneShown);
        EXPECT_EQ(win::GetCapture(), 0u);
        // A switched-off pane has no separator to drag, so one undo step brings it back for the
        // next case.
        if (!c.paneShown) ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
        ASSERT_NE(Separator(), nullptr);
    }
}

TEST_F(DraftSeparatorTest, UndoAndRedoTakeTheFootnotePaneBackAndForth) {
    const int32_t bottom = RectInTile(kPaneDraftFootnote)->bottom;
    CUndoJournal& journal = *Control().GetUndoJournal();
    Drag(bottom - 200);
    ASSERT_EQ(Draft().footnotePaneHeight, 200);
    // Letting go at the very bottom leaves no height, so this second drag switches the pane off.
    // The heights so far are 120, 200 and 0, and each drag has to be one undo step for the walk
    // back and forth below to match.
    Drag(bottom);
    ASSERT_EQ(win::GetDlgItem(FirstTile().GetHandle(), kPaneDraftFootnote), 0u);

    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_NE(Draft().draftFlags & kDraftFootnotePane, 0u);
    EXPECT_EQ(Draft().footnotePaneHeight, 200);
    EXPECT_NE(win::GetDlgItem(FirstTile().GetHandle(), kPaneDraftFootnote), 0u);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Draft().footnotePaneHeight, kFootnoteHeight);
    // The window itself is measured too, so an undo that restored the setting without a new layout
    // would fail.
    EXPECT_EQ(RectInTile(kPaneDraftFootnote)->Height(), kFootnoteHeight);

    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(Draft().footnotePaneHeight, 200);
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(Draft().draftFlags & kDraftFootnotePane, 0u);
    EXPECT_EQ(Draft().footnotePaneHeight, 0);
}

TEST_F(DraftSeparatorTest, TheDragLineFollowsTheMouseAndLeavesNothingBehind) {
    const gfx::Rect bar = *RectInTile(kPaneFootnoteSeparator);
    const gfx::Point moved{bar.left + 40, bar.top - 60};
    const gfx::Colour before = TilePixel(moved);
    Send(win::WM_LBUTTONDOWN, win::MK_LBUTTON, {bar.left + 10, bar.top + 1});
    EXPECT_TRUE(Separator()->IsDragging());
    Send(win::WM_MOUSEMOVE, win::MK_LBUTTON, moved);
    // Inverting flips all 24 colour bits, so white 0xFFFFFF turns to 0, and inverting the same
    // place again restores it.
    EXPECT_EQ(TilePixel(moved), before ^ 0xFFFFFF);
    // Without the left button the line stays.
    Send(win::WM_MOUSEMOVE, 0, {moved.x, moved.y - 20});
    EXPECT_EQ(TilePixel(moved), before ^ 0xFFFFFF);
    // The release is at the bar, 60 pixels below the sampled point, so the old colour coming back
    // there shows that the line was wiped where it last stood.
    Send(win::WM_LBUTTONUP, 0, {moved.x, bar.top});
    EXPECT_FALSE(Separator()->IsDragging());
    EXPECT_EQ(TilePixel(moved), before);
}

TEST_F(DraftSeparatorTest, ACancelOrTheMouseTakenElsewhereEndsTheDragWithNothingChanged) {
    enum class End { kCancelMode, kCaptureTaken };
    for (const End end : {End::kCancelMode, End::kCaptureTaken}) {
        SCOPED_TRACE(static_cast<int>(end));
        const gfx::Rect bar = *RectInTile(kPaneFootnoteSeparator);
        const gfx::Point moved{bar.left + 40, bar.top - 60};
        const gfx::Colour before = TilePixel(moved);
        Send(win::WM_LBUTTONDOWN, win::MK_LBUTTON, {bar.left + 10, bar.top + 1});
        Send(win::WM_MOUSEMOVE, win::MK_LBUTTON, moved);
        ASSERT_EQ(win::GetCapture(), Separator()->GetHandle());
        if (end == End::kCancelMode) {
            win::SendMessage(Separator()->GetHandle(), win::WM_CANCELMODE, 0, 0);
        } else {
            // Giving the capture to another window makes the system tell the separator that it has
            // lost it, and that alone has to end the drag.
            static_cast<void>(win::SetCapture(FirstTile().GetHandle()));
        }
        EXPECT_FALSE(Separator()->IsDragging());
        EXPECT_NE(win::GetCapture(), Separator()->GetHandle());
        EXPECT_EQ(TilePixel(moved), before);
        // In the second case the tile still holds the capture, which would otherwise last into
        // whatever runs next.
        static_cast<void>(win::ReleaseCapture());
        // A release after the drag has ended must do nothing; if the drag were still on, letting
        // go 60 pixels above the bar would change the stored height from 120.
        Send(win::WM_LBUTTONUP, 0, moved);
        EXPECT_EQ(Draft().footnotePaneHeight, kFootnoteHeight);
    }
}

}  // namespace
}  // namespace vlk
