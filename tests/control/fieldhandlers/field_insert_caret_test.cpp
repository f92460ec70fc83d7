// Where the caret goes when a handler inserts a field: a caret that stood at the place goes on
// behind the new field, as behind typed text, one behind it keeps its character and one before
// it stays.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "control/editing/edit_caret.h"
#include "control/fieldhandlers/memo_field_handler.h"
#include "control/fieldhandlers/note_field_handler.h"
#include "control/search/summary_interface.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

class FieldInsertCaretTest : public FieldTextFixture {
protected:
    using Inserter = std::function<int32_t(CEditPublic&, const CTextPos&)>;

    static int32_t InsertMemo(CEditPublic& edit, const CTextPos& at) {
        CMemoFieldHandler handler(edit, at);
        return handler.Insert(CMemoFieldSettings{u"メモ", u"note", {1}});
    }
    static int32_t InsertNote(CEditPublic& edit, const CTextPos& at) {
        CNoteFieldHandler handler(edit, at);
        return handler.Insert(3);
    }

    // The caret's index after a field went in at 2 of "abcd" with the caret at caretAt, and the
    // units the field took.
    std::pair<int32_t, int32_t> CaretAfterInsert(const Inserter& insert, int32_t caretAt) {
        SetBodyText(u"abcd");
        CEditCaret& caret = EditRoot().GetCaret();
        EXPECT_NE(caret.MoveToCharIndexQuiet(caretAt), 0);
        const auto before = static_cast<int32_t>(BodyText().size());
        EXPECT_EQ(insert(EditRoot(), At(2)), 1);
        return {caret.GetCharIndex(), static_cast<int32_t>(BodyText().size()) - before};
    }
};

TEST_F(FieldInsertCaretTest, ACaretAtOrBehindThePlaceKeepsItsCharacterAndOneBeforeItStays) {
    for (const Inserter& insert : {Inserter(InsertMemo), Inserter(InsertNote)}) {
        const auto [atPlace, units] = CaretAfterInsert(insert, 2);
        ASSERT_GT(units, 0);
        EXPECT_EQ(atPlace, 2 + units) << "a caret in the middle of the text";
        EXPECT_EQ(CaretAfterInsert(insert, 1).first, 1);
        EXPECT_EQ(CaretAfterInsert(insert, 3).first, 3 + units) << "a caret behind the place keeps its character";
    }
}

// The comment mark's character is underlined in red and, while the document shows its summary
// highlighted, marked as summary text.
TEST_F(FieldInsertCaretTest, ACommentMarkIsSummaryTextUnderSummaryHighlighting) {
    constexpr int32_t kMarkCharacter = 2 + 20;  // behind the field item and its parameter item
    for (const bool highlighted : {false, true}) {
        SCOPED_TRACE(highlighted);
        if (highlighted) {
            CSmIFace* summary = Control().GetDocumentModel()->GetSmIFace(1);
            ASSERT_NE(summary, nullptr);
            summary->SetStatus(CNoteFieldHandler::kSummaryHighlighted);
        }
        SetBodyText(u"abcd");
        ASSERT_EQ(InsertNote(EditRoot(), At(2)), 1);
        CTextAttrRecord record = CTextAttrRecord::Blank();
        ASSERT_NE(Body()->GetCharAttr(kMarkCharacter, record), 0);
        EXPECT_EQ(BodyText()[kMarkCharacter], CNoteFieldHandler::kMark);
        EXPECT_EQ(record.CharColor, CNoteFieldHandler::kMarkColor);
        EXPECT_NE(record.Flags & CTextAttrRecord::kUnderLinePresent, 0u);
        EXPECT_EQ((record.Flags >> CTextAttrRecord::kMarkShift) & 3u, highlighted ? 1u : 0u);
    }
}

}  // namespace
}  // namespace vlk::testing
