// The line cursor: selecting a text by id and by key, seeking lines and character indexes, and
// the items of the current line.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>

#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/editing/style_para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_accessor.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

using ParaCursorTest = EditEngineFixture;

TEST_F(ParaCursorTest, StartsOnTheBodyWithoutALineAndCountsItsLife) {
    SetBodyText(u"abc\ndef");
    // The count covers every living cursor, so the test compares it with the value before and not
    // with a fixed number.
    const int32_t before = CParaCursor::LiveCount();
    {
        CParaCursor cursor(State());
        EXPECT_EQ(CParaCursor::LiveCount(), before + 1);
        EXPECT_EQ(cursor.GetAreaLayout(), BodyArea());
        EXPECT_NE(cursor.GetTextAccessor(), nullptr);
        EXPECT_EQ(cursor.GetCurrentPara(), -1);
        EXPECT_EQ(cursor.GetError(), 0);
        EXPECT_EQ(cursor.GetHighestTouchedPara(), -1);
        EXPECT_EQ(cursor.SeekCharIndex(5), 1);
        EXPECT_EQ(cursor.GetParaStart(), 4);
        EXPECT_EQ(cursor.GetParaLength(), 3);
        EXPECT_EQ(cursor.GetParaTextId(), 0xFFFF);
        EXPECT_EQ(cursor.SelectText(77), 0);
        EXPECT_EQ(cursor.GetCurrentPara(), 1) << "a missing text changes nothing";
        EXPECT_EQ(cursor.GetAreaLayout(), BodyArea());
    }
    EXPECT_EQ(CParaCursor::LiveCount(), before);
}

TEST_F(ParaCursorTest, SelectingTheSameTextKeepsItsAccessorUntilAStoreGoes) {
    SetBodyText(u"abc\ndef");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SelectText(0), 1);
    const CTextAccessor* made = cursor.GetTextAccessor();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(cursor.SelectText(0), 1);
    EXPECT_EQ(cursor.GetTextAccessor(), made);
    // Another store made and destroyed: the next selection makes a new accessor, which reads the
    // body still.
    CDocTextStores& stores = State().GetTextStores();
    uint16_t id = 0;
    CTextStore* other = nullptr;
    // Making and deleting an unrelated store is enough to end the reuse of the accessor, even
    // though the body itself has not changed. The character at index 4, the "d" after the break,
    // shows that the new accessor reads the same text.
    ASSERT_TRUE(stores.CreateStore(2, id, other));
    ASSERT_TRUE(stores.DeleteStore(id));
    ASSERT_EQ(cursor.SelectText(0), 1);
    ASSERT_NE(cursor.GetTextAccessor(), nullptr);
    EXPECT_NE(cursor.GetTextAccessor(), made);
    EXPECT_EQ(cursor.GetTextAccessor()->GetChar(4), u'd');
}

TEST_F(ParaCursorTest, SeekParaStepsBackOverSkippedLines) {
    SetBodyText(u"abc\ndef");
    CParaCursor cursor(State());
    struct Case {
        bool draft;
        bool pageEnd;
        int32_t line;
        int32_t sought;
    };
    const Case cases[] = {{false, false, 1, 1}, {false, false, 9, 9} /* not skipped without page end */,
                          {false, true, 9, 1},  {true, true, 9, 9} /* page end counts in the page view only */,
                          {false, true, -1, -1}};
    for (const Case& c : cases) {
        // The fixture's state outlives each case, so both flags are set every time and none
        // carries over.
        State().SetDraftView(c.draft);
        State().SetPageEndFlag(c.pageEnd);
        EXPECT_EQ(cursor.SeekPara(c.line), c.sought) << c.line << " draft " << c.draft << " page end " << c.pageEnd;
    }
    EXPECT_EQ(cursor.GetError(), 0);
}

TEST_F(ParaCursorTest, SeekingByKeyEntersTheBoxAndKeepsTheSameText) {
    SetBodyText(u"abc\ndef");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(1), 1);
    const CTextAccessor* accessor = cursor.GetTextAccessor();

    ASSERT_EQ(cursor.SeekLayoutKey(CALayoutKey{}, 0), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorNoBox);
    EXPECT_EQ(cursor.GetCurrentPara(), 1) << "a key of kind 0 leaves the line";
    EXPECT_EQ(cursor.GetTextAccessor(), accessor) << "and the text";
    cursor.ClearError();

    CALayoutKey key;
    int32_t page = -1;
    ASSERT_EQ(cursor.GetParaKeyOf(1, key, page), 1);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(cursor.GetParaLayoutKey(1), key);
    ASSERT_EQ(cursor.SeekLayoutKey(key, page), 1);
    EXPECT_EQ(cursor.GetCurrentPara(), 0) << "the first line of the box";
    EXPECT_EQ(cursor.GetTextAccessor(), accessor) << "the same text keeps its accessor";
    ASSERT_EQ(cursor.SeekLayoutKey(key, page), 1);
    EXPECT_EQ(cursor.GetTextAccessor(), accessor);
    EXPECT_EQ(cursor.GetBlockLastPara(), 1);
    EXPECT_EQ(cursor.GetError(), 0);

    EXPECT_EQ(cursor.GetParaKeyOf(-3, key, page), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorNoPara);
    EXPECT_NE(cursor.MakeParaContext(cursor.GetParaLayoutKey(1), 0, 1, 5), nullptr);
    EXPECT_EQ(cursor.MakeParaContext(CALayoutKey{}, 0, 1, -1), nullptr);
}

