// Ruled-line tables in edits and the redraw after them: the relayout of a table row from its
// row's first line, the caret told of changes under it in a table line, the cells' row lines as
// the layout value of a table edit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_redraw.h"
#include "control/editing/edit_setup.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_cell_queries.h"
#include "control/layout/pages/area_layout.h"
#include "tests/control/tablerows/ruled_row_fixture.h"

namespace vlk::testing {
namespace {

// The body "one" then a ruled-table row on line 1 whose first cell's text wraps over its row
// lines (the layout makes rows in front of it for the text it cannot show), then the paragraphs
// after.
class RuledLinesTest : public RuledRowFixture {
protected:
    // A row of two cells closed below, the first holding text; lines 1 .. 1 + rowLines - 1 are
    // its row lines.
    void SetBodyWithWrappingRow(const std::u16string& text, int32_t rowLines, const std::u16string& after) {
        SetBodyWithRow(u"one\n", {{0, 16, text}, {16, 32, u"x"}}, true, after);
        ASSERT_EQ(RowLines(1), rowLines);
        ASSERT_EQ(BodyArea()->Table().GetLineCellCount(1 + rowLines), 0);
    }
    // The row lines the first cell of the row on line `row` takes.
    int32_t RowLines(int32_t row) { return BodyArea()->Cells().CountRowLines(row, 0, false); }
    // The first text position of line n: its first cell's text in a table line.
    int32_t TextOfLine(int32_t n) {
        const CALineCell* cell = CellOf(n, 0);
        return cell != nullptr ? cell->TextStart : BodyArea()->Table().GetLine(n)->StartPos();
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
    std::u16string BodyText() {
        std::u16string text(static_cast<size_t>(Body()->GetCount()), u'\0');
        EXPECT_EQ(Body()->GetChars(0, Body()->GetCount(), text.data()), Body()->GetCount());
        return text;
    }
};

TEST_F(RuledLinesTest, ATableRowIsLaidOutFromItsFirstLine) {
    SetBodyWithWrappingRow(u"abcdefghijklmnopq", 3, u"four\nfive\n");
    CParaCursor cursor(State());
    EXPECT_EQ(cursor.KeisenRelayoutStart(3), 1);
    EXPECT_EQ(cursor.KeisenRelayoutStart(1), 1);
    // Outside a table the layout's own start: the line before.
    EXPECT_EQ(cursor.KeisenRelayoutStart(4), 3);
    EXPECT_EQ(cursor.KeisenRelayoutStart(-2), 0);
    EXPECT_EQ(cursor.RelayoutParasKeisen(3, 3), 1);
    EXPECT_EQ(RowLines(1), 3);
}

TEST_F(RuledLinesTest, TheCaretOnAChangedTableLineFindsItsItemAgain) {
    SetBodyWithWrappingRow(u"abcdefghijkl", 2, u"four\n");
    CParaCursor cursor(State());
    const char16_t unit = u'X';

    // An overwrite in the caret's table line; in another line, or outside a table, nothing.
    struct Case {
        int32_t caretLine;
        int32_t editedLine;
        bool stale;
    };
    for (const Case& c : {Case{1, 1, true}, Case{2, 1, false}, Case{3, 3, false}}) {
        CEditCaret& caret = CaretOnLine(c.caretLine);
        ASSERT_EQ(cursor.SeekPara(c.editedLine), c.editedLine);
        ASSERT_EQ(cursor.OverwriteChars(TextOfLine(c.editedLine), 1, &unit, false), 1);
        EXPECT_EQ(IsStale(caret), c.stale) << c.caretLine << " " << c.editedLine;
    }

    // A new value of key 36 of the paragraph of the caret's table line (the text's length stays);
    // another key leaves the caret alone.
    const char16_t first = 1;
    const char16_t second = 2;
    for (const uint16_t key : {uint16_t{37}, uint16_t{36}}) {
        ASSERT_EQ(cursor.SeekPara(2), 2);
        ASSERT_EQ(cursor.SetParaAttrValue(key, 1, &first, false), 1);
        ASSERT_EQ(RowLines(1), 2);
        CEditCaret& caret = CaretOnLine(2);
        ASSERT_EQ(cursor.SetParaAttrValue(key, 1, &second, false), 1);
        EXPECT_EQ(IsStale(caret), key == 36) << key;
    }
}

TEST_F(RuledLinesTest, ACellThatTakesAnotherRowLineChangesTheLayout) {
    SetBodyWithWrappingRow(u"abcd", 1, u"qrstuvwx\n");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(1), 1);
    CEditRedrawHints hints;
    hints.RuledLine = 1;
    CEditRedrawTracker tracker;
    tracker.Begin(cursor, 1, 2, hints, true);
    bool boxChanged = true;
    EXPECT_FALSE(tracker.LayoutChanged(cursor, 1, 2, hints, boxChanged));
    // Text typed at the end of the cell wraps into a second row line.
    const std::u16string typed = u"efghijkl";
    ASSERT_EQ(cursor.InsertChars(CellOf(1, 0)->TextEnd, static_cast<int32_t>(typed.size()), typed.data(), true),
              static_cast<int32_t>(typed.size()));
    ASSERT_EQ(RowLines(1), 2);
    EXPECT_TRUE(tracker.LayoutChanged(cursor, 1, 2, hints, boxChanged));
    // The row the layout made for the text is a line more in the area, which changes the layout
    // without the ruled-line hint too.
    hints.RuledLine = 0;
    EXPECT_TRUE(tracker.LayoutChanged(cursor, 1, 2, hints, boxChanged));
}

TEST_F(RuledLinesTest, APlainParagraphDoesNotJoinTheTableRowAfterIt) {
    SetBodyWithRow(u"one\n", {{0, 8, u"ab", 255, 0, u""}, {8, 16, u"x", 255, 0, u""}}, true, u"four\n");
    const int32_t count = Body()->GetCount();
    EditRoot().SetCaretPosition(3);
    CEditParaCursor& cursor = EditRoot().GetEditCursor();
    cursor.ClearError();
    EXPECT_EQ(cursor.DeleteAtCaret(EditRoot().GetCaret(), 1), 0);
    EXPECT_EQ(cursor.GetError(), 213);
    EXPECT_EQ(Body()->GetCount(), count);
}

// Delete and BackSpace inside a table row's cell take the cell's character by the insert mode:
// insert mode removes it, overwrite mode leaves a space, the third mode changes nothing and
// succeeds; the row keeps its cells and the caret stays in the first cell.
TEST_F(RuledLinesTest, DeletionsInsideACellChangeOnlyTheCellsText) {
    struct Case {
        const char* name;
        bool backspace;
        int32_t insertMode;  // the edit setup's stored word
        int32_t offset;      // the caret's offset into the first cell's text
        std::u16string cellText;
    };
    const Case cases[] = {
        {"Delete", false, 0, 1, u"ac"},
        {"BackSpace", true, 0, 1, u"bc"},
        {"overwrite Delete", false, 1, 1, u"a c"},
        {"overwrite BackSpace", true, 1, 2, u"a c"},
        {"third mode Delete", false, 2, 1, u"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyWithRow(u"one\n", {{0, 8, u"abc", 255, 0, u""}, {8, 16, u"x", 255, 0, u""}}, true, u"four\n");
        const int32_t cellStart = TextOfLine(1);
        EditRoot().GetEditSetup().SetInsertMode(c.insertMode);
        EditRoot().SetCaretPosition(cellStart + c.offset);
        CEditParaCursor& cursor = EditRoot().GetEditCursor();
        cursor.ClearError();
        CEditCaret& caret = EditRoot().GetCaret();
        EXPECT_EQ(c.backspace ? cursor.BackspaceAtCaret(caret, 1) : cursor.DeleteAtCaret(caret, 1), 1);
        EXPECT_EQ(cursor.GetError(), 0);
        const CALineCell* cell = CellOf(1, 0);
        ASSERT_NE(cell, nullptr);
        std::u16string text(c.cellText.size(), u'\0');
        ASSERT_EQ(Body()->GetChars(cell->TextStart, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
        EXPECT_EQ(text, c.cellText);
        EXPECT_EQ(BodyArea()->Table().GetLineCellCount(1), 2);
        EditRoot().GetEditSetup().SetInsertMode(0);
    }
}

// Delete at a table row's end: a row that ends with a page break (code 12) or code 11 has that
// break released, the row ending as a row again (code 14) with its cells; a row's own end before
// a plain line stays (213). Delete on the last cell's last character takes it and keeps the end.
TEST_F(RuledLinesTest, DeleteAtARowsEndKeepsTheRow) {
    struct Case {
        char16_t end;
        int32_t caretBeforeEnd;
        int32_t result;
        int32_t removed;
        char16_t endAfter;
    };
    for (const Case c : {Case{u'\x0E', 1, 1, 1, u'\x0E'}, Case{u'\x0E', 0, 0, 0, u'\x0E'},
                         Case{u'\x0C', 0, 1, 0, u'\x0E'}, Case{u'\x0B', 0, 1, 0, u'\x0E'},
                         Case{u'\x0B', 1, 1, 1, u'\x0B'}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.end) << " caret before " << c.caretBeforeEnd);
        SetBodyWithRow(u"one\n", {{0, 8, u"ab", 255, 0, u""}, {8, 16, u"x", 255, 0, u""}}, true, u"four\n");
        const size_t rowEnd = BodyText().find(u'\x0E');
        ASSERT_NE(rowEnd, std::u16string::npos);
        const auto at = static_cast<int32_t>(rowEnd);
        ASSERT_EQ(Body()->SetChars(at, 1, &c.end), 1);
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        const int32_t count = Body()->GetCount();
        ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndex(at - c.caretBeforeEnd, 0, 0), 1);
        ASSERT_EQ(EditRoot().GetCaret().GetCharIndex(), at - c.caretBeforeEnd);
        CEditParaCursor& cursor = EditRoot().GetEditCursor();
        cursor.ClearError();
        EXPECT_EQ(cursor.DeleteAtCaret(EditRoot().GetCaret(), 1), c.result);
        EXPECT_EQ(cursor.GetError(), c.result == 1 ? 0 : edit_error::kJoinRefused);
        EXPECT_EQ(Body()->GetCount(), count - c.removed);
        EXPECT_EQ(BodyText()[rowEnd - static_cast<size_t>(c.removed)], c.endAfter);
        EXPECT_EQ(BodyArea()->Table().GetLineCellCount(1), 2);
    }
}

// From the start of the line after a table row, Left stops after the last cell's last
// character, before the row's end, and typing there adds to that cell; Right goes back.
TEST_F(RuledLinesTest, TheCaretStandsBeforeARowsEnd) {
    SetBodyWithRow(u"one\n", {{0, 8, u"ab", 255, 0, u""}, {8, 16, u"x", 255, 0, u""}}, true, u"four\n");
    const auto rowEnd = static_cast<int32_t>(BodyText().find(u'\x0E'));
    CEditCaret& caret = EditRoot().GetCaret();
    ASSERT_EQ(caret.MoveToCharIndex(rowEnd + 1, 0, 0), 1);
    ASSERT_EQ(caret.Move(2, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), rowEnd);
    ASSERT_EQ(caret.Move(2, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), rowEnd - 1) << "before x";
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), rowEnd);
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), rowEnd + 1) << "the start of four";
    ASSERT_EQ(caret.Move(2, CEditCaret::kSelectPlain), 1);
    const std::u16string typed = u"y";
    ASSERT_EQ(EditRoot().GetEditCursor().InsertTextAtCaret(caret, typed), 1);
    const std::u16string text = BodyText();
    EXPECT_EQ(text.substr(static_cast<size_t>(rowEnd) - 1, 4), u"xy\x0E" u"f");
    EXPECT_EQ(BodyArea()->Table().GetLineCellCount(1), 2);
}

