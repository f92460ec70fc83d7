// The text-edit primitives of the line cursor: what they change in the text, what they leave,
// and the error codes of their refusals.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/para_cursor.h"
#include "control/links/numbering_settings.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/failing_insert_accessor.h"

namespace vlk::testing {
namespace {

class ParaCursorEditsTest : public EditEngineFixture {
protected:
    // The store counts its end mark as one unit, so "abcdef" has a count of 7 and yields six
    // characters here. The codes of fields and anchors are part of the returned text, which is why
    // an equal string also proves that no unit of a code was left behind.
    std::u16string BodyText() {
        CTextStore* body = Body();
        std::u16string text(static_cast<size_t>(body->GetCount() - 1), u'\0');
        if (!text.empty()) static_cast<void>(body->GetChars(0, static_cast<int32_t>(text.size()), text.data()));
        return text;
    }
    // A field of kind 10 at pos whose one parameter holds "par".
    int32_t InsertFieldAt(CParaCursor& cursor, int32_t pos) {
        const std::u16string param = u"par";
        // Returns the number of units the field's code takes up. The callers add it to pos to find
        // where the text after the code begins.
        return cursor.InsertField(pos, 10, 0, CTextFieldAccess::kHasParams, nullptr, 0, 1, 0,
                                  static_cast<int32_t>(param.size()), param.data(), nullptr, false);
    }
};

// The result is the number of units really removed, not the number asked for. In "abcdef" the end
// mark stands at index 6, so ten units from index 3 are cut down to the three before it, while a
// start on the mark itself removes nothing and is an error.
TEST_F(ParaCursorEditsTest, DeletionStopsBeforeTheEndMarkAndRefusesNothingToDo) {
    struct Case {
        const char* name;
        int32_t pos;
        int32_t n;
        int32_t result;
        std::u16string text;
        int32_t error;
    };
    const Case cases[] = {
        {"ten units three before the end", 3, 10, 3, u"abc", 0},
        {"inside the text", 1, 2, 2, u"adef", 0},
        {"at the end mark", 6, 1, 0, u"abcdef", CParaCursor::kErrorNothingToDo},
        {"no count", 2, 0, 0, u"abcdef", CParaCursor::kErrorNothingToDo},
        {"negative position", -1, 2, 0, u"abcdef", CParaCursor::kErrorNothingToDo},
    };
    for (const Case& c : cases) {
        // The text and the cursor are made anew for each case, because a case before it may have
        // shortened the text or left an error code in its cursor.
        SetBodyText(u"abcdef");
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SeekPara(0), 0);
        EXPECT_EQ(cursor.DeleteChars(c.pos, c.n, true), c.result) << c.name;
        EXPECT_EQ(BodyText(), c.text) << c.name;
        EXPECT_EQ(cursor.GetError(), c.error) << c.name;
    }
}

TEST_F(ParaCursorEditsTest, ACursorWithoutATextRefusesDeletions) {
    SetBodyText(u"abcdef");
    CParaCursor cursor(State());
    // This takes the text from the cursor only. The body store still exists, so the last check of
    // the test can show that neither refused call reached it.
    cursor.SetText(nullptr, nullptr);
    EXPECT_EQ(cursor.DeleteChars(1, 2, false), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorNothingToDo);
    // Without clearing, the code left by DeleteChars would satisfy the next check even if
    // DeleteUnits set none.
    cursor.ClearError();
    EXPECT_EQ(cursor.DeleteUnits(1, 2, false), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorNothingToDo);
    EXPECT_EQ(BodyText(), u"abcdef");
}

// A deletion that begins on a field's code is widened to the whole code: two units are asked for
// and the answer is the code's full length. The result text "RESULT" lies behind the code and
// stays as ordinary text.
TEST_F(ParaCursorEditsTest, TwoUnitsAtAFieldsStartTakeItsCodeAndLeaveItsResult) {
    SetBodyText(u"abRESULTcd");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    const int32_t code = InsertFieldAt(cursor, 2);
    ASSERT_GT(code, 2);
    EXPECT_EQ(cursor.GetFieldResultStart(2), 2 + code);
    EXPECT_EQ(cursor.DeleteChars(2, 2, true), code);
    EXPECT_EQ(BodyText(), u"abRESULTcd");
}

TEST_F(ParaCursorEditsTest, DeletionStopsAtAFrameAnchorWhoseFrameMayNotGo) {
    SetBodyText(u"abcd");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    // The 7 identifies the frame, and FindFrameAnchor looks the anchor up by it. The return value
    // is the anchor's length in units, which the later counts build on.
    const int32_t anchor = cursor.InsertFrameAnchor(2, 7, false, true);
    ASSERT_GT(anchor, 0);
    EXPECT_EQ(cursor.FindFrameAnchor(0, -1, 7), 2);
    EXPECT_EQ(cursor.IsFieldDeletable(2), 0);
    // With no frame controller no frame may be deleted.
    EXPECT_EQ(cursor.DeleteChars(1, 10, true), 1);
    EXPECT_EQ(cursor.FindFrameAnchor(0, -1, 7), 1);
    // The first deletion took only "b", so the anchor has moved from index 2 to 1 and this call
    // starts right on it. No unit before the anchor is left to remove, so the call fails instead
    // of returning a shortened count.
    EXPECT_EQ(cursor.DeleteChars(1, 10, true), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorStoreRefused);
    // Element by element the kept anchor is stepped over and the unit after it goes.
    EXPECT_EQ(cursor.DeleteElements(1, anchor + 1), 1);
    EXPECT_EQ(cursor.FindFrameAnchor(0, -1, 7), 1);
    EXPECT_EQ(Body()->GetCount() - 1, 2 + anchor);
}

// ClassifyItemAt answers a type and fills in a length and a class. Type -1 stands for a position
// where no coded item starts, and the class then tells a plain character (0), a tab (2) and the
// text's end (4) apart.
TEST_F(ParaCursorEditsTest, ElementsAreClassifiedByWhatStartsThere) {
    SetBodyText(u"a\tbc");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    const int32_t code = InsertFieldAt(cursor, 2);
    ASSERT_GT(code, 0);
    const int32_t end = Body()->GetCount() - 1;
    struct Case {
        int32_t pos;
        int32_t type;
        int32_t length;
        int32_t cls;
    };
    const Case cases[] = {
        {0, -1, 1, 0},                          // an ordinary character
        {1, -1, 1, 2},                          // a tab
        {2, 0, code, 0},                        // a field: up to its result text
        {2 + code - kEndMarkLength, 2, 5, 0},   // the end mark of its parameter
        {end, -1, 0, 4},                        // the text's end
        {-1, -1, 0, 0},                         // no position
    };
    for (const Case& c : cases) {
        // No case expects -7, so an output that the call leaves unwritten fails the comparison,
        // even for the position -1.
        int32_t length = -7;
        int32_t cls = -7;
        EXPECT_EQ(cursor.ClassifyItemAt(c.pos, length, cls), c.type) << c.pos;
        EXPECT_EQ(length, c.length) << c.pos;
        EXPECT_EQ(cls, c.cls) << c.pos;
    }
    // The field's end is given as one unit past the start of its closing end mark, not as the end
    // of the whole code. A position without a field, such as the "a" at 0, answers 0.
    EXPECT_EQ(cursor.GetFieldEnd(2), 2 + code - kEndMarkLength + 1);
    EXPECT_EQ(cursor.GetFieldEnd(0), 0);
}

TEST_F(ParaCursorEditsTest, AnItemLengthPastTheTextEndsAtTheTextsEnd) {
    // The second paragraph starts with an attribute block whose stored length is the largest
    // there is: the queries end it at the text's end, and the item-paragraph reads step by it.
    SetBodyText(std::u16string(u"ab\n") + std::u16string{0x1C, item_type::kAttrBlock, 0xFFFF, 0x7FFF} + u"cd");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    // The paragraph starts at index 3, after "ab" and the break. The four units of the block and
    // "cd" make 6 units up to the end mark, and that is the length both queries must report in
    // place of the stored one.
    const int32_t toEnd = Body()->GetCount() - 1 - 3;
    int32_t length = 0;
    int32_t cls = 0;
    EXPECT_EQ(cursor.ClassifyItemAt(3, length, cls), item_type::kAttrBlock);
    EXPECT_EQ(length, toEnd);
    EXPECT_EQ(cursor.ParseItemAt(3, length), item_type::kAttrBlock);
    EXPECT_EQ(length, toEnd);
    Code32Header header{};
    EXPECT_FALSE(cursor.ReadItemParagraph(1, header));
}

TEST_F(ParaCursorEditsTest, ElementDeletionKeepsProtectedFieldsAndStopsAtTheEnd) {
    SetBodyText(u"abRcd");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    const std::u16string param = u"p";
    // The added 0x400 flag is what makes this field undeletable, as the IsFieldDeletable check
    // below confirms.
    const int32_t code = cursor.InsertField(2, 10, 0, CTextFieldAccess::kHasParams | 0x400, nullptr, 0, 1, 0, 1,
                                            param.data(), nullptr, false);
    ASSERT_GT(code, 0);
    EXPECT_EQ(cursor.IsFieldDeletable(2), 0);
    // "b", the protected field (passed), "R" and "c" go; the field's code stays.
    EXPECT_EQ(cursor.DeleteElements(1, 1 + code + 2), 1);
    const std::u16string text = BodyText();
    EXPECT_EQ(text.front(), u'a');
    EXPECT_EQ(text.size(), static_cast<size_t>(code + 2));
    EXPECT_EQ(text.back(), u'd');
    // The index equals the text's size, so it is the end mark. DeleteElements reports its own code
    // for this place, where DeleteChars answers kErrorNothingToDo.
    EXPECT_EQ(cursor.DeleteElements(static_cast<int32_t>(text.size()), 1), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorAtTextEnd);
}

TEST_F(ParaCursorEditsTest, ElementDeletionPassesADamagedItemOnlyToTheTextsEnd) {
    // A parameter item whose header claims the largest length an item can store.
    const std::u16string text = u"a" + std::u16string{0x1C, item_type::kParam, 0xFFFF, 0x7FFF, 0, 0} + u"bc";
    SetBodyText(text);
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    // The three units asked for begin at the damaged item, which is passed over and not deleted.
    // Its claimed length is cut at the text's end, so nothing is left to delete, yet the call
    // still answers 1.
    EXPECT_EQ(cursor.DeleteElements(1, 3), 1);
    EXPECT_EQ(BodyText(), text);
}

TEST_F(ParaCursorEditsTest, AnInsertionOfNothingIsRefusedAndReportsNothing) {
    SetBodyText(u"abc");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    const char16_t unit = u'x';
    // Position and pointer are both valid, so the zero count alone causes the refusal. The highest
    // touched paragraph stays at -1, its value in a new cursor, so no paragraph is reported as
    // changed.
    EXPECT_EQ(cursor.InsertChars(1, 0, &unit, true), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorNothingToDo);
    EXPECT_EQ(cursor.GetHighestTouchedPara(), -1);
    EXPECT_EQ(BodyText(), u"abc");
}

TEST_F(ParaCursorEditsTest, ABreakRunGoesInWholeOrNotAtAll) {
    SetBodyText(u"abc");
    {
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SeekPara(0), 0);
        EXPECT_EQ(cursor.InsertBreakRun(1, 0, 2, 3, 0), 3);
        EXPECT_EQ(BodyText(), u"a\f\f\fbc");
    }
    SetBodyText(u"abc");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    TextAccessorPtr inner = cursor.GetTextAccess().GetTextAccessor(0);
    ASSERT_NE(inner, nullptr);
    // The cursor's accessor is moved into a wrapper that makes the run fail, and the wrapper takes
    // ownership of it. Edits still go to the same body, so BodyText would show any break that had
    // gone in before the refusal and was not taken out again.
    cursor.SetText(cursor.GetAreaLayout(), TextAccessorPtr(new FailingInsertAccessor(std::move(inner), 3)));
    EXPECT_EQ(cursor.InsertBreakRun(1, 0, 2, 3, 0), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorStoreRefused);
    EXPECT_EQ(BodyText(), u"abc");
}

