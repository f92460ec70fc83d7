// One unit with its own attribute record at the caret, by the insert mode.

#include <gtest/gtest.h>

#include <string>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/textstore/text_attr_record.h"
#include "tests/control/editing/typing_fixture.h"

namespace vlk {
namespace {

using testing::DocumentState;
using testing::TypingTest;

// Puts single units with an attribute record of their own at the caret and checks the text, the
// caret, the error and the stored record. Every insertion runs through Put, with the fixture's
// document state attached, so a test makes the document refuse just by setting its word. The
// insert mode decides between inserting, overwriting and refusing, and a replaceable selection is
// taken out as in typing. The bit below is the one that makes the document refuse edits.
constexpr uint32_t kDisapproveEditingBit = 1u << 29;

class UnitInsertionTest : public TypingTest {
protected:
    void SetUp() override {
        TypingTest::SetUp();
        // Set after the base set-up, which has to provide root_ first; TearDown goes the other way
        // round and detaches the state before the base cleans up.
        root_->SetDocumentSite(&document_);
    }
    void TearDown() override {
        root_->SetDocumentSite(nullptr);
        TypingTest::TearDown();
    }
    CEditParaCursor& Cursor() { return root_->GetEditCursor(); }
    CEditCaret& Caret() { return root_->GetCaret(); }
    int Put(char16_t unit, const CTextAttrRecord& record) {
        // Without this, an error left by an earlier refusal would still show after an insertion
        // that succeeds.
        Cursor().ClearError();
        return Cursor().InsertUnitAtCaret(Caret(), unit, record);
    }
    DocumentState document_;
};

TEST_F(UnitInsertionTest, TheUnitGoesInByTheInsertModeWithItsOwnRecord) {
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    struct Case {
        const char* name;
        int32_t mode;
        int result;
        std::u16string after;
        int32_t caretAfter;
        int32_t error;
    };
    const Case cases[] = {
        {"inserted before the caret's element", CEditParaCursor::kInsertModeInsert, 1, u"aXbc", 2, 0},
        {"overwriting the caret's element", CEditParaCursor::kInsertModeOverwrite, 1, u"aXc", 2, 0},
        {"refused in the third mode", CEditParaCursor::kInsertModeNeither, 0, u"abc", 1, 212},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is set and the caret placed in insert mode, so the mode left by the last round
        // has no part in preparing this one.
        root_->GetEditSetup().SetInsertMode(CEditParaCursor::kInsertModeInsert);
        SetBodyText(u"abc");
        PlaceCaret(1);
        root_->GetEditSetup().SetInsertMode(c.mode);
        EXPECT_EQ(Put(u'X', bold), c.result);
        EXPECT_EQ(BodyText(), c.after);
        EXPECT_EQ(Caret().GetCharIndex(), c.caretAfter);
        EXPECT_EQ(Cursor().GetError(), c.error);
        if (c.result == 1) {
            CTextAttrRecord record{};
            // Inserted or overwriting, X stands at 1. Its stored record must equal the one passed
            // in, not that of the text around it.
            ASSERT_EQ(Body()->GetCharAttrs(1, 1, &record), 1);
            EXPECT_EQ(record, bold);
        }
    }
    root_->GetEditSetup().SetInsertMode(CEditParaCursor::kInsertModeInsert);
}

TEST_F(UnitInsertionTest, AnInsertionEmptiesTheUndeleteBufferAndARefusalKeepsEverything) {
    SetBodyText(u"abc");
    PlaceCaret(1);
    // Takes b out, which leaves "ac" and gives the undelete buffer something to lose.
    ASSERT_EQ(Cursor().DeleteAtCaret(Caret(), 1), 1);
    ASSERT_FALSE(Cursor().GetUndeleteBuffer().IsEmpty());
    document_.word = kDisapproveEditingBit;
    EXPECT_EQ(Put(u'X', CTextAttrRecord::Blank()), 0);
    EXPECT_EQ(BodyText(), u"ac");
    // The buffer is given up only once an insertion succeeds, so after a refusal the deleted b can
    // still be brought back.
    EXPECT_FALSE(Cursor().GetUndeleteBuffer().IsEmpty());
    document_.word = 0;
    EXPECT_EQ(Put(u'X', CTextAttrRecord::Blank()), 1);
    EXPECT_EQ(BodyText(), u"aXc");
    EXPECT_TRUE(Cursor().GetUndeleteBuffer().IsEmpty());
}

TEST_F(UnitInsertionTest, TheUnitReplacesASelectionThatTypingWouldReplace) {
    SetBodyText(u"abcdef");
    PlaceCaret(1);
    ASSERT_EQ(Cursor().PrepareCaret(Caret()), 1);
    ASSERT_EQ(Caret().Move(3, CEditCaret::kSelectExtend), 1);
    ASSERT_EQ(Caret().Move(3, CEditCaret::kSelectExtend), 1);
    Control().SetSelectionEdit(1);
    root_->GetEditSetup().SetReplaceSelected(true);
    // X takes the place of b and c in one call, with no separate deletion beforehand, and the
    // caret ends behind it at 2.
    EXPECT_EQ(Put(u'X', CTextAttrRecord::Blank()), 1);
    EXPECT_EQ(BodyText(), u"aXdef");
    EXPECT_EQ(Caret().GetCharIndex(), 2);
    EXPECT_FALSE(Caret().HasOpenRange());
}

}  // namespace
}  // namespace vlk
