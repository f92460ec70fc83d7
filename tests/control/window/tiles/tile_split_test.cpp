// Splitting tiles, moving and collapsing the resize bars between them, deleting tiles, the
// scroll links, the undo records of all of these, the split boxes' drags and split mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/undo_journal.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/line_tracker.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/split_operation.h"
#include "control/window/tiles/split_trackers.h"
#include "control/window/tiles/tile_child.h"
#include "control/window/tiles/tile_resize_bar.h"
#include "control/window/tiles/tile_split_box.h"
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

// Drives the pane manager of a 500 by 400 control by direct calls, by mouse messages to bars and
// split boxes, and by split mode's commands, and compares the rectangles of tiles and bars
// afterwards. A split puts a new tile before the line and a bar 4 pixels wide across it, while the
// old tile keeps the far side. Layout changes go into the control's undo journal, which several
// tests use both as the thing tested and as the way back to a single tile. Messages are pumped
// between steps, since a shown window still waiting for a paint keeps a drag from starting.
constexpr uint32_t kSplitRefusedMessage = 0x1010C1C;

// Stands in for the user: keeps the message code and button set of each question in the order
// asked and answers -1, so a test can tell a refusal that asks from a cancel that stays silent.
class Inquiries : public IControlEventSink {
public:
    int32_t InquireInstruction(uint32_t messageCode, int32_t buttonSet, uintptr_t) override {
        asked.push_back({messageCode, buttonSet});
        return -1;
    }
    std::vector<std::pair<uint32_t, int32_t>> asked;
};

class TileSplitTest : public testing::PaneFixture {
protected:
    // The size leaves little room on purpose of the limits tested: with 240 needed on either side
    // a vertical line fits from 240 to 260, and with 140 a horizontal one from 140 to 260.
    gfx::Size WindowSize() const override { return {500, 400}; }
    void SetUp() override {
        PaneFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before the control is used.
        if (HasFatalFailure()) return;
        Control().SetEventSink(&inquiries_);
        PumpMessages();
    }
    void TearDown() override {
        // The sink is a member of this fixture, so the control lets go of it before the base class
        // takes things down.
        Control().SetEventSink(nullptr);
        PaneFixture::TearDown();
    }

    // A window that is gone gives an empty rectangle instead of failing here, so the comparison in
    // the test reports it.
    static gfx::Rect RectOf(win::WindowHandle window) { return win::GetWindowRect(window).value_or(gfx::Rect{}); }
    static gfx::Rect RectOf(const CTileChild* tile) { return RectOf(tile->GetHandle()); }
    // The tiles' rectangles from the top-left, row by row.
    std::vector<gfx::Rect> TileRects() {
        // Sorted by top, then left, so the expected lists do not depend on the order in which the
        // manager keeps its tiles.
        std::vector<gfx::Rect> rects;
        for (const CTileChild* tile : Manager().GetTiles()) rects.push_back(RectOf(tile));
        std::sort(rects.begin(), rects.end(), [](const gfx::Rect& a, const gfx::Rect& b) {
            return std::pair{a.top, a.left} < std::pair{b.top, b.left};
        });
        return rects;
    }
    // The tile whose rectangle starts at the point.
    CTileChild* TileAt(gfx::Point topLeft) {
        // Both coordinates must match exactly; a point inside a tile but off its corner finds
        // nothing, and the callers check for null.
        for (CTileChild* tile : Manager().GetTiles()) {
            if (RectOf(tile).left == topLeft.x && RectOf(tile).top == topLeft.y) return tile;
        }
        return nullptr;
    }
    // What the split-mode commands 33039 and 33040 do on the control: the operation acts and
    // goes.
    void EndSplitMode(uint32_t command) {
        CSplitOperation* operation = CSplitOperation::Of(Control());
        ASSERT_NE(operation, nullptr);
        EXPECT_EQ(operation->RunKeyCommand(command, 0), 1);
        // Clearing the point mode object is what ends the mode: the function mode is 1 again
        // afterwards. The operation pointer a test holds must not be used after this.
        Control().SetPointModeObject(nullptr);
    }
    // Leaves out hidden bars, which stay in the manager's list after a merge. An empty result here
    // therefore does not mean that GetResizeBars is empty.
    std::vector<gfx::Rect> BarRects() {
        std::vector<gfx::Rect> rects;
        for (const CTileResizeBar* bar : Manager().GetResizeBars()) {
            if (!bar->IsHidden()) rects.push_back(bar->GetRect());
        }
        return rects;
    }
    CUndoJournal& Journal() { return *Control().GetUndoJournal(); }