TEST_F(ParaCursorEditsTest, TheGroupBlockIsCopiedOnlyAfterTheParagraphsFirstLine) {
    SetBodyText(u"abc\ndef");
    CParaCursor cursor(State());
    EXPECT_EQ(cursor.CopyGroupAttrBlock(0, false), 0);
    EXPECT_EQ(cursor.CopyGroupAttrBlock(1, false), 0);
    EXPECT_EQ(BodyText(), u"abc\ndef");
}

}  // namespace
}  // namespace vlk::testing

namespace vlk::testing {
namespace {

// A chapter field deleted at the cursor, by each way of deleting: the next chapter is numbered
// again and the reference to the deleted one shows its lost target at once; one undo step
// brings the field and both results back.
TEST_F(ParaCursorEditsTest, DeletingAReferencedChapterRenumbersAndShowsTheLostTargetAtOnce) {
    struct Case {
        const char* how;
        // The length is needed by DeleteChars alone. DeleteElements gets a count of 1 and
        // RemoveField only the position, and both must still take the whole field.
        std::function<int32_t(CParaCursor&, int32_t pos, int32_t length)> remove;
    };
    const Case cases[] = {
        {"DeleteChars", [](CParaCursor& cursor, int32_t pos, int32_t length) { return cursor.DeleteChars(pos, length, true); }},
        {"DeleteElements", [](CParaCursor& cursor, int32_t pos, int32_t) { return cursor.DeleteElements(pos, 1); }},
        {"RemoveField", [](CParaCursor& cursor, int32_t pos, int32_t) { return cursor.RemoveField(pos, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetBodyText(u"ab");
        CNumberingSettings& numbering = *GetDocumentModel(Control())->GetNumberingSettings(0);
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SeekPara(0), 0);
        const uint32_t flags = CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams |
                               CTextFieldAccess::kShowsParamText;
        // The field's data carries the link id, which ties it to the entry in the numbering
        // settings. Its parameter starts as a single "?", and the computed chapter text is what
        // the later checks look for.
        const auto insertLinked = [&](int32_t pos, uint16_t kind, int16_t id) {
            const char16_t data[2] = {static_cast<char16_t>(id), 0};
            const char16_t placeholder = u'?';
            return cursor.InsertField(pos, kind, 0xFFFF, flags, data, 2, 0, CTextFieldAccess::kVisibleParam, 1,
                                      &placeholder, nullptr, false);
        };
        // The link is created under the new id before the field that carries this id goes into the
        // text.
        const auto addChapter = [&](int32_t pos) {
            const int16_t id = numbering.AllocLinkId();
            EXPECT_EQ(numbering.CreateLink(0, -1, id), 1);
            const int32_t length = insertLinked(pos, CNumberingSettings::kNumberingKind, id);
            EXPECT_GT(length, 0);
            return std::make_pair(id, length);
        };
        const auto [chapter, chapterLength] = addChapter(1);
        // The second chapter goes in just before the end mark, so it follows the first in the text
        // and gets number 2. The reference is added behind it in the same way and points to the
        // first.
        addChapter(Body()->GetCount() - 1);
        const int16_t reference = numbering.AllocReferenceId();
        ASSERT_EQ(numbering.CreateReference(reference, chapter), 1);
        ASSERT_GT(insertLinked(Body()->GetCount() - 1, CNumberingSettings::kReferenceKind, reference), 0);
        const std::u16string before = BodyText();
        // The second chapter's number has to be there before the deletion, or its absence
        // afterwards would prove nothing about renumbering.
        ASSERT_NE(before.find(u"第２章"), std::u16string::npos);

        CUndoJournal& journal = *Control().GetUndoJournal();
        // This closes the step that holds the set-up edits, so the single Undo below takes back
        // the deletion and not the inserted fields.
        journal.StoreUndoStep();
        EXPECT_NE(c.remove(cursor, 1, chapterLength), 0);
        const std::u16string after = BodyText();
        EXPECT_EQ(after.find(u"第２章"), std::u16string::npos);
        EXPECT_NE(after.find(u"第１章"), std::u16string::npos);
        EXPECT_NE(after.find(u"======"), std::u16string::npos);
        ASSERT_EQ(journal.Undo(), 1);
        EXPECT_EQ(BodyText(), before);
    }
}

}  // namespace
}  // namespace vlk::testing
