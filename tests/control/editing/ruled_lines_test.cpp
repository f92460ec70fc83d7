// Ruled-line tables in edits and the redraw after them: the relayout of a table row from its
// row's first line, the caret told of changes under it in a table line, the cells' row lines as
// the layout value of a table edit.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_redraw.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

class RuledLinesTest : public EditEngineFixture {
protected:
    // Its row lines are cells set on plain lines: the layout reads no table rows here.
    void SetUp() override {
        EditEngineFixture::SetUp();
        Manager().SetRowRules(nullptr);
    }
    // Lines first..last become the row lines of one cell of the row that starts at rowLine.
    void MakeRowLines(int32_t first, int32_t last, int32_t rowLine) {
        for (int32_t n = first; n <= last; ++n) {
            CALayoutLine* line = BodyArea()->Table().GetLine(n);
            ASSERT_NE(line, nullptr);
            line->Cells = std::make_unique<CALineCellList>();
            auto cell = std::make_unique<CALineCell>();
            cell->RowLine = rowLine;
            cell->Column = 0;
            line->Cells->Cells.push_back(std::move(cell));
            for (CALineSegment& segment : line->Segments) segment.Cell = 0;
        }
    }
    // The caret on line n of the body, its position not stale.
    CEditCaret& CaretOnLine(int32_t n) {
        CEditCaret& caret = EditRoot().GetCaret();
        caret.GetPosition().TextId = 0;
        caret.GetPosition().Line = n;
        caret.ClearState2Bits(caret_state2::kStale);
        return caret;
    }
    static bool IsStale(const CEditCaret& caret) { return (caret.GetState2() & caret_state2::kStale) != 0; }
};

TEST_F(RuledLinesTest, ATableRowIsLaidOutFromItsFirstLine) {
    SetBodyText(u"one\ntwo\nthree\nfour\nfive\n");
    MakeRowLines(1, 3, 1);
    CParaCursor cursor(State());
    EXPECT_EQ(cursor.KeisenRelayoutStart(3), 1);
    EXPECT_EQ(cursor.KeisenRelayoutStart(1), 1);
    // Outside a table the layout's own start: the line before.
    EXPECT_EQ(cursor.KeisenRelayoutStart(4), 3);
    EXPECT_EQ(cursor.KeisenRelayoutStart(-2), 0);
    EXPECT_EQ(cursor.RelayoutParasKeisen(3, 3), 1);
}

TEST_F(RuledLinesTest, TheCaretOnAChangedTableLineFindsItsItemAgain) {
    SetBodyText(u"one\ntwo\nthree\nfour\n");
    MakeRowLines(1, 2, 1);
    CParaCursor cursor(State());
    const char16_t unit = u'X';

    // An overwrite in the caret's table line; in another line, or outside a table, nothing.
    struct Case {
        int32_t caretLine;
        int32_t editedLine;
        bool stale;
    };
    for (const Case& c : {Case{1, 1, true}, Case{2, 1, false}, Case{3, 3, false}}) {
        MakeRowLines(1, 2, 1);
        CEditCaret& caret = CaretOnLine(c.caretLine);
        ASSERT_EQ(cursor.SeekPara(c.editedLine), c.editedLine);
        ASSERT_EQ(cursor.OverwriteChars(cursor.GetParaStart(), 1, &unit, false), 1);
        EXPECT_EQ(IsStale(caret), c.stale) << c.caretLine << " " << c.editedLine;
    }

    // A new value of key 36 of the paragraph of the caret's table line (the text's length stays);
    // another key leaves the caret alone.
    const char16_t first = 1;
    const char16_t second = 2;
    for (const uint16_t key : {uint16_t{37}, uint16_t{36}}) {
        ASSERT_EQ(cursor.SeekPara(2), 2);
        ASSERT_EQ(cursor.SetParaAttrValue(key, 1, &first, false), 1);
        MakeRowLines(1, 2, 1);
        CEditCaret& caret = CaretOnLine(2);
        ASSERT_EQ(cursor.SetParaAttrValue(key, 1, &second, false), 1);
        EXPECT_EQ(IsStale(caret), key == 36) << key;
    }
}

TEST_F(RuledLinesTest, ACellThatTakesAnotherRowLineChangesTheLayout) {
    SetBodyText(u"abcdefgh\nijklmnop\nqrstuvwx\n");
    MakeRowLines(1, 1, 1);
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(1), 1);
    CEditRedrawHints hints;
    hints.RuledLine = 1;
    CEditRedrawTracker tracker;
    tracker.Begin(cursor, 1, 2, hints, true);
    bool boxChanged = true;
    EXPECT_FALSE(tracker.LayoutChanged(cursor, 1, 2, hints, boxChanged));
    // The cell's text now wraps into line 2 of the row.
    MakeRowLines(2, 2, 1);
    EXPECT_TRUE(tracker.LayoutChanged(cursor, 1, 2, hints, boxChanged));
    hints.RuledLine = 0;
    EXPECT_FALSE(tracker.LayoutChanged(cursor, 1, 2, hints, boxChanged));
}

}  // namespace
}  // namespace vlk::testing
