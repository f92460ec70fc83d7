// IEdit's InsertFootnote through the edit root object: the mark in the body, the note in the
// footnote text in the order of the marks, the footnote table's entry, and undo.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing::footnote_insertion {
namespace {

class FootnoteInsertionTest : public EditEngineFixture {
protected:
    bool InsertFootnote(int32_t initValue = -1) {
        const kelto::CMacroArgSpec format = kelto::CMacroArgSpec().SetWide(u"");
        const kelto::CMacroArgSpec value = kelto::CMacroArgSpec().SetLong(initValue);
        kelto::CMacroArgs frame(2);
        const std::array<const kelto::CMacroArgSpec*, 2> specs = {&format, &value};
        frame.SetFromSpecs(specs);
        kelto::CMacroValue result;
        EditRoot().InsertFootnote(frame, result);
        return result.ToLong() != 0;
    }
    void PlaceCaretAt(int32_t index) { ASSERT_NE(EditRoot().GetCaret().MoveToCharIndex(index, 0, 1), 0); }

    CDocumentModel& Model() { return *GetDocumentModel(Control()); }
    CTextStore& Notes() {
        CTextStore* notes = nullptr;
        EXPECT_TRUE(Model().GetTextStores()->GetStore(CDocTextStores::kFootnoteStoreId, notes));
        return *notes;
    }
    CFootnoteManager& Footnotes() { return *Model().GetFootnoteSettings(0); }

    struct Field {
        int32_t pos;
        int16_t id;
    };
    // The fields of the kind in the store, in text order, with the footnote each names.
    std::vector<Field> FieldsOfKind(CTextStore& store, uint16_t kind) {
        CTextFieldAccess fields(&store, &Model());
        std::vector<Field> found;
        for (int32_t pos = 0; pos < store.GetCount() && fields.FindFieldOfKind(pos, -1, kind) != 0; ++pos) {
            char16_t id = 0;
            EXPECT_EQ(fields.GetFieldLinkData(pos, kind, &id), 1);
            found.push_back({pos, static_cast<int16_t>(id)});
        }
        return found;
    }
    std::vector<int16_t> NoteOrder() {
        std::vector<int16_t> ids;
        // The closing note that ends the footnote text names no footnote.
        for (const Field& note : FieldsOfKind(Notes(), CFootnoteManager::kAreaKind)) {
            if (note.id >= 0) ids.push_back(note.id);
        }
        return ids;
    }
    int32_t Find(char16_t unit) {
        std::u16string units(static_cast<size_t>(Body()->GetCount()), u'\0');
        EXPECT_EQ(Body()->GetChars(0, Body()->GetCount(), units.data()), Body()->GetCount());
        return static_cast<int32_t>(units.find(unit));
    }
};

TEST_F(FootnoteInsertionTest, NotesFollowTheOrderOfTheirMarksAndEachInsertionIsOneUndoStep) {
    SetBodyText(u"abcd\nefgh");
    CUndoJournal& journal = *Control().GetUndoJournal();
    const int32_t steps = journal.GetUndoCount();
    PlaceCaretAt(2);
    ASSERT_TRUE(InsertFootnote()) << std::hex << Control().GetLastError();
    EXPECT_EQ(journal.GetUndoCount(), steps + 1);
    const std::vector<Field> marks = FieldsOfKind(*Body(), CFootnoteManager::kMarkKind);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].pos, 2);
    CTextFieldAccess body(Body(), &Model());
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), body.SkipFieldAndParams(2)) << "what is typed next follows the mark";
    const int16_t first = marks[0].id;
    EXPECT_EQ(NoteOrder(), std::vector<int16_t>({first}));
    EXPECT_EQ(Footnotes().GetCount(), 1);

    // A mark after the first: its note after the first note; one before both: its note first.
    const int32_t g = Find(u'g');
    PlaceCaretAt(g);
    ASSERT_TRUE(InsertFootnote());
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), body.SkipFieldAndParams(g));
    PlaceCaretAt(0);
    ASSERT_TRUE(InsertFootnote(5));
    const std::vector<Field> all = FieldsOfKind(*Body(), CFootnoteManager::kMarkKind);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(NoteOrder(), std::vector<int16_t>({all[0].id, all[1].id, all[2].id}));
    EXPECT_EQ(all[1].id, first);
    FootnoteLink link;
    ASSERT_EQ(Footnotes().ReadLink(all[0].id, link), 1);
    EXPECT_EQ(link.fixed, 1) << "an initial value gives the footnote its number";
    EXPECT_EQ(link.fixedNumber, 5);

    for (int n = 0; n < 3; ++n) ASSERT_EQ(journal.Undo(), 1);
    EXPECT_TRUE(FieldsOfKind(*Body(), CFootnoteManager::kMarkKind).empty());
    EXPECT_TRUE(NoteOrder().empty());
    EXPECT_EQ(Footnotes().GetCount(), 0);
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(FieldsOfKind(*Body(), CFootnoteManager::kMarkKind).size(), 1u);
    EXPECT_EQ(NoteOrder().size(), 1u);
}