    // Turns the split boxes of a tile on, by default of the first tile.
    void ShowSplitBoxes() { ShowSplitBoxes(FirstTile()); }
    void ShowSplitBoxes(CTileChild& tile) {
        CViewSettings settings = *tile.GetViewPacket()->GetViewSettings();
        // Added with OR to a copy of the tile's present settings, so the rulers and scroll bars it
        // already shows stay on.
        settings.Current().markFlags |= kMarkSplitBoxes;
        ASSERT_EQ(SetTileViewSettings(&tile, settings), 1);
        PumpMessages();
    }
    // The box is a child of the ruler, not of the tile, so two lookups are needed. The result is
    // null when the box is not there, which the maximized tile's test expects.
    CTileSplitBox* SplitBox(CTileChild& tile, int32_t rulerId) {
        const win::WindowHandle ruler = win::GetDlgItem(tile.GetHandle(), rulerId);
        return dynamic_cast<CTileSplitBox*>(
            win::WindowObject::FromHandle(win::GetDlgItem(ruler, CTileSplitBox::kBoxId)));
    }
    // A mouse message to a window at a point of the control's client area, the pointer there.
    void MouseAt(win::WindowHandle window, uint32_t message, uintptr_t keys, gfx::Point inControl) {
        // Goes through screen coordinates because the message needs the point relative to its own
        // window. For a bar at x 248, control point 250 is sent as 2.
        const gfx::Point screen = *win::ClientToScreen(Window(), inControl);
        win::SetCursorPos(screen);
        win::SendMessage(window, message, keys, win::PackPointParam(*win::ScreenToClient(window, screen)));
    }
    // Presses a window at `from`, drags to `to` and lets go there (control client points).
    void Drag(win::WindowHandle window, gfx::Point from, gfx::Point to) {
        MouseAt(window, win::WM_LBUTTONDOWN, win::MK_LBUTTON, from);
        MouseAt(window, win::WM_MOUSEMOVE, win::MK_LBUTTON, to);
        // The key state is 0 here because the left button is already up when Windows reports its
        // release.
        MouseAt(window, win::WM_LBUTTONUP, 0, to);
        PumpMessages();
    }

    Inquiries inquiries_;
};

