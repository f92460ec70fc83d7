// Typing in correction mode: the typed text goes into an insertion mark of the corrector, which
// takes further text typed at its end; another corrector's text starts a mark of its own.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "control/editing/correction_record.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/layout/line_record_queries.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "platform/base/clock.h"
#include "tests/control/editing/correction_fixture.h"

namespace vlk {
namespace {

using testing::CorrectionTypingTest;

TEST_F(CorrectionTypingTest, TypedTextGoesIntoAnInsertionMarkThatTakesTheTextTypedAtItsEnd) {
    SetBodyText(u"ab");
    PlaceCaret(1);
    ASSERT_EQ(Type(u"X"), 1);
    ASSERT_EQ(Fields().GetFieldKind(1), 65);
    uint32_t value = 0;
    ASSERT_EQ(Fields().GetFieldFlags(1, value), 1);
    EXPECT_EQ(value, 0x10C27u);
    EXPECT_EQ(Fields().GetFieldDataLength(1), 74);
    EXPECT_EQ(MarkText(1), u"X");
    const CCorrectionRecord record = RecordAt(1);
    EXPECT_EQ(record.Correctors(), u"Aoi");
    EXPECT_EQ(record.Units()[2], 2);  // the underline kind
    const std::u16string once = BodyText();
    EXPECT_EQ(once.front(), u'a');
    EXPECT_EQ(once.back(), u'b');

    ASSERT_EQ(Type(u"Y"), 1);  // the caret stands after the mark: the mark takes the unit
    EXPECT_EQ(MarkText(1), u"XY");
    EXPECT_EQ(BodyText().size(), once.size() + 1);

    CTextAttrRecord typed{};
    const int32_t at = Fields().SkipFieldAndParams(1) - 6;  // the "Y" before the end mark
    ASSERT_EQ(Body()->GetCharAttrs(at, 1, &typed), 1);
    EXPECT_EQ(typed.LineKinds & 0xFu, 2u);
    EXPECT_EQ(typed.CharColor, 0xFF00u);
}

// A unit with its own record goes into the corrector's mark as typed text does; in overwrite
// mode only at the text's end, inside the text nothing is replaced.
TEST_F(CorrectionTypingTest, AUnitWithItsOwnRecordGoesIntoAnInsertionMark) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t caret;
        int result;
        int32_t markAt;  // -1: the text stays as it was
    };
    const Case cases[] = {
        {"inserted inside the text", CEditParaCursor::kInsertModeInsert, 1, 1, 1},
        {"overwrite mode at the text's end", CEditParaCursor::kInsertModeOverwrite, 2, 1, 2},
        {"overwrite mode inside the text", CEditParaCursor::kInsertModeOverwrite, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(u"ab");
        PlaceCaret(c.caret);
        root_->GetEditSetup().SetInsertMode(c.mode);
        CEditParaCursor& cursor = root_->GetEditCursor();
        EXPECT_EQ(cursor.InsertUnitAtCaret(root_->GetCaret(), u'X', CTextAttrRecord::Blank()), c.result);
        if (c.markAt >= 0) {
            ASSERT_EQ(Fields().GetFieldKind(c.markAt), CCorrectionRecord::kInsertionKind);
            EXPECT_EQ(MarkText(c.markAt), u"X");
        } else {
            EXPECT_EQ(BodyText(), u"ab");
        }
        root_->GetEditSetup().SetInsertMode(CEditParaCursor::kInsertModeInsert);
    }
}

TEST_F(CorrectionTypingTest, AnotherCorrectorsTextStartsAMarkOfItsOwn) {
    SetBodyText(u"ab");
    PlaceCaret(1);
    ASSERT_EQ(Type(u"X"), 1);
    const size_t once = BodyText().size();
    document_.setup.corrector = u"Ben";
    ASSERT_EQ(Type(u"Y"), 1);
    EXPECT_EQ(MarkText(1), u"X");
    EXPECT_EQ(BodyText().size(), 2 * once - 2);  // a second mark of the same length
    const int32_t second = Fields().SkipFieldAndParams(1);
    ASSERT_EQ(Fields().GetFieldKind(second), CCorrectionRecord::kInsertionKind);
    EXPECT_EQ(RecordAt(second).Correctors(), u"Ben");
}

TEST_F(CorrectionTypingTest, SpacesThatReachAPlaceBeyondTheTextFormTheMarkThatTakesTheUnits) {
    SetBodyText(u"ab");
    CEditParaCursor& cursor = root_->GetEditCursor();
    PlaceCaret(0);
    ASSERT_EQ(cursor.PrepareCaret(root_->GetCaret()), 1);
    ASSERT_EQ(cursor.SeekPara(0), 0);
    CALineItemArray* items = cursor.GetParaLineLayout(0);
    ASSERT_NE(items, nullptr);
    CALineItem filler;
    filler.Pos = -1;
    filler.Code = u' ';
    ASSERT_EQ(AppendFillerItem(*items, filler), 1);
    const std::u16string typed = u"X";
    ASSERT_EQ(cursor.InsertWithCorrection(root_->GetCaret(), 4, 0, {typed.data(), typed.size()}, 0), 1);
    ASSERT_EQ(Fields().GetFieldKind(2), CCorrectionRecord::kInsertionKind);
    EXPECT_EQ(MarkText(2), u"  X");
    EXPECT_EQ(BodyText().substr(0, 2), u"ab");
}

TEST_F(CorrectionTypingTest, InOverwriteModeOnlyTheTextsEndTakesTypedText) {
    struct Case {
        const char* name;
        int32_t caret;
        int32_t result;
        int32_t markAt;  // -1: the text stays as it was
    };
    const Case cases[] = {
        {"at the text's end a mark is inserted", 2, 1, 2},
        {"inside the text nothing is replaced", 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(u"ab");
        root_->GetEditSetup().SetInsertMode(CEditParaCursor::kInsertModeOverwrite);
        PlaceCaret(c.caret);
        EXPECT_EQ(Type(u"X"), c.result);
        if (c.markAt >= 0) {
            EXPECT_EQ(MarkText(c.markAt), u"X");
        } else {
            EXPECT_EQ(BodyText(), u"ab");
        }
        root_->GetEditSetup().SetInsertMode(CEditParaCursor::kInsertModeInsert);
    }
}

}  // namespace
}  // namespace vlk