// BackSpace at the start of the paragraph after a table row keeps the row's end: the paragraph
// would otherwise run on in the row's last cell. The text stays as it was.
TEST_F(RuledLinesTest, BackSpaceAfterARowKeepsTheRowsEnd) {
    SetBodyWithRow(u"one\n", {{0, 8, u"ab", 255, 0, u""}, {8, 16, u"x", 255, 0, u""}}, true, u"four\n");
    const std::u16string before = BodyText();
    const size_t rowEnd = before.find(u'\x0E');
    ASSERT_NE(rowEnd, std::u16string::npos);
    EditRoot().SetCaretPosition(static_cast<int32_t>(rowEnd) + 1);
    CEditParaCursor& cursor = EditRoot().GetEditCursor();
    cursor.ClearError();
    EXPECT_EQ(cursor.BackspaceAtCaret(EditRoot().GetCaret(), 1), 0);
    EXPECT_EQ(cursor.GetError(), edit_error::kJoinRefused);
    EXPECT_EQ(BodyText(), before);
    EXPECT_EQ(BodyArea()->Table().GetLineCellCount(1), 2);
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), static_cast<int32_t>(rowEnd) + 1);
}

// BackSpace at the start of the paragraph after a row that ends with a page break keeps that
// break: a page break of a ruled-line row is no paragraph end (216).
TEST_F(RuledLinesTest, BackSpaceKeepsARowsPageBreak) {
    SetBodyWithRow(u"one\n", {{0, 8, u"ab", 255, 0, u""}, {8, 16, u"x", 255, 0, u""}}, true, u"four\n");
    const auto rowEnd = static_cast<int32_t>(BodyText().find(u'\x0E'));
    const char16_t pageBreak = 12;
    ASSERT_EQ(Body()->SetChars(rowEnd, 1, &pageBreak), 1);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    const std::u16string before = BodyText();
    EditRoot().SetCaretPosition(rowEnd + 1);
    CEditParaCursor& cursor = EditRoot().GetEditCursor();
    cursor.ClearError();
    EXPECT_EQ(cursor.BackspaceAtCaret(EditRoot().GetCaret(), 1), 0);
    EXPECT_EQ(cursor.GetError(), edit_error::kKeisenItemKind);
    EXPECT_EQ(BodyText(), before);
    EXPECT_EQ(BodyArea()->Table().GetLineCellCount(1), 2);
}

