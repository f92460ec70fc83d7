// IEdit's numbering members through the edit root object: numberings and their table entries,
// the reference point and its refusals, numbering and page references to it, and undo.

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
#include "control/editing/edit_refer_point.h"
#include "control/editing/numbering_insertion.h"
#include "control/editing/page_ref_insertion.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing::numbering_insertion {
namespace {

using Member = void (CEditPublic::*)(kelto::CMacroArgs&, kelto::CMacroValue&);

// Calls the root's members through macro argument frames, then reads the body text and the
// settings tables to see what arrived. The helpers fetch the model and fields afresh on each call,
// so they show the state after an insertion or an undo.
class NumberingInsertionTest : public EditEngineFixture {
protected:
    // Packs each value as a long argument and returns the member's result as a long. The members
    // return void, so their answer comes only through the result object; with no values the frame
    // has zero arguments.
    int32_t Call(Member member, std::vector<int32_t> values = {}) {
        std::vector<kelto::CMacroArgSpec> specs;
        for (const int32_t value : values) specs.push_back(kelto::CMacroArgSpec().SetLong(value));
        // The pointers are collected only after specs is complete, because a push_back that grows
        // the vector would move its elements and leave earlier pointers dangling.
        std::vector<const kelto::CMacroArgSpec*> pointers;
        for (const auto& spec : specs) pointers.push_back(&spec);
        kelto::CMacroArgs frame(static_cast<uint32_t>(specs.size()));
        frame.SetFromSpecs(pointers);
        kelto::CMacroValue result;
        (EditRoot().*member)(frame, result);
        return result.ToLong();
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with the caret not placed as asked.
    void PlaceCaretAt(int32_t index) { ASSERT_NE(EditRoot().GetCaret().MoveToCharIndex(index, 0, 1), 0); }

    CDocumentModel& Model() { return *GetDocumentModel(Control()); }
    CNumberingSettings& Numbering() { return *Model().GetNumberingSettings(0); }
    CPageRefManager& PageRefs() { return *Model().GetPageReferSettings(0); }

    // A field found in the text: pos is where it starts and end is the index just behind it and
    // its parameters. Both are snapshots, and an insertion further forward in the text makes them
    // stale.
    struct Field {
        int32_t pos;
        int16_t id;
        int32_t end;
    };
    std::vector<Field> FieldsOfKind(uint16_t kind) {
        CTextFieldAccess fields(Body(), &Model());
        std::vector<Field> found;
        // The search moves pos to the field it finds, and ++pos then continues behind that start.
        // The fields therefore come back in text order, which lets the tests use [0] for the first
        // one in the text.
        for (int32_t pos = 0; pos < Body()->GetCount() && fields.FindFieldOfKind(pos, -1, kind) != 0; ++pos) {
            char16_t id = 0;
            EXPECT_EQ(fields.GetFieldLinkData(pos, kind, &id), 1);
            found.push_back({pos, static_cast<int16_t>(id), fields.SkipFieldAndParams(pos)});
        }
        return found;
    }
    std::u16string ResultOf(const Field& field) {
        CTextFieldAccess fields(Body(), &Model());
        std::array<char16_t, 32> text{};
        const int32_t n = fields.GetParamText(field.pos, 0, text.data(), static_cast<int32_t>(text.size()), nullptr);
        // A negative length becomes an empty string; cast directly to size_t it would turn into a
        // huge count.
        return std::u16string(text.data(), static_cast<size_t>(std::max(n, 0)));
    }
};

TEST_F(NumberingInsertionTest, NumberingsCountInTextOrderAndEachIsOneUndoStep) {
    SetBodyText(u"abcd\nefgh");
    CUndoJournal& journal = *Control().GetUndoJournal();
    const int32_t steps = journal.GetUndoCount();
    // The later numbering goes in first, before the f, and the earlier one second, before the b.
    // Numbers given in order of insertion would fail the checks for 1 and 2 below.
    PlaceCaretAt(6);
    EXPECT_EQ(Call(&CEditPublic::InsertNumbering, {1, -1}), 0) << std::hex << Control().GetLastError();
    // The field in the text and its table entry together make one step, which is why single undos
    // further down remove both.
    EXPECT_EQ(journal.GetUndoCount(), steps + 1);
    PlaceCaretAt(1);
    EXPECT_EQ(Call(&CEditPublic::InsertNumbering, {1, -1}), 0);
    std::vector<Field> numberings = FieldsOfKind(CNumberingSettings::kNumberingKind);
    ASSERT_EQ(numberings.size(), 2u);
    EXPECT_EQ(numberings[0].pos, 1);
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), numberings[0].end) << "what is typed next follows it";
    EXPECT_EQ(Numbering().GetCount(), 2);
    EXPECT_EQ(Numbering().ComputeNumber(numberings[0].id), 1);
    EXPECT_EQ(Numbering().ComputeNumber(numberings[1].id), 2) << "the later one counts on";