TEST_F(FootnoteInsertionTest, OutsideTheEditingModesNothingGoesIn) {
    SetBodyText(u"abcd");
    PlaceCaretAt(2);
    ASSERT_NE(Control().SetFunctionMode(4), -1);
    EXPECT_FALSE(InsertFootnote());
    EXPECT_TRUE(FieldsOfKind(*Body(), CFootnoteManager::kMarkKind).empty());
    EXPECT_TRUE(NoteOrder().empty());
}

// The footnote text is one running column in the draft view: each line's draft place follows
// the line before it, also the first line of each footnote's box, after the text is laid out
// from scratch, after typing paragraphs into the first note and after joining two of them.
TEST_F(FootnoteInsertionTest, TheDraftPlacesOfTheFootnoteTextRunOnThroughTheFootnotes) {
    SetBodyText(u"本文の段落\n本文の段落\n本文の段落");
    PlaceCaretAt(8);
    ASSERT_TRUE(InsertFootnote());
    PlaceCaretAt(2);
    ASSERT_TRUE(InsertFootnote());
    const auto call = [this](void (CEditPublic::*member)(kelto::CMacroArgs&, kelto::CMacroValue&),
                             const kelto::CMacroArgSpec& argument) {
        kelto::CMacroArgs frame(1);
        const std::array<const kelto::CMacroArgSpec*, 1> specs = {&argument};
        frame.SetFromSpecs(specs);
        kelto::CMacroValue result;
        (EditRoot().*member)(frame, result);
        return result.ToLong();
    };
    // The lines whose draft place does not follow the line before them.
    const auto misplaced = [this] {
        std::vector<int32_t> lines;
        CALineTable& table = Manager().GetFootnoteArea()->Table();
        for (int32_t n = 1; n <= table.LastLaidOutLine; ++n) {
            if (table.GetLine(n)->DraftY != table.GetLine(n - 1)->GetNextDraftY()) lines.push_back(n);
        }
        return lines;
    };
    // Three paragraphs into the first note, after its field.
    ASSERT_EQ(EditRoot().GetCaret().SwitchText(CDocTextStores::kFootnoteStoreId), 1);
    std::u16string units(static_cast<size_t>(Notes().GetCount()), u'\0');
    ASSERT_EQ(Notes().GetChars(0, Notes().GetCount(), units.data()), Notes().GetCount());
    const auto noteEnd = static_cast<int32_t>(units.find(u'\r'));
    ASSERT_GT(noteEnd, 0);
    PlaceCaretAt(noteEnd);
    std::u16string paragraphs;
    for (int i = 0; i < 3; ++i) paragraphs += std::u16string(50, u'注') + u"\n";
    ASSERT_EQ(call(&CEditPublic::Insert, kelto::CMacroArgSpec().SetWide(paragraphs.c_str())), 0);
    EXPECT_EQ(misplaced(), std::vector<int32_t>{}) << "typed";

    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    EXPECT_EQ(misplaced(), std::vector<int32_t>{}) << "laid out from scratch";

    // Delete at the end of the first paragraph joins it with the second.
    PlaceCaretAt(noteEnd + 50);
    ASSERT_EQ(call(&CEditPublic::Delete, kelto::CMacroArgSpec().SetLong(1)), 0);
    EXPECT_EQ(misplaced(), std::vector<int32_t>{}) << "joined";
}

}  // namespace
}  // namespace vlk::testing::footnote_insertion
