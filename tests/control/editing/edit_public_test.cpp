/*
 * Exercises the edit root against a live document engine: its binding to the body, the flags it
 * takes from the view, the caret work bracket, the redraw lists, the insertion of transferred data
 * and the reset. The fake sites are locals of the tests, so each test detaches its site from the
 * root before the site goes out of scope. The transfer tests share one path: bytes go in as a
 * stream inside a TransferRecord, InsertTransferData writes its outcome to record.result, and the
 * text is then compared, in most cases along with the caret and the undo journal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/object_context.h"
#include "platform/com/clipboard_formats.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/edit_sites_fake.h"
#include "tests/control/editing/layout_box_text.h"
#include "tests/control/textstore/persistence/byte_stream.h"

namespace vlk::testing {
namespace {

class EditPublicTest : public EditEngineFixture {};

// A store's text without its end mark.
std::u16string TextOf(CTextStore& store) {
    // GetCount includes the end mark, so a store holding nothing else gives an empty string. The
    // store must have at least that mark: a count of 0 would turn -1 into a huge size.
    std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
    EXPECT_EQ(store.GetChars(0, store.GetCount() - 1, units.data()), store.GetCount() - 1);
    return units;
}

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
    // The control answers a null edit root after this call, so the reference root must not be used
    // past this line.
    Control().DestroyEngine();
    EXPECT_EQ(Control().GetEditRoot(), nullptr);
}

TEST_F(EditPublicTest, TheClipboardFormatsAreRegisteredByTheirNames) {
    const auto& formats = EditRoot().GetClipboardFormats();
    // Registering a name that is already registered gives back the existing id, which is why a
    // second registration here can be compared with the id the root holds.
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
    // A default screen type of 0 makes the root answer draft, and the answer is withdrawn once the
    // type becomes 1 further down. Print view is true at the same time, so the two flags do not
    // exclude each other.
    view.defaultScreenType = 0;
    view.activeTileScreenType = 2;
    caret.SetState2Bits(caret_state2::kFreePosition);
    root.SyncViewState();
    EXPECT_TRUE(root.IsDraftView());
    EXPECT_TRUE(root.IsPrintView());
    EXPECT_FALSE(root.HasPageEnd());
    EXPECT_EQ(caret.GetState2() & caret_state2::kFreePosition, 0u);
    EXPECT_NE(caret.GetState2() & caret_state2::kStale, 0u);
    // The bit is set again and the view stays as it is, so the next sync must leave it alone. It
    // is the change of the draft state that clears the free position, not every sync.
    caret.SetState2Bits(caret_state2::kFreePosition);
    root.SyncViewState();
    EXPECT_NE(caret.GetState2() & caret_state2::kFreePosition, 0u);
    view.defaultScreenType = 1;
    // Leaving the draft view clears the free position too, here through RefreshViewFlags instead
    // of SyncViewState.
    root.RefreshViewFlags();
    EXPECT_FALSE(root.IsDraftView());
    EXPECT_EQ(caret.GetState2() & caret_state2::kFreePosition, 0u);
    root.SetViewSite(nullptr);
}

TEST_F(EditPublicTest, TheCaretWorkBracketOpensTheCachesAndPausesTheClock) {
    struct Clock final : IEditDocumentSite {
        // Counts up on a pause and down on a resume, so a balanced bracket ends at 0 and a resume
        // too many would show as -1.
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
    // Every BeginCaretWork needs this call: it resumes the clock, takes the key cache back to
    // depth 0 and turns the span cache off again.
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
    // While this is on, AddPendingRedraw files its rectangle in the secondary list, so the
    // rectangle of page 2 stays the only one in the pending list.
    root.SetSecondaryRedraw(true);
    root.AddPendingRedraw(3, CALayoutRect{1, 1, 5, 5});
    ASSERT_EQ(root.GetPendingRedraws().size(), 1u);
    EXPECT_EQ(root.GetPendingRedraws()[0].page, 2);
    ASSERT_EQ(root.GetSecondaryRedraws().size(), 1u);
    root.SetSecondaryRedraw(false);

    CUndoJournal& journal = *Control().GetUndoJournal();
    ASSERT_EQ(journal.StoreUndoStep(), 1);
    // DropLastRecord answers 0 once nothing is left to drop. Emptying the journal first means that
    // the record found after RedrawView(1) was written by that call.
    while (journal.DropLastRecord() != 0) {
    }
    root.RedrawView(1);
    EXPECT_TRUE(root.GetPendingRedraws().empty());
    // One record, of the full redraw.
    EXPECT_NE(journal.DropLastRecord(), 0u);
    EXPECT_EQ(journal.DropLastRecord(), 0u);
    root.RedrawView(2);
    root.RedrawView(7);
    // The view gets one request for each of the three calls, in their order: mode 1 is passed on
    // as 2, mode 2 as 3, and mode 7 as 0.
    EXPECT_EQ(view.redraws, (std::vector<int32_t>{2, 3, 0}));

    // The draft view repaints otherwise: nothing is listed.
    view.defaultScreenType = 0;
    root.RefreshViewFlags();
    root.AddPendingRedraw(2, CALayoutRect{0, 0, 10, 10});
    EXPECT_TRUE(root.GetPendingRedraws().empty());
    root.SetViewSite(nullptr);
}

// Transferred text goes in at the caret as pasted text does: laid out, the caret after it on its
// line, and one undo step takes it away again. Each kind reads its own form.
TEST_F(EditPublicTest, TransferredTextGoesInAtTheCaretLaidOutInOneUndoStep) {
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<uint8_t> bytes;
        std::u16string text;
        int32_t caretLine;
    };
    // In link text the comma separates items. kTransferLinkText1 ends each item with a line break,
    // so "a,b" becomes "a\nb\n"; kTransferLinkText2 puts a tab between them and one break at the
    // end, giving "a\tb\n". In the first case the pair 0x0D 0x0A comes in as a single \n.
    const Case cases[] = {
        // UTF-16 little-endian with its byte-order mark: "中", a line break, "下".
        {"text", CEditPublic::kTransferText, {0xFF, 0xFE, 0x2D, 0x4E, 0x0D, 0x00, 0x0A, 0x00, 0x0B, 0x4E},
         u"前中\n下後", 1},
        {"code page 932 text", CEditPublic::kTransferText, {'a', 'b'}, u"前ab後", 0},
        {"link text in lines", CEditPublic::kTransferLinkText1, {'a', ',', 'b'}, u"前a\nb\n後", 2},
        {"link text in tabs", CEditPublic::kTransferLinkText2, {'a', ',', 'b'}, u"前a\tb\n後", 1},
    };
    CUndoJournal& journal = *Control().GetUndoJournal();
    for (const Case& c : cases) {
        SetBodyText(u"前後");
        CEditPublic& root = EditRoot();
        root.SetCaretPosition(1);
        // Taken after the body and the caret are set, so the difference checked below counts the
        // insertion alone.
        const int32_t steps = journal.GetUndoCount();
        vlk::test::ByteStream data(c.bytes);
        CEditPublic::TransferRecord record{&data, 0};
        ASSERT_NE(root.InsertTransferData(c.kind, record), 0) << c.what;
        EXPECT_EQ(record.result, engine_result::kOk) << c.what;
        EXPECT_EQ(TextOf(*Body()), c.text) << c.what;
        // The one unit behind the caret is 後, so the caret belongs at the text length less one:
        // 前ab後 has 4 units and the caret ends at 3, just after b.
        const auto after = static_cast<int32_t>(c.text.size()) - 1;
        EXPECT_EQ(root.GetCaretPosition(), after) << c.what;
        EXPECT_EQ(root.GetCaret().GetPosition().Line, c.caretLine) << c.what << ": the caret stands on the new line";
        EXPECT_EQ(journal.GetUndoCount(), steps + 1) << c.what;
        ASSERT_EQ(journal.Undo(), 1) << c.what;
        EXPECT_EQ(TextOf(*Body()), u"前後") << c.what;
    }
    // A position past the end is cut to the last one before the end mark. The last undo left 前後,
    // which counts 3 with its mark, so 1000 becomes 2.
    EditRoot().SetCaretPosition(1000);
    EXPECT_EQ(EditRoot().GetCaretPosition(), Body()->GetCount() - 1);
}

// With the caret in a layout box's text, the data goes into that text, not the body.
TEST_F(EditPublicTest, TransferredTextGoesIntoTheTextThatHoldsTheCaret) {
    SetBodyText(u"前後");
    const int32_t frame = AddBoxWithText(Control(), Manager(), u"枠の文");
    CDocumentModel& model = *GetDocumentModel(Control());
    // Activating the frame moves the caret into the box's text, as the text id checked below
    // shows. InsertTransferData is told no target, so the caret's text alone decides where the
    // data goes.
    ASSERT_EQ(model.GetFrameController()->ActivateFrame(frame), 1);
    CEditPublic& root = EditRoot();
    const int32_t boxText = model.GetFrameTable()->GetFrameTextStoreId(frame);
    ASSERT_EQ(root.GetCaret().GetTextId(), boxText);
    // The index counts within the box's own text: 1 lies between 枠 and の, and the two units
    // inserted there take the caret to 3.
    ASSERT_GE(root.GetCaret().MoveToCharIndex(1, 0, 0), 0);
    CTextStore* box = nullptr;
    ASSERT_TRUE(root.GetTextStores()->FindStore(static_cast<uint16_t>(boxText), box));

    vlk::test::ByteStream data(std::vector<uint8_t>{'x', 'y'});
    CEditPublic::TransferRecord record{&data, 0};
    ASSERT_NE(root.InsertTransferData(CEditPublic::kTransferText, record), 0);
    EXPECT_EQ(TextOf(*box), u"枠xyの文");
    EXPECT_EQ(TextOf(*Body()), u"前後");
    EXPECT_EQ(root.GetCaret().GetTextId(), boxText);
    EXPECT_EQ(root.GetCaret().GetCharIndex(), 3);
    ASSERT_EQ(Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(TextOf(*box), u"枠の文");
}

// Data that does not read, or a kind that is not taken, changes nothing: the text, the caret
// and the undo journal stay as they were. Data without text inserts nothing and succeeds.
TEST_F(EditPublicTest, ATransferThatDoesNotReadLeavesTextCaretAndJournalAsTheyWere) {
    SetBodyText(u"前後");
    CEditPublic& root = EditRoot();
    root.SetCaretPosition(1);
    CUndoJournal& journal = *Control().GetUndoJournal();
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<uint8_t> bytes;
        bool noData;
        int32_t result;
    };
    // A leading 0xFF without the 0xFE that completes the mark is bad data, and 0x82 is the first
    // byte of a two-byte character in code page 932, so text ending on it lacks its second half.
    // An empty stream and a missing stream differ: the first succeeds with nothing to insert, the
    // second is bad data.
    const Case cases[] = {
        {"a byte-order mark cut short", CEditPublic::kTransferText, {0xFF, 0x41, 0x42, 0x00}, false,
         engine_result::kBadData},
        {"code page 932 ending inside a character", CEditPublic::kTransferText, {'a', 0x82}, false,
         engine_result::kBadData},
        {"link text ending inside a character", CEditPublic::kTransferLinkText1, {'a', ',', 0x82}, false,
         engine_result::kBadData},
        {"no data", CEditPublic::kTransferText, {}, true, engine_result::kBadData},
        {"another kind", 6, {'a'}, false, engine_result::kOtherFailure},
        {"no text", CEditPublic::kTransferText, {}, false, engine_result::kOk},
    };
    for (const Case& c : cases) {
        const int32_t steps = journal.GetUndoCount();
        // The code of the last record is compared as well as the step count, because a record
        // could be added to the journal without opening a new step.
        const uint32_t lastRecord = journal.PeekCode();
        vlk::test::ByteStream data(c.bytes);
        CEditPublic::TransferRecord record{c.noData ? nullptr : &data, 0};
        // The return value and record.result have to agree: nonzero goes with kOk, the empty
        // stream included, and 0 with the failures.
        EXPECT_EQ(root.InsertTransferData(c.kind, record) != 0, c.result == engine_result::kOk) << c.what;
        EXPECT_EQ(record.result, c.result) << c.what;
        EXPECT_EQ(TextOf(*Body()), u"前後") << c.what;
        EXPECT_EQ(root.GetCaretPosition(), 1) << c.what;
        EXPECT_EQ(journal.GetUndoCount(), steps) << c.what;
        EXPECT_EQ(journal.PeekCode(), lastRecord) << c.what;
    }
}

// An object without a control puts the data into the body at its caret offset; data that does
// not read leaves the body as it was.
TEST_F(EditPublicTest, AnObjectWithoutAControlInsertsIntoTheBodyAtItsOffset) {
    SetBodyText(u"前後");
    // Built on the text stores alone. It shares the body with the control's edit root but keeps a
    // caret offset of its own.
    CEditPublic loose(EditRoot().GetTextStores());
    loose.SetCaretPosition(1);
    vlk::test::ByteStream broken(std::vector<uint8_t>{0xFE, 0x41});
    CEditPublic::TransferRecord failed{&broken, 0};
    EXPECT_EQ(loose.InsertTransferData(CEditPublic::kTransferText, failed), 0);
    EXPECT_EQ(failed.result, engine_result::kBadData);
    EXPECT_EQ(TextOf(*Body()), u"前後");
    vlk::test::ByteStream data(std::vector<uint8_t>{'a', ',', 'b'});
    CEditPublic::TransferRecord record{&data, 0};
    ASSERT_NE(loose.InsertTransferData(CEditPublic::kTransferLinkText2, record), 0);
    EXPECT_EQ(TextOf(*Body()), u"前a\tb\n後");
    // The refused data left the offset at 1, so the second insertion starts there, and its four
    // units "a\tb\n" take it to 5.
    EXPECT_EQ(loose.GetCaretPosition(), 5);
}

TEST_F(EditPublicTest, ResettingTheEditingStateDropsTheCaretsMemoryAndRebindsTheAnchor) {
    SetBodyText(u"一行目\r二行目\r");
    CEditPublic& root = EditRoot();
    CEditCaret& caret = root.GetCaret();
    // This and the settings below move each piece of state off the value that the reset is
    // expected to restore, so a part that the reset skips would show.
    caret.GetPosition().Line = 1;
    caret.SetShape(5);
    caret.SetDefaultRangeType(3);
    caret.SetJumpBackRecord(std::make_unique<CJumpBackRecord>());
    Control().SetStatusFlag(5);
    root.AddPendingRedraw(0, CALayoutRect{0, 0, 1, 1});
    EXPECT_EQ(root.ResetEditing(), 1);
    EXPECT_EQ(caret.GetPosition(), CTextPos());
    // The resting shape is 2, unlike the range type, which goes back to 0.
    EXPECT_EQ(caret.GetShape(), 2);
    EXPECT_EQ(caret.GetDefaultRangeType(), 0);
    EXPECT_EQ(caret.GetJumpBackRecord(), nullptr);
    EXPECT_FALSE(Control().TestStatusFlag(5));
    EXPECT_TRUE(root.GetPendingRedraws().empty());
    // The reset may not leave the anchor empty: it must hold an object again as soon as
    // ResetEditing returns.
    EXPECT_NE(root.GetLayoutState().GetAnchor()->GetObject(), nullptr);
}

TEST_F(EditPublicTest, AnEditRootMadeOverALaidOutDocumentOfSeveralPagesTakesTheControlsMode) {
    std::u16string text;
    for (int line = 0; line < 400; ++line) text += u"行の本文\r";
    SetBodyText(text);
    ASSERT_GT(Manager().GetPageCount(), 2);
    // Takes the root away so that the free GetEditRoot has to make a new one, this time over pages
    // that are already laid out.
    Control().SetEditRoot(nullptr);
    CEditPublic* root = GetEditRoot(Control());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Control().GetFunctionMode(), 1);
    // Nothing in the test gives the new caret a mode, so the 1 has to be taken over from the
    // control while the root is made.
    EXPECT_EQ(root->GetCaret().GetFunctionMode(), 1);
}

}  // namespace
}  // namespace vlk::testing