TEST_F(TileSplitTest, ASplitLeavesBothSidesAtLeastTheLeastSize) {
    struct Case {
        const char* what;
        bool vertical;
        int32_t at;
        bool splits;
    };
    // Each pair sits on both sides of a limit. 260 is 500 - 240 and also 400 - 140, so 261 fails
    // in both directions.
    const Case cases[] = {
        {"the middle of 500", true, 250, true},     {"240 from the left", true, 240, true},
        {"239 from the left", true, 239, false},    {"240 from the right", true, 260, true},
        {"239 from the right", true, 261, false},   {"140 from the top", false, 140, true},
        {"139 from the top", false, 139, false},    {"139 from the bottom", false, 261, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both calls take the tile, then x, then y; the coordinate the split does not use is
        // passed as 0.
        CTileChild* made = c.vertical ? Manager().SplitTileAtX(&FirstTile(), c.at, 0)
                                      : Manager().SplitTileAtY(&FirstTile(), 0, c.at);
        EXPECT_EQ(made != nullptr, c.splits);
        if (made == nullptr) {
            // A refused split must leave no half-done work: the tile keeps its full size and no
            // bar shows.
            EXPECT_EQ(TileRects(), (std::vector<gfx::Rect>{{0, 0, 500, 400}}));
            EXPECT_TRUE(BarRects().empty());
            continue;
        }
        // The new tile lies before the line, the bar 4 pixels across it, the old tile after.
        const gfx::Rect before = c.vertical ? gfx::Rect{0, 0, c.at - 2, 400} : gfx::Rect{0, 0, 500, c.at - 2};
        // The least size is measured to the line, not to the tile's edge. At 240 the bar covers
        // 238 to 242, so the new tile is 238 wide.
        const gfx::Rect bar = c.vertical ? gfx::Rect{c.at - 2, 0, c.at + 2, 400} : gfx::Rect{0, c.at - 2, 500, c.at + 2};
        const gfx::Rect after = c.vertical ? gfx::Rect{c.at + 2, 0, 500, 400} : gfx::Rect{0, c.at + 2, 500, 400};
        EXPECT_EQ(RectOf(made), before);
        EXPECT_EQ(BarRects(), (std::vector<gfx::Rect>{bar}));
        EXPECT_EQ(Manager().GetTileCount(), 2);
        // Also brings the single tile back for the next case, which counts from the full 500 by
        // 400.
        ASSERT_EQ(Journal().Undo(), 1);
        EXPECT_EQ(TileRects(), (std::vector<gfx::Rect>{{0, 0, 500, 400}})) << "the undo takes the split back";
        EXPECT_TRUE(Manager().GetResizeBars().empty());
        (void)after;
    }
}

TEST_F(TileSplitTest, UndoAndRedoOfASplitAndAnUndoAtAnotherSizeDoesNothing) {
    CTileChild* old = &FirstTile();
    ASSERT_NE(Manager().SplitTileAtX(old, 250, 0), nullptr);
    const std::vector<gfx::Rect> split = TileRects();
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(TileRects(), (std::vector<gfx::Rect>{{0, 0, 500, 400}}));
    EXPECT_EQ(Manager().GetFirstTile(), old) << "the tile that stayed is the one split";
    ASSERT_EQ(Journal().Redo(), 1);
    EXPECT_EQ(TileRects(), split);
    // The line at 250 with 2 pixels on either side.
    EXPECT_EQ(BarRects(), (std::vector<gfx::Rect>{{248, 0, 252, 400}}));

    // At another control size the recorded layout is not put back, and nothing is left to redo.
    Resize(600, 400);
    const std::vector<gfx::Rect> resized = TileRects();
    // The undo still answers 1 although it leaves the layout alone, so the answer does not tell
    // whether tiles moved; the rectangles do.
    EXPECT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(TileRects(), resized);
    EXPECT_EQ(Manager().GetTileCount(), 2);
    // The answer is dropped on purpose, as what counts is that the tiles stay where they are.
    static_cast<void>(Journal().Redo());
    EXPECT_EQ(TileRects(), resized) << "nothing was recorded to redo";
}

TEST_F(TileSplitTest, TheNewTileShowsTheTextTheOldOneShowedAtItsTopLeft) {
    // Gives the sheet enough text to be scrolled.
    SetSampleParagraphs(40);
    CTileSheet* sheet = FirstTile().GetActiveSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->ScrollTo(0, 3000, 0);
    PumpMessages();
    // Read back after the scroll has settled, so that the later comparisons rest on where the
    // sheet really is and not on the 3000 asked for.
    const gfx::Point origin = sheet->GetOrigin();
    CTileChild* made = Manager().SplitTileAtY(&FirstTile(), 0, 200);
    ASSERT_NE(made, nullptr);
    // The new tile took over the old one's top left corner, so it has to show the text from the
    // same origin.
    EXPECT_EQ(made->GetActiveSheet()->GetOrigin(), origin);
    // The old tile now starts 202 pixels lower: its text scrolled by as much stays put.
    EXPECT_EQ(sheet->GetOrigin(), (gfx::Point{origin.x, origin.y + 202}));
}

TEST_F(TileSplitTest, DeletingATileLetsTheNeighbourAcrossTheBarTakeItsPlace) {
    // Deleting works by moving a neighbouring bar over the tile, and without a bar it answers 0.
    EXPECT_EQ(Manager().DeleteTile(&FirstTile()), 0) << "the only tile has no bar beside it";
    EXPECT_EQ(Manager().GetTileCount(), 1);
    CTileChild* right = &FirstTile();
    // The new tile is the left one. The old tile stays active on the right, so the delete below
    // also has to pass the activity on.
    CTileChild* left = Manager().SplitTileAtX(right, 250, 0);
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(Manager().GetActiveTile(), right);
    EXPECT_EQ(Manager().DeleteTile(right), 1);
    EXPECT_EQ(Manager().GetTiles(), (std::vector<CTileChild*>{left}));
    EXPECT_EQ(RectOf(left), (gfx::Rect{0, 0, 500, 400}));
    EXPECT_EQ(Manager().GetActiveTile(), left);
    EXPECT_TRUE(BarRects().empty()) << "the bar collapsed at the edge and hid";
    // From here on the tiles are compared by rectangle, since the pointer to the deleted tile is
    // no longer good.
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(TileRects(), (std::vector<gfx::Rect>{{0, 0, 248, 400}, {252, 0, 500, 400}}));
    EXPECT_EQ(BarRects(), (std::vector<gfx::Rect>{{248, 0, 252, 400}}));
}

TEST_F(TileSplitTest, ABarMovesWithinTheLeastSizesSnapsAndMerges) {
    // Three rows: 0-148, bar 148-152, 152-298, bar 298-302, 302-400.
    CTileChild* bottom = &FirstTile();
    // One split at 150 gives one bar, with the new tile at 0 to 148 and the old one at 152 to 400.
    ASSERT_NE(Manager().SplitTileAtY(bottom, 0, 150), nullptr);
    ASSERT_EQ(RectOf(bottom), (gfx::Rect{0, 152, 500, 400}));
    Manager().RebuildTileList();
    std::vector<CTileResizeBar*> bars = Manager().GetResizeBars();
    ASSERT_EQ(bars.size(), 1u);
    CTileResizeBar* first = bars[0];
    // At 300 the lower tile would run from 302 to 400. The move is refused with 0 and nothing
    // shifts.
    EXPECT_EQ(first->MoveTo(250, 300), 0) << "the tile below would be 98 high";
    EXPECT_EQ(TileRects(), (std::vector<gfx::Rect>{{0, 0, 500, 148}, {0, 152, 500, 400}}));
    EXPECT_EQ(Manager().MoveBar(first, 250, 200), 1);
    // At 200 both tiles are 198 high, which is enough.
    EXPECT_EQ(TileRects(), (std::vector<gfx::Rect>{{0, 0, 500, 198}, {0, 202, 500, 400}}));
    // Let go within 32 pixels of the bottom: the tiles below go and the bar hides.
    EXPECT_EQ(Manager().MoveBar(first, 250, 380), 1);
    EXPECT_EQ(TileRects(), (std::vector<gfx::Rect>{{0, 0, 500, 400}}));
    // The bar is hidden but not destroyed, so its pointer can still be used here.
    EXPECT_TRUE(first->IsHidden());
    // The next split destroys the hidden bar.
    ASSERT_NE(Manager().SplitTileAtX(&FirstTile(), 250, 0), nullptr);
    // Fetched again because the split has destroyed the bar that first pointed to.
    bars = Manager().GetResizeBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->GetOrientation(), CTileResizeBar::kVerticalBar);
}

