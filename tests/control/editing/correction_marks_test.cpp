// Deletion marks, and the accepting and cancelling of correction marks: deleted text stays in
// the text inside a deletion mark that a neighbouring deletion extends, and a resolved mark
// leaves its text plain or takes it with it.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/editing/correction_record.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "tests/control/editing/correction_fixture.h"

namespace vlk {
namespace {

using testing::CorrectionTypingTest;

// Marks, extends and resolves corrections in a body of a few letters and reads back the mark's
// text, its record, the attributes and the caret. Deletions go either straight to MarkSpanDeleted
// or through the caret's Delete and BackSpace, while accepting, cancelling and inserting are
// called by member name through the dispatch part. A mark's own codes take up units of the text,
// so a position behind a mark is taken from CodeEnd and not counted from the letters.
class CorrectionMarksTest : public CorrectionTypingTest {
protected:
    // The base class must run first: it fills the rest of the setup and hands the root the address
    // of document_. Values written afterwards are therefore seen by the root without attaching the
    // document again.
    void SetUp() override {
        CorrectionTypingTest::SetUp();
        document_.setup.deleteStrikeThroughType = 3;
        document_.setup.deleteStrikeThroughColor = 0xAA;
    }
    CEditParaCursor& Cursor() { return root_->GetEditCursor(); }
    // MarkSpanDeleted with the caret's text current.
    int Delete(int32_t position, int32_t n, bool backward, int32_t& caretIndex) {
        // MarkSpanDeleted takes a bare position, so the text it means has to be made current
        // first. The check is an EXPECT because gtest's ASSERT macros do not compile in a function
        // that returns a value.
        EXPECT_EQ(Cursor().PrepareCaret(root_->GetCaret()), 1);
        return Cursor().MarkSpanDeleted(position, n, backward, caretIndex);
    }
    CTextAttrRecord RecordOf(int32_t position) {
        CTextAttrRecord record{};
        EXPECT_EQ(Body()->GetCharAttrs(position, 1, &record), 1);
        return record;
    }
    int32_t CodeEnd(int32_t mark) { return Fields().SkipFieldAndParams(mark); }
    // An IEdit member by name, as a host calls it, with one string argument or none.
    int32_t Member(const char16_t* name, const std::u16string* text = nullptr) {
        kelto::CMacroArgSpec spec;
        if (text != nullptr) spec.SetWide(text->c_str());
        kelto::CMacroArgs frame(text != nullptr ? 1 : 0);
        // A braced list cannot be an operand of the conditional operator, so both branches spell
        // out the vector's type. The list has as many entries as the frame was made for, 1 or 0.
        const std::vector<const kelto::CMacroArgSpec*> specs =
            text != nullptr ? std::vector<const kelto::CMacroArgSpec*>{&spec} : std::vector<const kelto::CMacroArgSpec*>{};
        frame.SetFromSpecs(specs);
        kelto::CMacroValue result;
        kelto::CDispatchPart& part = root_->DispatchPart();
        part.InvokeByDispid(part.GetDispidOfName(name), name, 1, frame, result);
        // The number's meaning depends on the member: accepting and cancelling answer 1 when a
        // mark was resolved, while CORRECTIONINSERT answers 0 on success and a larger code when it
        // refuses.
        return result.ToLong();
    }
};

TEST_F(CorrectionMarksTest, DeletedTextStaysStruckThroughInsideADeletionMark) {
    SetBodyText(u"abc");
    int32_t caret = -1;
    ASSERT_EQ(Delete(1, 1, false, caret), 1);
    ASSERT_EQ(Fields().GetFieldKind(1), 66);
    uint32_t value = 0;
    ASSERT_EQ(Fields().GetFieldFlags(1, value), 1);
    EXPECT_EQ(value, 0x10C27u);
    // 74 units is the one length that CCorrectionRecord::FromUnits takes, so RecordAt below can
    // read the data back.
    EXPECT_EQ(Fields().GetFieldDataLength(1), 74);
    EXPECT_EQ(MarkText(1), u"b");
    EXPECT_EQ(caret, CodeEnd(1)) << "Delete leaves the caret after the mark";
    const CCorrectionRecord record = RecordAt(1);
    EXPECT_EQ(record.Units()[0], 0) << "a deletion has no character colour";
    // Unit 2 holds the line type, here the strike-through type 3 that SetUp put in the setup.
    EXPECT_EQ(record.Units()[2], 3);
    EXPECT_EQ(record.Correctors(), u"Aoi");
    // Skipping the field's header and then the parameter's header leads from the mark's start to
    // its first text unit, so this is the record of the struck b.
    const CTextAttrRecord struck = RecordOf(Fields().SkipParamHeader(Fields().SkipFieldHeader(1)));
    // The strike-through kind sits in bits 8 to 11 of LineKinds.
    EXPECT_EQ((struck.LineKinds >> 8) & 0xFu, 3u);
    EXPECT_EQ(struck.DecoColor, 0xAAu);
    EXPECT_NE(struck.Flags & CTextAttrRecord::kStrikeThroughPresent, 0u);
    EXPECT_EQ(BodyText().front(), u'a');
}

TEST_F(CorrectionMarksTest, ADeletionBesideADeletionMarkExtendsItWhoeverMadeIt) {
    SetBodyText(u"abcd");
    int32_t caret = -1;
    ASSERT_EQ(Delete(1, 1, false, caret), 1);
    const size_t withOneMark = BodyText().size();
    // Another corrector takes over before the next deletion. The mark is extended all the same,
    // and the record lists both names, with Ben there once although he deletes twice.
    document_.setup.corrector = u"Ben";
    // The unit after the mark, as Delete goes on: the mark ends right before it.
    ASSERT_EQ(Delete(caret, 1, false, caret), 1);
    EXPECT_EQ(MarkText(1), u"bc");
    EXPECT_EQ(caret, CodeEnd(1));
    // The unit before the mark, as BackSpace goes: the mark starts right after it.
    ASSERT_EQ(Delete(0, 1, true, caret), 1);
    EXPECT_EQ(MarkText(0), u"abc");
    EXPECT_EQ(caret, 0) << "BackSpace leaves the caret before the mark";
    // The deleted letters only move into the mark, so the total length stays what it was after the
    // first deletion. A second mark would add its own codes.
    EXPECT_EQ(BodyText().size(), withOneMark) << "one mark, no second one";
    EXPECT_EQ(RecordAt(0).Correctors(), u"Aoi,Ben");
}

TEST_F(CorrectionMarksTest, DeleteAndBackSpaceInCorrectionModeGrowOneDeletionMark) {
    SetBodyText(u"abcde");
    PlaceCaret(2);
    // The first Delete takes c and leaves the caret after the new mark, right before d. The second
    // therefore finds the mark as its neighbour and extends it to cd.
    ASSERT_EQ(Cursor().DeleteAtCaret(root_->GetCaret(), 2), 1);
    EXPECT_EQ(MarkText(2), u"cd") << "two Deletes, one mark";
    EXPECT_EQ(root_->GetCaret().GetCharIndex(), CodeEnd(2)) << "the caret goes on after the mark";
    PlaceCaret(2);
    ASSERT_EQ(Cursor().BackspaceAtCaret(root_->GetCaret(), 1), 1);
    EXPECT_EQ(MarkText(1), u"bcd") << "BackSpace before the mark extends it";
    EXPECT_EQ(root_->GetCaret().GetCharIndex(), 1);
    EXPECT_EQ(BodyText().front(), u'a');
}

TEST_F(CorrectionMarksTest, AFieldInTheSpanRefusesWithABeepAndChangesNothing) {
    SetBodyText(u"ab");
    PlaceCaret(1);
    ASSERT_EQ(Type(u"X"), 1);  // an insertion mark at 1
    const std::u16string before = BodyText();
    // Cleared after the typing, so that the count below holds only the refusal's beep.
    log_.beeps = 0;
    int32_t caret = -1;
    EXPECT_EQ(Delete(1, 1, false, caret), 0);
    EXPECT_EQ(Cursor().GetError(), 204);
    EXPECT_EQ(BodyText(), before);
    EXPECT_EQ(log_.beeps, 1);
}

TEST_F(CorrectionMarksTest, AcceptAndCancelResolveTheMarkBesideTheCaret) {
    struct Case {
        const char* name;
        bool deletion;
        bool accept;
        bool caretBefore;
        std::u16string text;
    };
    const Case cases[] = {
        {"accepting an insertion keeps its text", false, true, false, u"aXb"},
        {"cancelling an insertion drops it", false, false, true, u"ab"},
        {"accepting a deletion drops the text", true, true, true, u"b"},
        {"cancelling a deletion keeps the text", true, false, false, u"ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(u"ab");
        int32_t mark = 1;
        if (c.deletion) {
            int32_t caret = -1;
            ASSERT_EQ(Delete(0, 1, false, caret), 1);
            mark = 0;
            // Delete has put the position after the mark into caret, so both branches leave the
            // caret touching the mark, on the side that the row asks for.
            PlaceCaret(c.caretBefore ? 0 : caret);
        } else {
            PlaceCaret(1);
            ASSERT_EQ(Type(u"X"), 1);
            PlaceCaret(c.caretBefore ? 1 : CodeEnd(1));
        }
        ASSERT_EQ(Member(c.accept ? u"ACCEPTCORRECTION" : u"CANCELCORRECTION"), 1);
        EXPECT_EQ(BodyText().substr(0, c.text.size()), c.text);
        EXPECT_FALSE(Fields().IsFieldAt(mark));
        // The position is where the mark began, and what stands there depends on the row: X for
        // the accepted insertion, b for the cancelled insertion and the accepted deletion, a for
        // the cancelled deletion.
        const CTextAttrRecord plain = RecordOf(mark);
        EXPECT_EQ(plain.LineKinds, 0u) << "the kept text loses its correction lines";
    }
}

TEST_F(CorrectionMarksTest, AnAcceptedInsertionTakesWhatItsNeighboursShare) {
    SetBodyText(u"ab");
    CTextAttrRecord a = CTextAttrRecord::Blank();
    a.SetBold(true);
    a.CharSize = 1400;
    // Copied before the underline is set, so the neighbours share bold and size 1400 but not the
    // underline.
    CTextAttrRecord b = a;
    a.SetUnderLine(1);
    ASSERT_EQ(Body()->SetCharAttrs(0, 1, &a), 1);
    ASSERT_EQ(Body()->SetCharAttrs(1, 1, &b), 1);
    PlaceCaret(1);
    ASSERT_EQ(Type(u"X"), 1);
    std::array<char16_t, 4> units{};
    std::array<CTextAttrRecord, 4> marked{};
    ASSERT_EQ(Fields().GetParamText(1, 0, units.data(), 4, marked.data()), 1);
    // 0xFF00 is the fixture's insertCharColor. Checking it first shows that the accepting took the
    // colour away, and not that it was missing from the start.
    ASSERT_EQ(marked[0].CharColor, 0xFF00u) << "marked as inserted";
    PlaceCaret(CodeEnd(1));
    ASSERT_EQ(Member(u"ACCEPTCORRECTION"), 1);
    EXPECT_EQ(BodyText().substr(0, 3), u"aXb");
    const CTextAttrRecord accepted = RecordOf(1);
    EXPECT_EQ(accepted.GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    EXPECT_EQ(accepted.CharSize, 1400);
    EXPECT_EQ(accepted.CharColor, 0xFFFFFFFFu) << "the insertion's colour went";
    EXPECT_EQ(accepted.Flags & CTextAttrRecord::kUnderLinePresent, 0u) << "only one neighbour is underlined";
}

TEST_F(CorrectionMarksTest, WithNoMarkBesideTheCaretNothingIsResolved) {
    SetBodyText(u"ab");
    PlaceCaret(1);
    EXPECT_EQ(Member(u"ACCEPTCORRECTION"), 0);
    EXPECT_EQ(Member(u"CANCELCORRECTION"), 0);
    EXPECT_EQ(BodyText().substr(0, 2), u"ab");
}

TEST_F(CorrectionMarksTest, CorrectionInsertMarksTheTextOutsideCorrectionModeAndRefusesLongText) {
    document_.word = 0;
    SetBodyText(u"ab");
    PlaceCaret(1);
    const auto insert = [this](const std::u16string& text) { return Member(u"CORRECTIONINSERT", &text); };
    // 256 units is one more than a mark takes. The text is left as it was, and the 255 units
    // further down go in.
    EXPECT_EQ(insert(std::u16string(256, u'x')), 0x01011B89);
    EXPECT_EQ(BodyText().substr(0, 2), u"ab");
    EXPECT_EQ(insert(u"XY"), 0);
    ASSERT_EQ(Fields().GetFieldKind(1), CCorrectionRecord::kInsertionKind);
    EXPECT_EQ(MarkText(1), u"XY");
    EXPECT_EQ(insert(std::u16string(255, u'z')), 0) << "255 units may go in";
    EXPECT_EQ(insert(u"a\rb"), 0x01010001) << "a mark holds no break";
}

}  // namespace
}  // namespace vlk
