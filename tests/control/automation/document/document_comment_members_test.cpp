// IEdit's InsertComment and DeleteComment through the document object: the note goes into the
// document's note table and its field into the text, and both go again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/links/note_table.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "tests/support/fixed_engine.h"

namespace vlk::document_comment_test {
namespace {

// A member's answer: its kind and its value as a number.
struct Answer {
    uint32_t type = kelto::macro_type::kEmpty;
    int32_t value = 0;
    // An empty result is not converted but gives the value 0, so a caller that must tell "no
    // answer" from an answered 0 has to look at the type.
    static Answer Of(const kelto::CMacroValue& result) {
        const uint32_t type = result.GetType();
        return {type, type == kelto::macro_type::kEmpty ? 0 : result.ToLong()};
    }
    uint32_t GetType() const { return type; }
    int32_t ToLong() const { return value; }
    bool ToBool() const { return value != 0; }
};

constexpr uint32_t kMethod = 1;
constexpr uint16_t kNoteKind = 25;

// Drives the comment members the way a macro would: the Edit object is fetched once from the
// document by name, and the tests then call its members through late binding while they check the
// note table and the body directly.
class DocumentCommentMembersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        engine_.SetBodyText(u"abcdef");
        document_ = std::make_unique<CVireonDocument>(engine_.Control());
        kelto::CMacroValue edit;
        kelto::CMacroArgs none(0);
        kelto::CDispatchPart& part = document_->DispatchPart();
        part.InvokeByDispid(part.GetDispidOfName(u"Edit"), u"Edit", 2, none, edit);
        edit_ = static_cast<kelto::CDispatchPart*>(edit.GetObject());
        ASSERT_NE(edit_, nullptr);
        // The local value gives up its reference when SetUp returns, so the fixture takes one of
        // its own to keep the pointer valid until TearDown.
        edit_->AddRef();
    }
    void TearDown() override {
        // The objects go in the reverse order of their making: the Edit reference, the document,
        // then the engine beneath both. The pointer is still null when SetUp stopped at one of its
        // assertions.
        if (edit_ != nullptr) edit_->Release();
        document_.reset();
        engine_.Control().DestroyEngine();
    }

    Answer Edit(const char16_t* name, std::vector<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
        std::vector<const kelto::CMacroArgSpec*> pointers;
        // The loop variable has to be a reference: the frame is filled from the addresses of the
        // elements in the arguments vector, and a copy would be gone after its turn of the loop.
        for (const kelto::CMacroArgSpec& given : arguments) pointers.push_back(&given);
        frame.SetFromSpecs(pointers);
        kelto::CMacroValue result;
        edit_->InvokeByDispid(edit_->GetDispidOfName(name), name, kMethod, frame, result);
        return Answer::Of(result);
    }
    void CaretAt(int32_t index) {
        CEditCaret& caret = GetEditRoot(engine_.Control())->GetCaret();
        // A failed ASSERT in this helper leaves the helper and not the test, which runs on with
        // the caret where it was.
        ASSERT_EQ(caret.MoveToCharIndex(index, 2, 0), 1);
    }
    // The table may be missing, so the tests that insert a comment by its text assert the pointer
    // before they read the notes.
    CNoteTable* Notes() { return GetDocumentModel(engine_.Control())->GetNoteTable(0); }
    // The position of the first note field in the body; -1 when there is none.
    int32_t NoteFieldAt() {
        CTextStore* body = engine_.Body();
        CTextFieldAccess fields(body, GetDocumentModel(engine_.Control()));
        int32_t pos = 0;
        // The search writes the place it found back into pos, which is why pos serves both as its
        // start and as the answer.
        return fields.FindFieldOfKind(pos, body->GetCount(), kNoteKind) != 0 ? pos : -1;
    }

    testing::FixedEngine engine_;
    std::unique_ptr<CVireonDocument> document_;
    kelto::CDispatchPart* edit_ = nullptr;
};