// Deletions in a cell whose text wraps over row lines (the text of the row's cell runs on in the
// rows the layout made after it) lay the rows out whole: after each one the table has the lines
// a fresh layout gives it, the cells keep their places, and the caret stays in the cell.
TEST_F(RuledLinesTest, DeletionsInAWrappingCellKeepTheRowLaidOut) {
    for (const bool backspace : {false, true}) {
        SCOPED_TRACE(backspace ? "BackSpace" : "Delete");
        SetBodyWithWrappingRow(u"abcdefghijklmnopq", 3, u"four\n");
        const int32_t cellStart = TextOfLine(1);
        // BackSpace from after "f", the cell's sixth letter: a caret at the row line's cell end
        // stands at the next cell's start.
        EditRoot().SetCaretPosition(backspace ? cellStart + 6 : cellStart);
        CEditParaCursor& cursor = EditRoot().GetEditCursor();
        CEditCaret& caret = EditRoot().GetCaret();
        for (int32_t step = 0; step < (backspace ? 4 : 5); ++step) {
            cursor.ClearError();
            ASSERT_EQ(backspace ? cursor.BackspaceAtCaret(caret, 1) : cursor.DeleteAtCaret(caret, 1), 1) << step;
        }
        // A deletion of several elements at once.
        ASSERT_EQ(backspace ? cursor.BackspaceAtCaret(caret, 2) : cursor.DeleteAtCaret(caret, 2), 1);
        EXPECT_EQ(caret.GetCharIndex(), cellStart);
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (int32_t n = 1; n <= 3; ++n) cells.emplace_back(CellOf(n, 0)->TextStart, CellOf(n, 0)->TextEnd);
        const int32_t lines = BodyArea()->Table().LineCount();
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        EXPECT_EQ(lines, BodyArea()->Table().LineCount());
        for (int32_t n = 1; n <= 3; ++n) {
            EXPECT_EQ(cells[static_cast<size_t>(n - 1)], std::make_pair(CellOf(n, 0)->TextStart, CellOf(n, 0)->TextEnd)) << n;
        }
        const std::u16string text = BodyText();
        EXPECT_EQ(text.substr(static_cast<size_t>(cellStart), 1), backspace ? u"g" : u"h") << "the cell's text after what went";
        EXPECT_NE(text.find(u"x\x0E"), std::u16string::npos) << "the second cell keeps its text";
    }
}