    // A fixed number; a level outside 1-14 inserts nothing.
    PlaceCaretAt(0);
    // The second argument is the number itself, here 7, where -1 lets the numbering count on. It
    // goes in at index 0, so it is the first field found.
    EXPECT_EQ(Call(&CEditPublic::InsertNumbering, {1, 7}), 0);
    EXPECT_EQ(Numbering().ComputeNumber(FieldsOfKind(CNumberingSettings::kNumberingKind)[0].id), 7);
    EXPECT_EQ(Call(&CEditPublic::InsertNumbering, {15, -1}), CNumberingInsertion::kFailed);
    EXPECT_EQ(Call(&CEditPublic::InsertNumbering, {0, -1}), CNumberingInsertion::kFailed);
    EXPECT_EQ(FieldsOfKind(CNumberingSettings::kNumberingKind).size(), 3u);

    // Three undos match the three insertions that succeeded. Had the refused levels 15 and 0 left
    // steps of their own, numberings would remain after these.
    for (int n = 0; n < 3; ++n) ASSERT_EQ(journal.Undo(), 1);
    EXPECT_TRUE(FieldsOfKind(CNumberingSettings::kNumberingKind).empty());
    EXPECT_EQ(Numbering().GetCount(), 0);
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(FieldsOfKind(CNumberingSettings::kNumberingKind).size(), 1u);
    EXPECT_EQ(Numbering().GetCount(), 1);
}

TEST_F(NumberingInsertionTest, AReferenceNamesTheNumberingRightBeforeThePoint) {
    SetBodyText(u"abcd\nefgh");
    PlaceCaretAt(2);
    // Nothing marked yet; no numbering before the caret.
    EXPECT_FALSE(Call(&CEditPublic::InsertReferNumbering));
    EXPECT_EQ(Control().GetLastError(), 0x0101000A);
    // A numbering has to stand directly before the caret, and at index 2 there is only plain text,
    // so marking is refused as well.
    EXPECT_EQ(Call(&CEditPublic::PointReferNumbering), CNumberingInsertion::kNoNumberingBefore);
    EXPECT_EQ(Call(&CEditPublic::InsertNumbering, {1, -1}), 0);
    const Field numbering = FieldsOfKind(CNumberingSettings::kNumberingKind)[0];
    // Right behind the numbering: marked. A character between them: refused.
    PlaceCaretAt(numbering.end);
    EXPECT_EQ(Call(&CEditPublic::PointReferNumbering), 0);
    ASSERT_NE(EditRoot().GetReferPoint(), nullptr);
    EXPECT_EQ(EditRoot().GetReferPoint()->numbering, numbering.id);
    EXPECT_EQ(EditRoot().GetReferPoint()->numberingValue, 1) << "the numbering's level + 1";
    // One step further the c stands between the numbering and the caret, which is enough for a
    // refusal.
    PlaceCaretAt(numbering.end + 1);
    EXPECT_EQ(Call(&CEditPublic::PointReferNumbering), CNumberingInsertion::kNoNumberingBefore);
    EXPECT_EQ(EditRoot().GetReferPoint()->numbering, numbering.id) << "a refused point keeps the one before";

    // Behind the numbering the text goes on with "cd", the line break and "efgh", so four further
    // is before the f: the reference stands in another paragraph than its target.
    PlaceCaretAt(numbering.end + 4);
    ASSERT_TRUE(Call(&CEditPublic::InsertReferNumbering)) << std::hex << Control().GetLastError();
    const std::vector<Field> references = FieldsOfKind(CNumberingSettings::kReferenceKind);
    ASSERT_EQ(references.size(), 1u);
    NumberingReference reference;
    ASSERT_EQ(Numbering().ReadReference(references[0].id, reference), 1);
    EXPECT_EQ(reference.target, numbering.id);
    EXPECT_EQ(ResultOf(references[0]), ResultOf(numbering)) << "the reference shows the numbering's number";

    // The numbering undone: a reference to it can no longer go in.
    CUndoJournal& journal = *Control().GetUndoJournal();
    // The first undo takes back the reference, the second the numbering. Marking the point is not
    // expected to have added a step between them.
    ASSERT_EQ(journal.Undo(), 1);
    ASSERT_EQ(journal.Undo(), 1);
    PlaceCaretAt(1);
    EXPECT_FALSE(Call(&CEditPublic::InsertReferNumbering));
    // The point was marked this time, so the error is not the one given at the start of the test,
    // where nothing had been marked.
    EXPECT_EQ(Control().GetLastError(), CNumberingInsertion::kNoNumberingBefore);
    EXPECT_TRUE(FieldsOfKind(CNumberingSettings::kReferenceKind).empty());
}