TEST_F(DocumentCommentMembersTest, InsertCommentAnchorsANoteAndDeleteCommentTakesItAway) {
    CaretAt(3);
    const int32_t length = engine_.Body()->GetCount();
    EXPECT_EQ(Edit(u"InsertComment", {kelto::CMacroArgSpec().SetWide(u"check this"),
                                      kelto::CMacroArgSpec().SetWide(u"Sato")})
                  .ToLong(),
              0);
    ASSERT_NE(Notes(), nullptr);
    ASSERT_EQ(Notes()->Count(), 1u);
    // This is a reference into the table's own entry, so it is read before DeleteComment empties
    // the table.
    const Note& note = Notes()->Notes().begin()->second;
    EXPECT_EQ(note.text, u"check this");
    EXPECT_EQ(note.annotator, u"Sato");
    EXPECT_EQ(NoteFieldAt(), 3);
    // The mark: kind 25, attribute value 0x510107, the note's key as its data and "※" as its
    // result, underlined in red; 26 units in all.
    EXPECT_EQ(engine_.Body()->GetCount() - length, 26);
    {
        CTextFieldAccess fields(engine_.Body(), GetDocumentModel(engine_.Control()));
        uint32_t flags = 0;
        ASSERT_EQ(fields.GetFieldFlags(3, flags), 1);
        EXPECT_EQ(flags, 0x510107u);
        char16_t key = 0;
        ASSERT_EQ(fields.GetFieldLinkData(3, kNoteKind, &key), 1);
        // The field's data ties the mark in the text to its entry in the table: the unit stored
        // there is the entry's key, narrowed to 16 bits.
        EXPECT_EQ(key, static_cast<char16_t>(Notes()->Notes().begin()->first));
        const int32_t shown = fields.SkipFieldAndParams(3) - 6;
        char16_t mark = 0;
        CTextAttrRecord look{};
        ASSERT_EQ(engine_.Body()->GetCharsAndAttrs(shown, 1, &mark, &look), 1);
        EXPECT_EQ(mark, u'\u203B');
        EXPECT_EQ(look.LineKinds & 0xF, 1);
        EXPECT_EQ(look.CharColor, 255u);
    }

    // The caret is not moved in between: the command finds the comment from where InsertComment
    // left the caret. It answers 1 for a comment taken away, and the repeated call below answers
    // 0.
    EXPECT_EQ(Edit(u"DeleteComment").ToLong(), 1);
    EXPECT_EQ(Notes()->Count(), 0u);
    EXPECT_EQ(NoteFieldAt(), -1);
    EXPECT_EQ(engine_.Body()->GetCount(), length);
    EXPECT_EQ(Edit(u"DeleteComment").ToLong(), 0);
}

TEST_F(DocumentCommentMembersTest, UndoTakesTheCommentBackWithItsNoteAndRedoPutsBothAgain) {
    CaretAt(3);
    const int32_t length = engine_.Body()->GetCount();
    ASSERT_EQ(Edit(u"InsertComment", {kelto::CMacroArgSpec().SetWide(u"a"), kelto::CMacroArgSpec().SetWide(u"b")})
                  .ToLong(),
              0);
    // The field is checked before Undo so that its absence afterwards is known to come from Undo.
    ASSERT_EQ(NoteFieldAt(), 3);
    kelto::CMacroArgs none(0);
    kelto::CMacroValue result;
    kelto::CDispatchPart& part = document_->DispatchPart();
    part.InvokeByDispid(part.GetDispidOfName(u"Undo"), u"Undo", kMethod, none, result);
    EXPECT_EQ(NoteFieldAt(), -1);
    EXPECT_EQ(engine_.Body()->GetCount(), length);
    // The note goes with its field (no note is left that no field points to) and comes back
    // with it.
    EXPECT_EQ(Notes()->Count(), 0u);
    part.InvokeByDispid(part.GetDispidOfName(u"Redo"), u"Redo", kMethod, none, result);
    EXPECT_EQ(NoteFieldAt(), 3);
    ASSERT_EQ(Notes()->Count(), 1u);
    EXPECT_EQ(Notes()->Notes().begin()->second.text, u"a");
    EXPECT_EQ(Notes()->Notes().begin()->second.annotator, u"b");
}

TEST_F(DocumentCommentMembersTest, LongTextsAreCutToWhatANoteKeeps) {
    CaretAt(0);
    // Both strings are named locals because the arguments are given their c_str pointers, which
    // must stay valid for the whole call.
    const std::u16string text(600, u'x');
    const std::u16string name(80, u'n');
    EXPECT_EQ(Edit(u"InsertComment", {kelto::CMacroArgSpec().SetWide(text.c_str()),
                                      kelto::CMacroArgSpec().SetWide(name.c_str())})
                  .ToLong(),
              0);
    ASSERT_NE(Notes(), nullptr);
    ASSERT_EQ(Notes()->Count(), 1u);
    const Note& note = Notes()->Notes().begin()->second;
    // The check shows a cut only while 600 and 80 units exceed the two limits; if the limits grow
    // past these lengths, the inputs must grow too.
    EXPECT_EQ(note.text.size(), Note::kMaxText);
    EXPECT_EQ(note.annotator.size(), Note::kMaxAnnotator);
}

TEST_F(DocumentCommentMembersTest, DeleteCommentAnswersZeroWhereThereIsNoComment) {
    CaretAt(2);
    EXPECT_EQ(Edit(u"DeleteComment").ToLong(), 0);
    // The body counts the six letters and one unit more, so 7 means that nothing was taken out.
    EXPECT_EQ(engine_.Body()->GetCount(), 7);
}

}  // namespace
}  // namespace vlk::document_comment_test