TEST_F(TileSplitTest, ADoubleClickOnABarSweepsTheTilesBeyondIt) {
    CTileChild* bottom = &FirstTile();
    ASSERT_NE(Manager().SplitTileAtY(bottom, 0, 200), nullptr);
    CTileResizeBar* bar = Manager().GetResizeBars().front();
    // The bar lies 200 from either edge, far outside the 32 pixels a drag needs for a merge; the
    // double click does not depend on the distance.
    win::SendMessage(bar->GetHandle(), win::WM_LBUTTONDBLCLK, win::MK_LBUTTON, 0);
    EXPECT_EQ(TileRects(), (std::vector<gfx::Rect>{{0, 0, 500, 400}}));
    EXPECT_EQ(Manager().GetTileCount(), 1);
}

TEST_F(TileSplitTest, DraggingABarMovesItAndAClickWithoutMovingChangesNothing) {
    ASSERT_NE(Manager().SplitTileAtX(&FirstTile(), 250, 0), nullptr);
    CTileResizeBar* bar = Manager().GetResizeBars().front();
    PumpMessages();
    // Pressing alone starts the drag mode and makes the bar the tracked one, before the pointer
    // has moved.
    MouseAt(bar->GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, {250, 100});
    EXPECT_EQ(Control().GetFunctionMode(), CTileSplitWnd::kDragMode);
    EXPECT_EQ(Manager().GetTrackingSplit(), bar);
    MouseAt(bar->GetHandle(), win::WM_LBUTTONUP, 0, {250, 100});
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(BarRects(), (std::vector<gfx::Rect>{{248, 0, 252, 400}}));
    // Taken after the click without a move, as the base for showing that the refused drag adds no
    // step and the good one adds exactly one.
    const int32_t steps = Journal().GetChangedStepCount();

    // Past 260 the right tile would be narrower than 240: the bar stays.
    Drag(bar->GetHandle(), {250, 100}, {300, 100});
    EXPECT_EQ(BarRects(), (std::vector<gfx::Rect>{{248, 0, 252, 400}}));
    EXPECT_EQ(Journal().GetChangedStepCount(), steps);
    // 500 - 255 = 245 leaves enough on the right, so this move goes through.
    Drag(bar->GetHandle(), {250, 100}, {255, 100});
    EXPECT_EQ(BarRects(), (std::vector<gfx::Rect>{{253, 0, 257, 400}}));
    EXPECT_EQ(TileRects(), (std::vector<gfx::Rect>{{0, 0, 253, 400}, {257, 0, 500, 400}}));
    EXPECT_EQ(Journal().GetChangedStepCount(), steps + 1);
    // The drag must give back the mouse capture and the tracked bar, or later mouse input would
    // still go to it.
    EXPECT_EQ(win::GetCapture(), 0u);
    EXPECT_EQ(Manager().GetTrackingSplit(), nullptr);
}