// Typed units overwrite the cell's text only: they stop at the cell's end (a beep), and a
// full-width unit does not take the cell's last half-width column, so the cells keep their
// widths and the next cell its text.
TEST_F(RuledLinesTest, OverwriteStaysInsideTheCell) {
    struct Case {
        const char* name;
        std::u16string cell;
        int32_t offset;
        std::u16string typed;
        int result;
        std::u16string after;
        int32_t caretOffset;
    };
    const Case cases[] = {
        {"within the cell", u"abcd", 1, u"XY", 1, u"aXYd", 3},
        // The caret goes on to the next stop after the cell.
        {"up to the cell's end", u"abc", 1, u"XYZ", 1, u"aXY", -1},
        {"full width over two halves", u"abc", 0, u"\u5168", 1, u"\u5168c", 1},
        {"full width over the last column", u"ab", 1, u"\u5168", 0, u"ab", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyWithRow(u"one\n", {{0, 16, c.cell, 255, 0, u""}, {16, 32, u"x", 255, 0, u""}}, true, u"four\n");
        const int32_t cellStart = TextOfLine(1);
        EditRoot().GetEditSetup().SetInsertMode(1);
        EditRoot().SetCaretPosition(cellStart + c.offset);
        CEditParaCursor& cursor = EditRoot().GetEditCursor();
        cursor.ClearError();
        EXPECT_EQ(cursor.InsertTextAtCaret(EditRoot().GetCaret(), c.typed), c.result);
        EXPECT_EQ(BodyText().substr(static_cast<size_t>(cellStart), c.after.size()), c.after);
        if (c.caretOffset >= 0) { EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), cellStart + c.caretOffset); }
        EXPECT_EQ(BodyArea()->Table().GetLineCellCount(1), 2);
        const CALineCell* second = CellOf(1, 1);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(BodyText().substr(static_cast<size_t>(second->TextStart), 1), u"x");
        EditRoot().GetEditSetup().SetInsertMode(0);
    }
}

