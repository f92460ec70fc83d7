// Clicks in the draft view's text panes: a press in the footnote pane places the caret in the
// footnote text at the line under the pointer and makes that pane the tile's active sheet, a
// press in the main text's pane takes the caret back to the body. The footnote pane, made anew,
// shows the caret's footnote line at its top; going, it drops the caret's range in the
// footnotes and leaves the active sheet to the main text.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "common/macro_value.h"
#include "control/automation/edit/edit_controller.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"
#include "tests/support/pane_fixture.h"

namespace vlk::testing {
namespace {

namespace win = plat::win;

constexpr uint16_t kFootnotes = CDocTextStores::kFootnoteStoreId;
// Each note line is a short paragraph of its own, so the tests can use a line index and a
// paragraph index as the same number.
constexpr int32_t kNoteLines = 30;

// Builds a draft view with two text panes, the body above a long footnote, and sends mouse
// messages to their sheets. The checks compare the caret's text and paragraph with the tile's
// active sheet.
class DraftPaneClickTest : public PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        ASSERT_TRUE(InstallEditController(EditRoot()));
        // A footnote of many short paragraphs, the caret back in the body.
        ASSERT_NE(Caret().MoveToCharIndex(2, 0, 1), 0);
        // The footnote is inserted empty at the caret in the body; its long text follows in a
        // separate step.
        ASSERT_EQ(Call(&CEditPublic::InsertFootnote, {kelto::CMacroArgSpec().SetWide(u""), kelto::CMacroArgSpec().SetLong(-1)}), 1);
        // The note's text goes before the end of its paragraph.
        CTextStore* store = nullptr;
        ASSERT_TRUE(GetDocumentModel(Control())->GetTextStores()->GetStore(kFootnotes, store));
        std::u16string units(static_cast<size_t>(store->GetCount()), u'\0');
        ASSERT_EQ(store->GetChars(0, store->GetCount(), units.data()), store->GetCount());
        // If no paragraph end is found, the conversion turns npos into -1, and the check below
        // stops the setup.
        const auto noteEnd = static_cast<int32_t>(units.find(u'\r'));
        ASSERT_GT(noteEnd, 0);
        // The switch comes before the move, because a character index counts within the text that
        // the caret is in.
        ASSERT_EQ(Caret().SwitchText(kFootnotes), 1);
        ASSERT_NE(Caret().MoveToCharIndex(noteEnd, 0, 1), 0);
        std::u16string notes;
        for (int i = 0; i < kNoteLines; ++i) notes += u"注の段落\n";
        ASSERT_EQ(Call(&CEditPublic::Insert, {kelto::CMacroArgSpec().SetWide(notes.c_str())}), 0);
        // The caret must be back in the body before the panes are made: the setup ends by
        // requiring the main pane to be the active sheet.
        ASSERT_EQ(Caret().SwitchText(CTextPos::kBodyText), 1);
        SetFootnotePane(true);
        // The footnote pane is already switched on in the settings at this point, so the draft
        // view comes up with it.
        SetScreenType(Manager(), kScreenDraft);
        PumpMessages();
        ASSERT_NE(Sheet(kPaneDraftFootnote), nullptr);
        ASSERT_EQ(FirstTile().GetActiveSheetId(), kPaneDraftMain);
    }
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
    // Runs a macro method in the way a macro call would, with its arguments in a frame, and
    // returns the result as a long.
    int32_t Call(void (CEditPublic::*member)(kelto::CMacroArgs&, kelto::CMacroValue&),
                 std::initializer_list<kelto::CMacroArgSpec> arguments) {
        std::vector<const kelto::CMacroArgSpec*> specs;
        // Only pointers are collected. They stay good because the argument list lives until the
        // whole call expression has ended.
        for (const kelto::CMacroArgSpec& argument : arguments) specs.push_back(&argument);
        kelto::CMacroArgs frame(static_cast<int32_t>(specs.size()));
        frame.SetFromSpecs(specs);
        kelto::CMacroValue result;
        (EditRoot().*member)(frame, result);
        return result.ToLong();
    }
    void SetFootnotePane(bool on) {
        // The settings are changed in a copy and handed back as a whole, so the tile can compare
        // or refuse them; the result 1 is required.
        CViewSettings settings = *FirstTile().GetViewPacket()->GetViewSettings();
        settings.Draft().SetDraftFlag(kDraftFootnotePane, on ? 1 : 0);
        // Flag and height change together: 120 with the pane on, 0 with it off.
        settings.Draft().footnotePaneHeight = on ? 120 : 0;
        ASSERT_EQ(SetTileViewSettings(&FirstTile(), settings), 1);
        PumpMessages();
    }
    // Null both when the pane doesn't exist and when it isn't a draft sheet. Callers have to fetch
    // the sheet again after the panes are rebuilt.
    CADSheetBase* Sheet(int32_t id) { return dynamic_cast<CADSheetBase*>(FirstTile().GetPane(id)); }
    CALineServices& NoteLines() { return Layout().GetAreaLayoutById(kFootnotes)->Lines(); }
    // The device point of a sheet 10 pixels into the line's draft band, at its top plus a pixel.
    plat::gfx::Point PointOnLine(CADSheetBase& sheet, CALineServices& lines, int32_t line) {
        plat::gfx::Point device;
        // EXPECT is used because ASSERT can't stand in a function that returns a value; after a
        // failure the point is still returned.
        EXPECT_NE(sheet.LogicalToDevicePoint({0, lines.GetLineDraftY(line)}, device), 0);
        return {device.x + 10, device.y + 1};
    }
    void Click(CADSheetBase& sheet, plat::gfx::Point point) {
        // The button messages go straight to the sheet's window, so the real pointer's place
        // doesn't matter. The pump afterwards handles whatever the click has posted.
        win::SendMessage(sheet.GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam(point));
        win::SendMessage(sheet.GetHandle(), win::WM_LBUTTONUP, 0, win::PackPointParam(point));
        PumpMessages();
    }
};