TEST_F(TileSplitTest, ASplitBoxDragSnapsCancelsOrIsRefused) {
    ShowSplitBoxes();
    struct Case {
        const char* what;
        int32_t releaseX;
        std::optional<int32_t> splitAt;  // none: nothing splits
        bool refused;
    };
    // The bottom ruler's box drags a vertical line over the 500-pixel tile; the right ruler is
    // the inner edge at its right.
    const int32_t inner = 500 - win::GetSystemMetrics(win::SM_CXVSCROLL);
    // Away from the edges the line snaps to the nearest allowed place: 100 becomes 240, and 400
    // becomes 500 - 240 = 260. Within 32 pixels of an edge the drag is dropped silently, and
    // further outside it is refused with a question.
    const Case cases[] = {
        {"in the middle", 250, 250, false},
        {"100 from the left", 100, 240, false},
        {"within 32 of the left edge", 20, std::nullopt, false},
        {"left of the tile", -40, std::nullopt, true},
        {"near the right edge", 400, 260, false},
        {"near the split box", inner + 10, std::nullopt, false},
        {"beyond the split box", inner + 40, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Looked up anew for each case instead of being kept across a split and its undo.
        CTileSplitBox* box = SplitBox(FirstTile(), kPaneBottomRuler);
        ASSERT_NE(box, nullptr);
        // A point 2 pixels inside the box, turned into control coordinates because Drag expects
        // those.
        const gfx::Point boxAt = *win::ScreenToClient(Window(), *win::ClientToScreen(box->GetHandle(), {2, 2}));
        // Emptied so that a refusal in one case is not counted in the next.
        inquiries_.asked.clear();
        Drag(box->GetHandle(), boxAt, {c.releaseX, 200});
        EXPECT_EQ(Control().GetFunctionMode(), 1);
        EXPECT_EQ(win::GetCapture(), 0u);
        using Asked = std::vector<std::pair<uint32_t, int32_t>>;
        const Asked expected = c.refused ? Asked{{kSplitRefusedMessage, 1}} : Asked{};
        EXPECT_EQ(inquiries_.asked, expected);
        // A cancel and a refusal both leave one tile; the questions compared above tell them
        // apart.
        if (!c.splitAt) {
            EXPECT_EQ(Manager().GetTileCount(), 1);
            continue;
        }
        EXPECT_EQ(BarRects(), (std::vector<gfx::Rect>{{*c.splitAt - 2, 0, *c.splitAt + 2, 400}}));
        ASSERT_EQ(Journal().Undo(), 1);
        ASSERT_EQ(Manager().GetTileCount(), 1);
        // The undo leaves windows to be painted, and a shown window waiting for a paint would keep
        // the next case's drag from starting.
        PumpMessages();
    }
}

TEST_F(TileSplitTest, ADragWaitsForPaintingButNotForHiddenWindows) {
    ShowSplitBoxes();
    CTileChild* right = &FirstTile();
    CTileChild* left = Manager().SplitTileAtX(right, 250, 0);
    ASSERT_NE(left, nullptr);
    // The active tile is the right one, as a split leaves the old tile active. The left one is
    // hidden by this.
    ASSERT_EQ(Manager().MaximizeActiveTile(), 1);
    // The maximized tile puts its split boxes away; turned on again, they drag.
    EXPECT_EQ(SplitBox(*right, kPaneBottomRuler), nullptr);
    ShowSplitBoxes(*right);
    CTileSplitBox* box = SplitBox(*right, kPaneBottomRuler);
    ASSERT_NE(box, nullptr);
    const gfx::Point boxAt = *win::ScreenToClient(Window(), *win::ClientToScreen(box->GetHandle(), {2, 2}));
    // The hidden tile will not paint before it shows again: the drag starts all the same.
    ASSERT_TRUE(win::InvalidateRect(left->GetHandle(), nullptr));
    MouseAt(box->GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, boxAt);
    EXPECT_EQ(Control().GetFunctionMode(), CTileSplitWnd::kDragMode);
    // Letting go where the press was ends the first drag without a split, so the second press
    // starts from the normal mode.
    MouseAt(box->GetHandle(), win::WM_LBUTTONUP, 0, boxAt);
    // A shown window waiting for a paint holds the drag back.
    ASSERT_TRUE(win::InvalidateRect(right->GetHandle(), nullptr));
    MouseAt(box->GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, boxAt);
    // The press is ignored altogether: the mode stays 1 and the mouse is not captured, so no
    // release has to follow.
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(win::GetCapture(), 0u);
}

TEST_F(TileSplitTest, DoubleClickingASplitBoxSplitsThroughTheCentre) {
    ShowSplitBoxes();
    CTileSplitBox* box = SplitBox(FirstTile(), kPaneRightRuler);
    ASSERT_NE(box, nullptr);
    win::SendMessage(box->GetHandle(), win::WM_LBUTTONDBLCLK, win::MK_LBUTTON, 0);
    // The right ruler's box makes a horizontal bar, here through 400 / 2 = 200.
    EXPECT_EQ(BarRects(), (std::vector<gfx::Rect>{{0, 198, 500, 202}}));
    // The new upper tile (198 high) cannot be split into two of 140: refused.
    CTileChild* upper = TileAt({0, 0});
    ASSERT_NE(upper, nullptr);
    // The split boxes were turned on for the old tile before the split, and the new tile shows
    // them too.
    CTileSplitBox* upperBox = SplitBox(*upper, kPaneRightRuler);
    ASSERT_NE(upperBox, nullptr);
    // The centre would be 99 from either edge, below the 140 needed.
    win::SendMessage(upperBox->GetHandle(), win::WM_LBUTTONDBLCLK, win::MK_LBUTTON, 0);
    EXPECT_EQ(Manager().GetTileCount(), 2);
    // A single entry also shows that the first double click asked nothing.
    EXPECT_EQ(inquiries_.asked, (std::vector<std::pair<uint32_t, int32_t>>{{kSplitRefusedMessage, 1}}));
}

TEST_F(TileSplitTest, LinksAreRecordedOnceAndTheirUndoReleasesOrRejoins) {
    CTileChild* right = &FirstTile();
    CTileChild* left = Manager().SplitTileAtX(right, 250, 0);
    ASSERT_NE(left, nullptr);
    const int32_t steps = Journal().GetChangedStepCount();
    // Closes the step of the split, so that the undo below takes back the link and leaves both
    // tiles in place.
    Journal().StoreUndoStep();
    EXPECT_EQ(Manager().LinkTiles1(left, right), 1);
    // LinkTiles1 works on the first chain and LinkTiles2 on the second; a tile may be linked in
    // one and free in the other.
    EXPECT_TRUE(CPaneManager::IsInChain(*left, *right, TileLinkChain::kFirst));
    EXPECT_FALSE(CPaneManager::IsInChain(*left, *right, TileLinkChain::kSecond));
    EXPECT_EQ(Manager().LinkTiles1(right, left), 1) << "already linked: answers 1, records nothing";
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_FALSE(CPaneManager::IsInChain(*left, *right, TileLinkChain::kFirst)) << "undoing a link releases it";
    // Back at the earlier count after a single undo, so the repeated link added no step of its
    // own.
    EXPECT_EQ(Journal().GetChangedStepCount(), steps);

    ASSERT_EQ(Manager().LinkTiles2(left, right), 1);
    // Puts the link and its release into separate steps. In one step the undo would take back
    // both, and the tiles would end up unlinked.
    Journal().StoreUndoStep();
    EXPECT_EQ(Manager().UnlinkTile2(right), 1);
    EXPECT_FALSE(CPaneManager::IsInChain(*left, *right, TileLinkChain::kSecond));
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_TRUE(CPaneManager::IsInChain(*left, *right, TileLinkChain::kSecond)) << "undoing a release rejoins";

    // Windows that are not tiles of the manager: nothing.
    EXPECT_EQ(Manager().LinkTiles1(left, nullptr), 0);
    EXPECT_EQ(Manager().UnlinkTile1(nullptr), 0);
}

TEST_F(TileSplitTest, AReplayedLinkNamingAGoneTileDoesNothing) {
    CTileChild* right = &FirstTile();
    CTileChild* left = Manager().SplitTileAtX(right, 250, 0);
    ASSERT_NE(left, nullptr);
    Journal().StoreUndoStep();
    ASSERT_EQ(Manager().LinkTiles1(left, right), 1);
    // The tile goes without the journal knowing (as if a record named a stale window).
    left->DestroyWindowObject();
    // The tile was destroyed past the manager, so the list is rebuilt to drop it before the undo
    // looks for the tiles the record names.
    Manager().RebuildTileList();
    // The replay finds no such tile, skips the link and still answers 1.
    EXPECT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Manager().GetTiles(), (std::vector<CTileChild*>{right}));
}