// In a cell whose text wraps over row lines (each row line's part of it in the row the layout
// made for it) the typed units go on through the cell's parts in the next row lines, as the
// relayout of each unit wraps them, and stop after the cell's last unit; the other cell keeps its
// text.
TEST_F(RuledLinesTest, OverwriteGoesOnThroughAWrappingCell) {
    const std::u16string cell = u"abcdefghijklmnopq";
    // The cell's text as its row lines show it, part after part, and where each part starts.
    auto shownCell = [&](std::vector<int32_t>* starts) {
        std::u16string shown;
        const CALineCellQueries& cells = BodyArea()->Cells();
        for (int32_t n = 1; cells.FindCell(n, 1, 0) != nullptr; ++n) {
            const int32_t start = cells.FindCell(n, 1, 0)->TextStart;
            const int32_t end = cells.GetCellTextEnd(1, 0, n);
            if (starts != nullptr) starts->push_back(start);
            shown += BodyText().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        }
        return shown;
    };
    for (const size_t typed : {size_t{4}, size_t{20}}) {
        SCOPED_TRACE(typed);
        SetBodyWithWrappingRow(cell, 3, u"four\n");
        ASSERT_EQ(shownCell(nullptr), cell);
        // From two letters before the first row line's part ends.
        const size_t from = static_cast<size_t>(BodyArea()->Cells().GetCellTextEnd(1, 0, 1) - TextOfLine(1) - 2);
        EditRoot().GetEditSetup().SetInsertMode(1);
        EditRoot().SetCaretPosition(TextOfLine(1) + static_cast<int32_t>(from));
        CEditParaCursor& cursor = EditRoot().GetEditCursor();
        cursor.ClearError();
        EXPECT_EQ(cursor.InsertTextAtCaret(EditRoot().GetCaret(), std::u16string(typed, u'Z')), 1);
        std::u16string expected = cell;
        const size_t written = std::min(typed, cell.size() - from);
        expected.replace(from, written, std::u16string(written, u'Z'));
        std::vector<int32_t> starts;
        EXPECT_EQ(shownCell(&starts), expected);
        ASSERT_GE(starts.size(), 2u);
        EXPECT_NE(BodyText().find(u"x\x0E"), std::u16string::npos) << "the second cell keeps its text";
        // After four units the caret stands before the cell's next unit, in a later row line.
        if (typed == 4) { EXPECT_GT(EditRoot().GetCaret().GetCharIndex(), starts[1]); }
        EditRoot().GetEditSetup().SetInsertMode(0);
    }
}

}  // namespace
}  // namespace vlk::testing