TEST_F(NumberingInsertionTest, APageReferenceMarksThePointAndShowsItsPage) {
    SetBodyText(u"abcd\nefgh");
    PlaceCaretAt(7);
    EXPECT_FALSE(Call(&CEditPublic::InsertReferPage));
    EXPECT_EQ(Call(&CEditPublic::PointReferPage), 0);
    // The reference goes in before the point: the mark still lands on the marked character.
    PlaceCaretAt(1);
    ASSERT_TRUE(Call(&CEditPublic::InsertReferPage)) << std::hex << Control().GetLastError();
    const std::vector<Field> marks = FieldsOfKind(CPageRefManager::kAnchorKind);
    const std::vector<Field> references = FieldsOfKind(CPageRefManager::kReferenceKind);
    ASSERT_EQ(marks.size(), 1u);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0].pos, 1);
    // The point was marked at 7, and the reference went in at 1, pushing the text behind it along
    // by its own length. The mark has to land at 7 plus that length to stay before the g.
    EXPECT_EQ(marks[0].pos, 7 + (references[0].end - references[0].pos));
    // The shared id is what ties a reference to its mark.
    EXPECT_EQ(marks[0].id, references[0].id);
    PageRefLink link;
    ASSERT_TRUE(PageRefs().ReadLink(references[0].id, link));
    EXPECT_EQ(link.page, 1);
    EXPECT_NE(ResultOf(references[0]).find(u'1'), std::u16string::npos) << "the page of the mark";

    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), references[0].end);

    // Marked before the place: the caret still ends up behind the new reference.
    PlaceCaretAt(0);
    EXPECT_EQ(Call(&CEditPublic::PointReferPage), 0);
    // Taken from the current count because the first reference and its mark have already
    // lengthened the text.
    const int32_t place = Body()->GetCount() - 1;
    PlaceCaretAt(place);
    ASSERT_TRUE(Call(&CEditPublic::InsertReferPage));
    const std::vector<Field> both = FieldsOfKind(CPageRefManager::kReferenceKind);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(FieldsOfKind(CPageRefManager::kAnchorKind)[0].pos, 0);
    // The new mark at index 0 shifts the place where the reference goes in, so the caret is
    // compared with the end of the second reference as found afterwards, not with an index worked
    // out from place.
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), both[1].end);

    CUndoJournal& journal = *Control().GetUndoJournal();
    // Two undos clear two references and two marks: a reference and the mark it sets are undone
    // together.
    ASSERT_EQ(journal.Undo(), 1);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_TRUE(FieldsOfKind(CPageRefManager::kAnchorKind).empty());
    EXPECT_TRUE(FieldsOfKind(CPageRefManager::kReferenceKind).empty());
}

TEST_F(NumberingInsertionTest, APointTheTextNoLongerHasIsRefused) {
    SetBodyText(u"abcd\nefgh");
    PlaceCaretAt(7);
    ASSERT_EQ(Call(&CEditPublic::PointReferPage), 0);
    // The point still says index 7, but the new text has two characters. The caret goes to 1, a
    // valid place, so the refusal comes from the point and not from the caret.
    SetBodyText(u"ab");
    PlaceCaretAt(1);
    EXPECT_FALSE(Call(&CEditPublic::InsertReferPage));
    EXPECT_EQ(Control().GetLastError(), CPageRefInsertion::kFailed);
    EXPECT_TRUE(FieldsOfKind(CPageRefManager::kReferenceKind).empty());
    // A refusal must leave neither half behind: a mark without its reference would be as wrong as
    // a reference without its mark.
    EXPECT_TRUE(FieldsOfKind(CPageRefManager::kAnchorKind).empty());
}

TEST_F(NumberingInsertionTest, OutsideTheEditingModesNothingGoesIn) {
    SetBodyText(u"abcd");
    PlaceCaretAt(2);
    ASSERT_NE(Control().SetFunctionMode(4), -1);
    // The arguments are the ones that succeed in the first test, and the caret was placed before
    // the switch, so the refusal comes from function mode 4.
    EXPECT_EQ(Call(&CEditPublic::InsertNumbering, {1, -1}), CNumberingInsertion::kFailed);
    EXPECT_TRUE(FieldsOfKind(CNumberingSettings::kNumberingKind).empty());
}

}  // namespace
}  // namespace vlk::testing::numbering_insertion