TEST_F(TileSplitTest, SplitModeSteersTheLineAndConfirmsWithLinks) {
    CSplitOperation* operation = CSplitOperation::Begin(Control(), CSplitOperation::kVerticalLine, nullptr);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(Control().GetFunctionMode(), 15);
    EXPECT_TRUE(Control().TestStatusFlag(CPointModeObject::kPointModeFlag));
    EXPECT_EQ(operation->GetTracker()->GetPosition().x, 250) << "the line starts at the tile's centre";
    // The line starts at 250, so the two commands give 250 + 16 - 1 = 265.
    EXPECT_EQ(operation->RunKeyCommand(33025, 0), 1);  // right by 16
    EXPECT_EQ(operation->RunKeyCommand(33028, 0), 1);  // left by 1
    EXPECT_EQ(operation->GetTracker()->GetPosition().x, 265);
    operation->RunKeyCommand(33032, 0);  // the next tile: there is none
    EXPECT_EQ(operation->GetTracker()->GetTile(), &FirstTile());
    // With 3 the confirmed split joins the two tiles in both chains, as checked at the end.
    operation->SetLink(3);
    EXPECT_EQ(operation->GetLink(), 3);
    // Taken before the split, so that it still names the tile that was split and not the new one.
    CTileChild* old = &FirstTile();
    EndSplitMode(33039);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_FALSE(Control().TestStatusFlag(CPointModeObject::kPointModeFlag));
    // 265 would leave 235 on the right; the place is moved back to 500 - 240 = 260 instead of
    // being refused.
    EXPECT_EQ(BarRects(), (std::vector<gfx::Rect>{{258, 0, 262, 400}})) << "260 at most: the keyboard snaps";
    CTileChild* made = TileAt({0, 0});
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(CPaneManager::IsInChain(*old, *made, TileLinkChain::kFirst));
    EXPECT_TRUE(CPaneManager::IsInChain(*old, *made, TileLinkChain::kSecond));
}

