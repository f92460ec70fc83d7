#include "control/window/tiles/pane_state_keeper.h"

#include "control/window/sheets/tile_sheet.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/doc_view_state.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/sheet_redraw.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/cursors.h"
#include "platform/win/windows.h"
#include "tests/control/window/tiles/view_state_document.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

TEST(PaneStateKeeper, OnlyTheOuterKeeperRegisters) {
    test::ViewStateDocument doc;
    EXPECT_EQ(GetDocViewSettings(doc.Manager()), nullptr);
    {
        CPaneStateKeeper outer(doc.control);
        EXPECT_EQ(doc.Manager().GetStateKeeper(), &outer);
        EXPECT_NE(GetDocViewSettings(doc.Manager()), nullptr);
        {
            CPaneStateKeeper inner(doc.control);
            EXPECT_EQ(doc.Manager().GetStateKeeper(), &outer);
        }
        // The inner keeper's end unregisters whichever keeper was registered.
        EXPECT_EQ(doc.Manager().GetStateKeeper(), nullptr);
    }
    EXPECT_EQ(doc.Manager().GetStateKeeper(), nullptr);
}

// The record is seen when the step is undone: the replay redraws everything.
TEST(SheetRedraw, FullRedrawIsJournaledWithoutPanes) {
    for (const bool redraw : {false, true}) {
        test::FakeUndoControlSite site;
        CVireonControl control;
        ASSERT_EQ(CreateEngine(control, site), 1);
        ASSERT_EQ(control.GetPanes(), nullptr);
        CUndoJournal& journal = *control.GetUndoJournal();
        journal.StoreUndoStep();
        static_cast<void>(journal.AddRecord(CUndoJournal::kLayoutReset));
        if (redraw) RedrawAllSheets(control, kNoPaperLimit);
        ASSERT_EQ(journal.Undo(), 1);
        EXPECT_EQ(site.Logged("RedrawAllSheets"), redraw);
    }
}

// A control with its window and first tile.
class KeeperWithWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateEngine(control_, site_), 1);
        ASSERT_NE(CreateControlWindow(control_, plat::gfx::Rect{0, 0, 800, 600}, 0), nullptr);
        tile_ = GetPaneManager(&control_)->GetActiveTile();
        ASSERT_NE(tile_, nullptr);
    }
    void TearDown() override { DestroyControlWindow(control_); }

    // Reads a view state that shows the draft view, as a load does.
    void ReadDraftViewState() {
        CViewSettings draft;
        draft.SetScreenType(kScreenDraft);
        std::vector<uint8_t> body;
        WriteViewSettingsRecords(draft, 2, body);
        CDocViewState& state = *GetDocViewState(&control_);
        state.ResetToDefaults();
        ASSERT_EQ(state.ReadViewStateRecords(body, 6, 0), 1);
    }

    int32_t TileScreenType() const { return GetTileViewSettings(tile_->GetHandle())->GetScreenType(); }

    test::FakeUndoControlSite site_;
    CVireonControl control_;
    CTileChild* tile_ = nullptr;
};

TEST_F(KeeperWithWindow, FailedLoadTurnsRedrawBackOnAndKeepsTheOldView) {
    {
        CPaneStateKeeper keeper(control_);
        EXPECT_FALSE(plat::win::IsRedrawOn(tile_->GetHandle()));
        EXPECT_TRUE(tile_->IsHeld());
        ReadDraftViewState();
        // The load fails here: no ResetPanes.
    }
    EXPECT_TRUE(plat::win::IsRedrawOn(tile_->GetHandle()));
    EXPECT_FALSE(tile_->IsHeld());
    EXPECT_EQ(TileScreenType(), kScreenImage);
    // The panes were made again over the document the control holds, and the active tile's
    // sheet was painted at once: nothing of it waits for a paint.
    ASSERT_NE(tile_->GetActiveSheet(), nullptr);
    EXPECT_FALSE(plat::win::GetUpdateRect(tile_->GetActiveSheet()->GetHandle()).has_value());
    EXPECT_EQ(GetPaneManager(&control_)->GetStateKeeper(), nullptr);
}

// Memory running out anywhere in the keeper's end leaves no tile held or dark and no keeper
// registered.
TEST_F(KeeperWithWindow, EndingWhileAllocationsFailLeavesThePanesUsable) {
    // The end makes about 250 allocations; every seventh fails in turn.
    for (uint64_t n = 1; n <= 260; n += 7) {
        {
            CPaneStateKeeper keeper(control_);
            ReadDraftViewState();
            alloc_test::FailAllocationNumber(n);
        }
        alloc_test::FailAllocationNumber(0);
        CPaneManager& manager = *GetPaneManager(&control_);
        EXPECT_EQ(manager.GetStateKeeper(), nullptr) << n;
        for (CTileChild* tile : manager.GetTiles()) {
            EXPECT_FALSE(tile->IsHeld()) << n;
            EXPECT_TRUE(plat::win::IsRedrawOn(tile->GetHandle())) << n;
        }
    }
}

TEST_F(KeeperWithWindow, SuccessfulLoadShowsTheReadView) {
    {
        CPaneStateKeeper keeper(control_);
        ReadDraftViewState();
        // Held tiles take the settings only when released.
        keeper.ResetPanes();
        EXPECT_FALSE(tile_->IsHeld());
    }
    EXPECT_TRUE(plat::win::IsRedrawOn(tile_->GetHandle()));
    EXPECT_EQ(TileScreenType(), kScreenDraft);
    EXPECT_EQ(GetPaneManager(&control_)->GetDefaultViewSettings()->GetScreenType(), kScreenDraft);
}

TEST_F(KeeperWithWindow, PacketsKeptByAHeldTileFollowTheReplacedDocument) {
    {
        CPaneStateKeeper keeper(control_);
        // A packet applied while the tile is held waits with the document's objects of now.
        SetScreenType(*GetPaneManager(&control_), kScreenDraft);
        ASSERT_TRUE(tile_->IsHeld());
        control_.ClearDocument(true);
        keeper.ResetPanes();
    }
    EXPECT_FALSE(tile_->IsHeld());
    EXPECT_EQ(TileScreenType(), kScreenDraft);
    const CVireViewPacket* packet = tile_->GetViewPacket();
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->GetEditRoot(), control_.GetEditRoot());
}

TEST_F(KeeperWithWindow, TheRepaintAfterAReplacementShowsTheArrowOverTheControl) {
    const plat::win::WindowHandle window = control_.GetWindow();
    ASSERT_TRUE(plat::win::IsWindowVisible(window));
    const plat::win::CursorHandle ibeam = plat::win::LoadCursor(plat::win::IDC_IBEAM);
    // The pointer outside the control: the cursor stays.
    static_cast<void>(plat::win::SetCursor(ibeam));
    plat::win::SetCursorPos(*plat::win::ClientToScreen(window, {900, 700}));
    RepaintActiveTile(control_);
    EXPECT_EQ(plat::win::GetCursor(), ibeam);
    plat::win::SetCursorPos(*plat::win::ClientToScreen(window, {200, 200}));
    RepaintActiveTile(control_);
    EXPECT_EQ(plat::win::CursorId(plat::win::GetCursor()), plat::win::IDC_ARROW);
}

}  // namespace
}  // namespace vlk
