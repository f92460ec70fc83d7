// The draft view's pages are its panes: a hint names a pane by its kind, only the text panes
// the tile has can become current (the tile's active sheet, the bottom ruler's partner), a point
// lies on the pane whose client area holds it, and points and extents are read through the
// canvas and window of the pane a hint names.
#include <gtest/gtest.h>

#include <vector>

#include "control/view/panes/draw_hint.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;
namespace win = plat::win;

class DraftSheetPagesTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
        settings.Draft().SetDraftFlag(kDraftFootnotePane, 1);
        settings.Draft().footnotePaneHeight = 120;
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
        SetScreenType(Manager(), kScreenDraft);
        PumpMessages();
        main_ = Sheet(kPaneDraftMain);
        notes_ = Sheet(kPaneDraftFootnote);
        ASSERT_NE(main_, nullptr);
        ASSERT_NE(notes_, nullptr);
    }
    CADSheetBase* Sheet(int32_t id) { return dynamic_cast<CADSheetBase*>(FirstTile().GetPane(id)); }

    CADSheetBase* main_ = nullptr;
    CADSheetBase* notes_ = nullptr;
};

TEST_F(DraftSheetPagesTest, OnlyATextPaneTheTileHasBecomesCurrent) {
    ASSERT_EQ(FirstTile().GetActiveSheetId(), kPaneDraftMain);
    struct Case {
        int32_t kind;
        int32_t made;
        int32_t activeId;
    };
    const Case cases[] = {
        {1, 1, kPaneDraftFootnote}, {3, 0, kPaneDraftFootnote}, {4, 0, kPaneDraftFootnote},
        {2, 0, kPaneDraftFootnote}, {7, 0, kPaneDraftFootnote}, {8, 0, kPaneDraftFootnote},
        {-1, 0, kPaneDraftFootnote}, {0, 1, kPaneDraftMain},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(main_->MakePaneCurrent({c.kind, 0}), c.made) << c.kind;
        EXPECT_EQ(FirstTile().GetActiveSheetId(), c.activeId) << c.kind;
        DrawHint current{-5, -5};
        notes_->GetCurrentPage(current);
        EXPECT_EQ(current, (DrawHint{c.activeId == kPaneDraftMain ? 0 : 1, 0})) << c.kind;
    }
    EXPECT_EQ(FirstTile().GetPane(kPaneBottomRuler)->GetPartnerId(), kPaneDraftMain);
}

TEST_F(DraftSheetPagesTest, APointLiesOnThePaneThatHoldsItAndIsReadThroughThePaneTheHintNames) {
    const gfx::Rect client = *win::GetClientRect(notes_->GetHandle());
    struct Case {
        gfx::Point at;
        int32_t found;
        DrawHint hint;
    };
    const Case cases[] = {
        {{0, 0}, 1, {1, 0}},
        {{client.right - 1, client.bottom - 1}, 1, {1, 0}},
        {{client.right, 0}, 0, {}},
        {{0, -1}, 0, {}},
    };
    for (const Case& c : cases) {
        DrawHint hint{9, 9};
        EXPECT_EQ(notes_->PageAtPoint(c.at.x, c.at.y, hint), c.found) << c.at.x << "," << c.at.y;
        EXPECT_EQ(hint, c.hint);
    }
    std::vector<DrawHint> pages;
    notes_->CollectVisiblePages(pages);
    EXPECT_EQ(pages, (std::vector<DrawHint>{{1, 0}}));

    // The main pane's logical origin, as a device point of the footnote pane: as far up as the
    // footnote pane lies below the main one.
    gfx::Point logical;
    ASSERT_EQ(main_->DeviceToLogicalPoint({0, 0}, logical), 1);
    const DrawHint mainPane{0, 0};
    gfx::Point there;
    ASSERT_EQ(notes_->PageToDevicePoint(&mainPane, logical.x, logical.y, there), 1);
    const gfx::Point mainCorner = *win::ClientToScreen(main_->GetHandle(), {0, 0});
    const gfx::Point notesCorner = *win::ClientToScreen(notes_->GetHandle(), {0, 0});
    EXPECT_EQ(there, (gfx::Point{mainCorner.x - notesCorner.x, mainCorner.y - notesCorner.y}));
    gfx::Point back;
    ASSERT_EQ(notes_->DeviceToPagePoint(&mainPane, there.x, there.y, back), 1);
    EXPECT_EQ(back, logical);

    EXPECT_EQ(notes_->GetPageExtent(&mainPane), main_->GetClientExtent());
    EXPECT_EQ(notes_->GetPageExtent(nullptr), notes_->GetClientExtent());
    const DrawHint noPane{2, 0};
    EXPECT_EQ(notes_->GetPageExtent(&noPane), gfx::Size{});
    EXPECT_EQ(notes_->PageToDevicePoint(&noPane, 0, 0, there), 0);
}

}  // namespace
}  // namespace vlk