TEST_F(DraftPaneClickTest, APressInAPaneTakesTheCaretIntoTheTextThatPaneShows) {
    CADSheetBase& notes = *Sheet(kPaneDraftFootnote);
    // The line to be clicked must be laid out, or its draft position would mean nothing.
    ASSERT_GT(NoteLines().EndMarkIndex(), 3);
    Click(notes, PointOnLine(notes, NoteLines(), 2));
    EXPECT_EQ(Caret().GetTextId(), kFootnotes);
    EXPECT_EQ(Caret().GetParaIndex(), 2);
    EXPECT_EQ(FirstTile().GetActiveSheetId(), kPaneDraftFootnote);
    EXPECT_EQ(FirstTile().GetActiveSheet(), &notes);
    // The ruler's partner has to follow the active sheet, here to the notes and further down back
    // to the main text.
    EXPECT_EQ(FirstTile().GetPane(kPaneBottomRuler)->GetPartnerId(), kPaneDraftFootnote);

    CADSheetBase& main = *Sheet(kPaneDraftMain);
    CALineServices& body = Layout().GetMainArea()->Lines();
    // The way back is tested from a caret that really is in the footnotes, so the press has to
    // change the text as well as the position.
    Click(main, PointOnLine(main, body, 1));
    EXPECT_EQ(Caret().GetTextId(), CTextPos::kBodyText);
    EXPECT_EQ(Caret().GetParaIndex(), 1);
    EXPECT_EQ(FirstTile().GetActiveSheetId(), kPaneDraftMain);
    EXPECT_EQ(FirstTile().GetPane(kPaneBottomRuler)->GetPartnerId(), kPaneDraftMain);
}

TEST_F(DraftPaneClickTest, TheFootnotePaneShowsTheCaretsLineWhenMadeAndGivesUpItsRangeWhenItGoes) {
    const int32_t line = kNoteLines - 2;
    ASSERT_GT(NoteLines().EndMarkIndex(), line);
    ASSERT_EQ(Caret().SwitchText(kFootnotes), 1);
    // The caret is moved by the line's start position and not by a click, so no sheet has been
    // pressed before the pane is made anew.
    ASSERT_NE(Caret().MoveToCharIndex(NoteLines().LaidOutLine(line)->StartPos(), 0, 1), 0);
    ASSERT_EQ(Caret().GetParaIndex(), line);

    // The caret's place has to be set before this call, since the pane looks for the caret's line
    // only while it is being made.
    FirstTile().RebuildPanes(1);
    PumpMessages();
    // Fetched after the rebuild, because a pointer from before could belong to a sheet that is
    // gone.
    CADSheetBase* notes = Sheet(kPaneDraftFootnote);
    ASSERT_NE(notes, nullptr);
    plat::gfx::Point top;
    ASSERT_EQ(notes->LogicalToDevicePoint({0, NoteLines().GetLineDraftY(line)}, top), 1);
    EXPECT_EQ(top.y, 0) << "the line's top is the window's top";

    // The click makes the footnote pane the active sheet, so its removal has two things to undo:
    // the active sheet and the range begun below.
    Click(*notes, PointOnLine(*notes, NoteLines(), line));
    ASSERT_EQ(FirstTile().GetActiveSheetId(), kPaneDraftFootnote);
    ASSERT_EQ(Caret().BeginRange(0), 1);
    ASSERT_TRUE(Caret().HasRange());
    SetFootnotePane(false);
    EXPECT_EQ(Sheet(kPaneDraftFootnote), nullptr);
    // The range lay in a text that no longer has a pane, so it must go together with the pane.
    EXPECT_FALSE(Caret().HasRange());
    EXPECT_EQ(FirstTile().GetActiveSheetId(), kPaneDraftMain);
    // The pointer is compared as well as the identifier, so the tile can't keep a reference to the
    // removed sheet.
    EXPECT_EQ(FirstTile().GetActiveSheet(), Sheet(kPaneDraftMain));
}

}  // namespace
}  // namespace vlk::testing