TEST_F(TileSplitTest, SplitModeCancelsAndKeyboardPlacesSnapToTheLeastSize) {
    CSplitOperation* operation = CSplitOperation::Begin(Control(), CSplitOperation::kHorizontalLine, nullptr);
    ASSERT_NE(operation, nullptr);
    // Turns the line within the running operation; no second Begin is needed.
    EXPECT_EQ(operation->RunKeyCommand(33035, 0), 1);  // a vertical line instead
    EXPECT_EQ(operation->GetTracker()->GetOrientation(), CSplitTracker::kVerticalLine);
    // Ends the mode without a split, so the next Begin finds the single tile again.
    EndSplitMode(33040);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(Manager().GetTileCount(), 1);

    // A line moved far left is split at 240 from the left: the keyboard never cancels.
    operation = CSplitOperation::Begin(Control(), CSplitOperation::kVerticalLine, nullptr);
    ASSERT_NE(operation, nullptr);
    operation->RunKeyCommand(33095, 0);  // left by 2048
    EndSplitMode(33039);
    // 240 with 2 pixels on either side. A split box let go this near the edge would have cancelled
    // instead.
    EXPECT_EQ(BarRects(), (std::vector<gfx::Rect>{{238, 0, 242, 400}}));
}

TEST_F(TileSplitTest, TheAbsorberTakesTheMouseInSplitMode) {
    CSplitOperation* operation = CSplitOperation::Begin(Control(), CSplitOperation::kVerticalLine, nullptr);
    ASSERT_NE(operation, nullptr);
    // In split mode a window lies over the tiles and is found first at this point, while the
    // manager still finds the tile by its rectangle.
    const win::WindowHandle absorber = win::ChildWindowFromPoint(Window(), {100, 100});
    ASSERT_NE(Manager().TileFromPoint(100, 100), nullptr);
    ASSERT_NE(dynamic_cast<CTileChild*>(win::WindowObject::FromHandle(absorber)), Manager().TileFromPoint(100, 100));
    win::SendMessage(absorber, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam({245, 100}));
    EXPECT_TRUE(operation->IsPressing());
    // With the capture held, moves and the release keep coming to this window even when the
    // pointer leaves it.
    EXPECT_EQ(win::GetCapture(), absorber);
    win::SendMessage(absorber, win::WM_MOUSEMOVE, win::MK_LBUTTON, win::PackPointParam({255, 100}));
    win::SendMessage(absorber, win::WM_LBUTTONUP, 0, win::PackPointParam({255, 100}));
    EXPECT_FALSE(operation->IsPressing());
    EXPECT_EQ(win::GetCapture(), 0u);
    // The release asks the control to confirm.
    win::Message posted;
    // Taken from the queue here and not dispatched, so the split has not happened yet;
    // EndSplitMode below does the command's work.
    ASSERT_TRUE(win::PeekMessage(posted, true));
    EXPECT_EQ(posted.window, Window());
    EXPECT_EQ(posted.message, win::WM_COMMAND);
    EXPECT_EQ(posted.wParam, 33039u);
    EndSplitMode(33039);
    // The line goes to the pointer, not by the distance dragged: a shift of 10 from 250 would have
    // given 260, but the bar lies around 255.
    EXPECT_EQ(BarRects(), (std::vector<gfx::Rect>{{253, 0, 257, 400}}));
}

