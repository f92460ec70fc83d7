#include <gtest/gtest.h>

#include <cstdint>

#include "control/editing/edit_caret.h"
#include "control/editing/range_unit.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/tablerows/table_para_cursor.h"
#include "tests/control/tablerows/ruled_row_fixture.h"

namespace vlk {
namespace {

// The body "one\ntwo\nthree\n"; on request "two" becomes the one cell of a ruled-table row, which
// the layout lays out as a table line.
class TableParaCursorTest : public testing::RuledRowFixture {
protected:
    void SetUp() override {
        RuledRowFixture::SetUp();
        SetBodyText(u"one\ntwo\nthree\n");
    }
    void MakeLine1ATableRow() {
        SetBodyWithRow(u"one\n", {{0, 8, u"two"}}, true, u"three\n");
        ASSERT_GT(BodyArea()->Table().GetLineCellCount(1), 0);
    }
    void PlaceCaret(int32_t line, int32_t item) {
        CTextPos& pos = EditRoot().GetCaret().GetPosition();
        pos.TextId = 0;
        pos.Line = line;
        pos.Item = item;
    }
    static CTextPos At(int32_t line, int32_t item) {
        CTextPos pos;
        pos.Line = line;
        pos.Item = item;
        return pos;
    }
};

TEST_F(TableParaCursorTest, TheCaretAnswersWhetherItStandsOnATableLine) {
    struct Case {
        uint16_t code;
        int32_t plain;
        int32_t table;
    };
    // Codes 400 to 402 turn to 0 once the caret's line is a table line; 450 and 403 answer the
    // same in both states.
    const Case cases[] = {
        {400, 2, 0},
        {401, 16847203, 0},
        {402, 16847204, 0},
        {450, 16847202, 16847202},  // no range object: CheckRanges gives 3
        {403, 3, 3},
    };
    PlaceCaret(1, 1);
    for (const Case& c : cases) {
        CTableParaCursor cursor(EditRoot());
        EXPECT_EQ(cursor.Query(c.code), c.plain) << c.code;
    }
    MakeLine1ATableRow();
    for (const Case& c : cases) {
        CTableParaCursor cursor(EditRoot());
        EXPECT_EQ(cursor.Query(c.code), c.table) << c.code;
    }
    CTableParaCursor cursor(EditRoot());
    EXPECT_EQ(cursor.CheckRanges(), CTableParaCursor::kNoRange);
    ASSERT_EQ(cursor.SeekPara(1), 1);
    EXPECT_EQ(cursor.CheckLines(2, 1), CTableParaCursor::kNotOnTable);
    EXPECT_EQ(cursor.CheckLines(0, 2), CTableParaCursor::kOnTable);

    // An item flagged 0x400 (a cell column) is no table line; the lines after it may be.
    CALineItemArray* items = cursor.GetTable().GetLineLayout(1, false);
    ASSERT_NE(items, nullptr);
    ASSERT_NE(items->GetItem(1), nullptr);
    items->GetItem(1)->Flags |= CParaTable::kItemFlag400;
    EXPECT_EQ(cursor.CheckLine(1), CTableParaCursor::kNotOnTable);
    EXPECT_EQ(cursor.CheckLines(1, 2), CTableParaCursor::kOnTable);
    // The flag was set through the other cursor's table, yet a new cursor sees it: it lives in the
    // shared layout.
    CTableParaCursor caretCursor(EditRoot());
    EXPECT_EQ(caretCursor.Query(400), CTableParaCursor::kNotOnTable);
}

TEST_F(TableParaCursorTest, ARangeThatTouchesATableLineIsOnTheTable) {
    MakeLine1ATableRow();
    struct Case {
        int32_t type;
        CTextPos start;
        CTextPos end;
        int32_t result;
    };
    const Case cases[] = {
        {CRangeUnit::kTypeCharacters, At(0, 0), At(0, 2), 2},
        {CRangeUnit::kTypeCharacters, At(0, 2), At(1, 0), 0},  // touches the table line's first item
        {CRangeUnit::kTypeCharacters, At(0, 1), At(2, 1), 0},  // runs through it
        {CRangeUnit::kTypeCharacters, At(2, 0), At(2, 3), 2},
        {CRangeUnit::kTypeRectangle, At(0, 1), At(2, 2), 0},
    };
    for (const Case& c : cases) {
        CRangeUnit range;
        range.Begin(c.type, c.start, c.start);
        range.Extend(c.end);
        CTableParaCursor cursor(EditRoot(), &range);
        EXPECT_EQ(cursor.CheckRanges(), c.result) << c.start.Line << "." << c.start.Item << "-" << c.end.Line;
        // Query 450 gives 16847202 both for a range off the table and for no range; only
        // CheckRanges tells them apart, with 2 and 3.
        EXPECT_EQ(cursor.Query(450), c.result == 0 ? 0 : 16847202);
    }
}

TEST_F(TableParaCursorTest, OnlyBodyFootnoteAndBoxTextsHoldTables) {
    for (const int32_t kind : {2, 3, 4, 17}) EXPECT_TRUE(CTableParaCursor::CanHoldTables(CALayoutKey{kind})) << kind;
    for (const int32_t kind : {0, 1, 9, 11, 13}) EXPECT_FALSE(CTableParaCursor::CanHoldTables(CALayoutKey{kind})) << kind;
}

}  // namespace
}  // namespace vlk