// The first line has nine units, "abcdefgh" and its break, so its items run from 0 to 8. An index
// means the place between units: index 5 is the end of item 4, index 0 falls to item 0, and index
// 10 is past the line and answers -1 even when the nearest item is asked for.
TEST_F(ParaCursorTest, FindLineAnswersTheItemThatEndsAtOrAfterTheIndex) {
    SetBodyText(u"abcdefgh\nxy");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    struct Case {
        int32_t index;
        bool nearest;
        int32_t item;
    };
    const Case cases[] = {{0, false, 0}, {1, false, 0}, {2, false, 1}, {5, false, 4},
                          {8, false, 7}, {9, false, 8} /* the line's end: its last item */,
                          {10, false, -1}, {10, true, -1}, {-1, false, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(cursor.FindLine(c.index, c.nearest, true), c.item) << c.index;
        EXPECT_EQ(cursor.FindLine(c.index, c.nearest, false), c.item) << c.index;
    }
    EXPECT_EQ(cursor.GetLastLineIndex(), 8);
    EXPECT_EQ(cursor.GetLastLine(false), 8);
    EXPECT_EQ(cursor.IsLineUsable(8, false), 1);
    EXPECT_EQ(cursor.IsLineUsable(9, true), 0);
    EXPECT_EQ(cursor.IsLineValid(9), 0);
    EXPECT_EQ(cursor.IsItemOnlyLine(0), 0);
    EXPECT_EQ(cursor.GetPosInLine(2, 0, false), 2);
}

TEST_F(ParaCursorTest, ADestroyedTableLeavesNoDrawLockHeld) {
    SetBodyText(u"abc");
    {
        CParaCursor cursor(State());
        // Two locks are taken and neither is released by hand, so the table's destructor has to
        // give back both when the scope ends.
        cursor.GetTable().Lock();
        cursor.GetTable().Lock();
    }
    // The draw lock is tried from a second thread, because the thread that took it could enter
    // again without waiting. The time limit turns a lock that is still held into a failed check.
    std::future<void> other = std::async(std::launch::async, [this] {
        Control().EnterDrawLock(1);
        Control().LeaveDrawLock();
    });
    EXPECT_EQ(other.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST_F(ParaCursorTest, AParagraphAttributeIsReadAtTheFirstLineOfItsParagraph) {
    SetBodyText(u"abc");
    CStyleParaCursorEx cursor(State());
    char16_t units[8] = {};
    // Starting at -1 shows that the refused read writes the count too and sets it to 0.
    int32_t count = -1;
    EXPECT_EQ(cursor.GetParaAttr(36, units, 8, count), 0) << "no current line";
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorNoParaStart);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(cursor.SeekPara(0), 0);
    cursor.ClearError();
    // The result is ignored since the paragraph may have no such attribute. What counts is that
    // the read from a line start sets no error and leaves the cursor on its line.
    static_cast<void>(cursor.GetParaAttr(36, units, 8, count));
    EXPECT_EQ(cursor.GetError(), 0);
    EXPECT_EQ(cursor.GetCurrentPara(), 0);
}

TEST_F(ParaCursorTest, SeekAtOffsetFindsTheLineWhoseSpanHoldsTheOffset) {
    SetBodyText(u"a\nb\nc\nd\ne");
    CParaCursor cursor(State());
    for (const bool draft : {false, true}) {
        State().SetDraftView(draft);
        // The line positions are read again for each view, so values cached under the other view
        // must go first.
        State().ResetCaches();
        for (int32_t line = 0; line < 5; ++line) {
            const int32_t top = cursor.GetParaLayoutValue(line, 0);
            const int32_t bottom = cursor.GetParaLayoutValue(line, 1);
            ASSERT_LT(top, bottom) << line;
            // A line's span includes its top and ends before its bottom, so the first and the last
            // offset that belong to it are tried.
            for (const int32_t offset : {top, bottom - 1}) {
                ASSERT_EQ(cursor.SeekPara(4 - line), 4 - line);
                EXPECT_EQ(cursor.SeekAtOffset(0, offset), line) << "draft " << draft << " offset " << offset;
            }
        }
    }
}

}  // namespace
}  // namespace vlk::testing