TEST_F(TileSplitTest, ASheetHandsItsMovesWithTheLeftButtonToSplitMode) {
    CSplitOperation* operation = CSplitOperation::Begin(Control(), CSplitOperation::kVerticalLine, nullptr);
    ASSERT_NE(operation, nullptr);
    const win::WindowHandle absorber = win::ChildWindowFromPoint(Window(), {100, 100});
    // The sheet's moves steer the line while a press is under way, so one is started here first.
    win::SendMessage(absorber, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam({245, 100}));
    ASSERT_TRUE(operation->IsPressing());
    CTileSheet* sheet = FirstTile().GetActiveSheet();
    ASSERT_NE(sheet, nullptr);
    // A move the sheet sees (its client point of the control's (275, 100)) steers the line; one
    // without the left button is not split mode's.
    MouseAt(sheet->GetHandle(), win::WM_MOUSEMOVE, win::MK_LBUTTON, {275, 100});
    // The message carried a point of the sheet, so 275 shows that it was turned back into control
    // coordinates.
    EXPECT_EQ(operation->GetTracker()->GetPosition().x, 275);
    MouseAt(sheet->GetHandle(), win::WM_MOUSEMOVE, 0, {290, 100});
    // The line must stay at 275 although the pointer is now at 290 and the press has not ended.
    EXPECT_EQ(operation->GetTracker()->GetPosition().x, 275);
    win::SendMessage(absorber, win::WM_LBUTTONUP, 0, win::PackPointParam({275, 100}));
    EndSplitMode(33040);
}

TEST_F(TileSplitTest, TheLineLeavesNoPixelsBehindAndWithoutAPenCommitsNothing) {
    // Counts the commits in place of acting on them, so the line's drawing can be tested without a
    // split.
    class Recorder final : public CLineTracker {
    public:
        using CLineTracker::CLineTracker;
        int32_t commits = 0;

    protected:
        void Commit(int32_t, int32_t) override { ++commits; }
    };
    // Lets the window finish painting, so that later pixel changes come from the line.
    PumpMessages();
    const auto pixel = [this](gfx::Point at) {
        auto dc = win::WindowDC::Get(Window());
        const gfx::SurfaceView view = dc->GetSurface();
        // Drawing may still be pending, and pixels read before the flush could be old.
        view.surface->Flush();
        // The offset leads from the window's client area to its place on the surface; the mask
        // compares the low three bytes and drops the top one.
        return view.surface->ColourAt({view.offset.x + at.x, view.offset.y + at.y}) & 0xFFFFFF;
    };
    const gfx::Colour before = pixel({100, 50});
    // Near the left edge, where the line will stand once it is clamped to x 0.
    const gfx::Colour edge = pixel({1, 50});
    Recorder line(Window());
    ASSERT_EQ(line.Begin(4, CLineTracker::kFollowX, {0, 0}, {0, 400}, {0, 0, 500, 400}), 1);
    line.MoveTo(100, 999);
    EXPECT_EQ(line.GetPosition(), (gfx::Point{100, 0})) << "only x follows";
    EXPECT_NE(pixel({100, 50}), before);
    line.MoveTo(-50, 0);
    EXPECT_EQ(line.GetPosition(), (gfx::Point{0, 0})) << "clamped to the clip";
    // Moving away puts the old pixels back, so a drag leaves no trail.
    EXPECT_EQ(pixel({100, 50}), before);
    // The end takes the line off the screen and commits once.
    EXPECT_EQ(line.End(7, 7), 1);
    EXPECT_EQ(line.commits, 1);
    EXPECT_EQ(pixel({1, 50}), edge) << "the line is erased";

    Recorder penless(Window());
    // With 0 as the first argument there is no pen and Begin answers 0. The calls that follow must
    // then draw nothing and commit nothing, so a caller may go on without checking.
    EXPECT_EQ(penless.Begin(0, CLineTracker::kFollowX, {0, 0}, {0, 400}, {}), 0);
    penless.MoveTo(100, 0);
    EXPECT_FALSE(penless.IsShown());
    EXPECT_EQ(penless.End(100, 0), 0);
    EXPECT_EQ(penless.commits, 0);
}

}  // namespace
}  // namespace vlk
