#include <gtest/gtest.h>

#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/object_context.h"
#include "platform/com/clipboard_formats.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/edit_sites_fake.h"
#include "tests/control/textstore/persistence/byte_stream.h"

namespace vlk::testing {
namespace {

class EditPublicTest : public EditEngineFixture {};

TEST_F(EditPublicTest, TheEditRootOfANewDocumentStandsOnItsBodyAndGoesWithTheEngine) {
    CEditPublic& root = EditRoot();
    EXPECT_EQ(Control().GetEditRoot(), &root);
    EXPECT_TRUE(Control().TestStatusFlag(7));
    EXPECT_FALSE(Control().TestStatusFlag(15));
    EXPECT_EQ(root.GetCaret().StoredLayoutKey().Kind, layout_kind::kBody);
    EXPECT_EQ(root.GetCaret().GetCaretKind(), caret_kind::kText);
    // The anchor stands on the body's line 0.
    ASSERT_NE(root.GetLayoutState().GetAnchor(), nullptr);
    EXPECT_NE(root.GetLayoutState().GetAnchor()->GetObject(), nullptr);
    Control().DestroyEngine();
    EXPECT_EQ(Control().GetEditRoot(), nullptr);
}

TEST_F(EditPublicTest, TheClipboardFormatsAreRegisteredByTheirNames) {
    const auto& formats = EditRoot().GetClipboardFormats();
    EXPECT_EQ(formats[0], plat::RegisterClipboardFormat(u"Kelto文書オブジェクト"));
    EXPECT_EQ(formats[7], plat::RegisterClipboardFormat(u"Rich Text Format"));
    EXPECT_EQ(plat::GetClipboardFormatName(formats[5]), u"{BE91EA88-5998-5682-9867-925088CA0000}");
    for (size_t i = 1; i < formats.size(); ++i) EXPECT_NE(formats[i], formats[i - 1]);
}

TEST_F(EditPublicTest, ADraftSwitchClearsTheFreePositionOnceAndTheFlagsFollowTheView) {
    FakeViewSite view;
    CEditPublic& root = EditRoot();
    root.SetViewSite(&view);
    CEditCaret& caret = root.GetCaret();
    view.defaultScreenType = 0;
    view.activeTileScreenType = 2;
    caret.SetState2Bits(caret_state2::kFreePosition);
    root.SyncViewState();
    EXPECT_TRUE(root.IsDraftView());
    EXPECT_TRUE(root.IsPrintView());
    EXPECT_FALSE(root.HasPageEnd());
    EXPECT_EQ(caret.GetState2() & caret_state2::kFreePosition, 0u);
    EXPECT_NE(caret.GetState2() & caret_state2::kStale, 0u);
    caret.SetState2Bits(caret_state2::kFreePosition);
    root.SyncViewState();
    EXPECT_NE(caret.GetState2() & caret_state2::kFreePosition, 0u);
    view.defaultScreenType = 1;
    root.RefreshViewFlags();
    EXPECT_FALSE(root.IsDraftView());
    EXPECT_EQ(caret.GetState2() & caret_state2::kFreePosition, 0u);
    root.SetViewSite(nullptr);
}

TEST_F(EditPublicTest, TheCaretWorkBracketOpensTheCachesAndPausesTheClock) {
    struct Clock final : IEditDocumentSite {
        int32_t paused = 0;
        void PausePassedTime() override { ++paused; }
        void ResumePassedTime() override { --paused; }
    } clock;
    CEditPublic& root = EditRoot();
    root.SetDocumentSite(&clock);
    root.BeginCaretWork();
    EXPECT_EQ(clock.paused, 1);
    EXPECT_EQ(root.GetLayoutState().GetKeyCache().Depth(), 1);
    EXPECT_TRUE(root.GetLayoutState().GetLineQuery().IsSpanCacheEnabled());
    root.EndCaretWork();
    EXPECT_EQ(clock.paused, 0);
    EXPECT_EQ(root.GetLayoutState().GetKeyCache().Depth(), 0);
    EXPECT_FALSE(root.GetLayoutState().GetLineQuery().IsSpanCacheEnabled());
    root.SetDocumentSite(nullptr);
}

TEST_F(EditPublicTest, PendingRedrawsGoToTheirListAndAViewRedrawEmptiesIt) {
    FakeViewSite view;
    CEditPublic& root = EditRoot();
    root.SetViewSite(&view);
    root.AddPendingRedraw(2, CALayoutRect{0, 0, 10, 10});
    root.SetSecondaryRedraw(true);
    root.AddPendingRedraw(3, CALayoutRect{1, 1, 5, 5});
    ASSERT_EQ(root.GetPendingRedraws().size(), 1u);
    EXPECT_EQ(root.GetPendingRedraws()[0].page, 2);
    ASSERT_EQ(root.GetSecondaryRedraws().size(), 1u);
    root.SetSecondaryRedraw(false);

    CUndoJournal& journal = *Control().GetUndoJournal();
    ASSERT_EQ(journal.StoreUndoStep(), 1);
    while (journal.DropLastRecord() != 0) {
    }
    root.RedrawView(1);
    EXPECT_TRUE(root.GetPendingRedraws().empty());
    // One record, of the full redraw.
    EXPECT_NE(journal.DropLastRecord(), 0u);
    EXPECT_EQ(journal.DropLastRecord(), 0u);
    root.RedrawView(2);
    root.RedrawView(7);
    EXPECT_EQ(view.redraws, (std::vector<int32_t>{2, 3, 0}));

    // The draft view repaints otherwise: nothing is listed.
    view.defaultScreenType = 0;
    root.RefreshViewFlags();
    root.AddPendingRedraw(2, CALayoutRect{0, 0, 10, 10});
    EXPECT_TRUE(root.GetPendingRedraws().empty());
    root.SetViewSite(nullptr);
}

TEST_F(EditPublicTest, TransferredTextGoesInAtTheCaretsCharacterIndexAndTheCaretFollowsIt) {
    SetBodyText(u"前後");
    CEditPublic& root = EditRoot();
    root.SetCaretPosition(1);
    EXPECT_EQ(root.GetCaret().GetCharIndex(), 1);
    // UTF-16 little-endian with its byte-order mark: "中".
    vlk::test::ByteStream data(std::vector<uint8_t>{0xFF, 0xFE, 0x2D, 0x4E});
    CEditPublic::TransferRecord record{&data, 0};
    ASSERT_NE(root.InsertTransferData(CEditPublic::kTransferText, record), 0);
    std::u16string text(3, u'\0');
    ASSERT_EQ(Body()->GetChars(0, 3, text.data()), 3);
    EXPECT_EQ(text, u"前中後");
    EXPECT_EQ(root.GetCaretPosition(), 2);
    root.SetCaretPosition(1000);
    EXPECT_EQ(root.GetCaretPosition(), Body()->GetCount() - 1);
}

TEST_F(EditPublicTest, ResettingTheEditingStateDropsTheCaretsMemoryAndRebindsTheAnchor) {
    SetBodyText(u"一行目\r二行目\r");
    CEditPublic& root = EditRoot();
    CEditCaret& caret = root.GetCaret();
    caret.GetPosition().Line = 1;
    caret.SetShape(5);
    caret.SetDefaultRangeType(3);
    caret.SetJumpBackRecord(std::make_unique<CJumpBackRecord>());
    Control().SetStatusFlag(5);
    root.AddPendingRedraw(0, CALayoutRect{0, 0, 1, 1});
    EXPECT_EQ(root.ResetEditing(), 1);
    EXPECT_EQ(caret.GetPosition(), CTextPos());
    EXPECT_EQ(caret.GetShape(), 2);
    EXPECT_EQ(caret.GetDefaultRangeType(), 0);
    EXPECT_EQ(caret.GetJumpBackRecord(), nullptr);
    EXPECT_FALSE(Control().TestStatusFlag(5));
    EXPECT_TRUE(root.GetPendingRedraws().empty());
    EXPECT_NE(root.GetLayoutState().GetAnchor()->GetObject(), nullptr);
}

TEST_F(EditPublicTest, AnEditRootMadeOverALaidOutDocumentOfSeveralPagesTakesTheControlsMode) {
    std::u16string text;
    for (int line = 0; line < 400; ++line) text += u"行の本文\r";
    SetBodyText(text);
    ASSERT_GT(Manager().GetPageCount(), 2);
    Control().SetEditRoot(nullptr);
    CEditPublic* root = GetEditRoot(Control());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(root->GetCaret().GetFunctionMode(), 1);
}

}  // namespace
}  // namespace vlk::testing
