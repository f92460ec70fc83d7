// Ruled-table rows laid out in the line table: each row starts a line whose cells are segments at
// their column edges, cells continue the cells above them where no rule closes the columns, a
// cell's text flows through its row lines and is settled into them, a cell that overflows its only
// row line gets a new row in front of it, and a caret inside a cell follows its text. Damaged rows
// lay out without crashing or hanging.

#include <gtest/gtest.h>

#include <random>

#include "control/layout/line_row_rules.h"
#include "control/textstore/attr_block.h"
#include "tests/control/core/shell/fake_undo_control_site.h"
#include "tests/control/layout/shift_record_reader.h"
#include "tests/control/layout/table_rows_fixture.h"

namespace vlk::testing {
namespace {

TEST_F(TableRowsTest, EachCellOfARowIsASegmentAtItsColumnEdges) {
    const std::u16string row = Row(u"あ", u"いう");
    SetTable(row + u"次");
    rowRules.allowEdits = false;
    LayOutAll();
    const CALayoutLine& line = *table.GetLine(0);
    ASSERT_EQ(table.GetLineCellCount(0), 2);
    ASSERT_EQ(line.SegmentCount(), 2);
    // Column 4 lies at two characters (200), column 8 at 400.
    EXPECT_EQ(line.Segments[0].Left, 0);
    EXPECT_EQ(line.Segments[0].Right, 200);
    EXPECT_EQ(line.Segments[0].Cell, 0);
    EXPECT_EQ(line.Segments[1].Left, 200);
    EXPECT_EQ(line.Segments[1].Right, 400);
    EXPECT_EQ(line.Segments[1].Cell, 1);
    EXPECT_EQ(line.Segments[0].StartPos, 0);  // the line starts at its first marker
    EXPECT_EQ(line.Segments[1].StartPos, CellOf(0, 1).TextStart);
    EXPECT_EQ(CellText(0, 0), u"あ");
    EXPECT_EQ(CellText(0, 1), u"いう");
    EXPECT_EQ(CellOf(0, 1).ShiftedLength, 2);
    EXPECT_TRUE(line.Segments[1].Flags & segment_flag::kCellTextEnds);
    // The next line starts after the row's end code and holds no cells.
    EXPECT_EQ(line.NextStart, static_cast<int32_t>(row.size()));
    EXPECT_EQ(table.GetLine(1)->StartPos(), static_cast<int32_t>(row.size()));
    EXPECT_EQ(table.GetLineCellCount(1), 0);
    int32_t cellLine = 0;
    int32_t column = 0;
    EXPECT_TRUE(table.GetCellOfSegment(0, 1, cellLine, column));
    EXPECT_EQ(cellLine, 0);
    EXPECT_EQ(column, 1);
    EXPECT_TRUE(table.GetCellOfPosition(0, CellOf(0, 1).TextStart + 1, cellLine, column));
    EXPECT_EQ(column, 1);
    EXPECT_FALSE(table.GetCellOfPosition(1, static_cast<int32_t>(row.size()), cellLine, column));
    table.GetCellIdentity(0, 7, cellLine, column);
    EXPECT_EQ(cellLine, 0);
    EXPECT_EQ(column, 0);
}

TEST_F(TableRowsTest, ALoadedTableLineShowsEachCellsTextInItsSegment) {
    // Without table edits the first cell keeps text it cannot show: the loaded line leaves it out.
    SetTable(Row(u"あいう", u"えお") + u"次");
    rowRules.allowEdits = false;
    LayOutAll();
    ASSERT_EQ(table.LoadLine(0, 1, 0), 1);
    struct Shown {
        char16_t code;
        int32_t segment;
        int32_t x;
    };
    const std::vector<Shown> expected = {{u'あ', 0, 0}, {u'い', 0, 100}, {u'え', 1, 200}, {u'お', 1, 300}};
    std::vector<Shown> shown;
    for (int32_t i = 0; i < table.ItemArray->ItemCount; ++i) {
        const CALineItem& item = *table.ItemArray->GetItem(i);
        if (item.Width > 0) shown.push_back(Shown{item.Code, item.Segment, item.X});
    }
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].code, expected[i].code);
        EXPECT_EQ(shown[i].segment, expected[i].segment);
        EXPECT_EQ(shown[i].x, expected[i].x);
    }
}

// An inline group in a cell is one item of its cell's segment, and its text is laid out in that
// segment where the group stands, whichever cell holds it.
TEST_F(TableRowsTest, AGroupInACellIsLaidOutInItsCellsSegment) {
    SetTable(Row(u"\x06" u"3" + item_test::kEndMark, u"い\x06" u"12" + item_test::kEndMark) + u"次");
    rowRules.allowEdits = false;
    LayOutAll();
    ASSERT_EQ(table.LoadLine(0, 1, 0), 1);
    CALineItemArray& items = *table.ItemArray;
    ASSERT_EQ(items.InlineObjects, 2);
    std::vector<CALineItem> groups;
    for (int32_t i = 0; i < items.ItemCount; ++i) {
        if (items.GetItem(i)->Code == layout_code::kInlineGroup) groups.push_back(*items.GetItem(i));
    }
    ASSERT_EQ(groups.size(), 2u);
    struct Expected {
        int32_t segment;
        int32_t x;
        std::u16string text;
    };
    const Expected expected[] = {{0, 0, u"3"}, {1, 300, u"12"}};
    for (int32_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const CALineItem& group = groups[static_cast<size_t>(n)];
        const Expected& want = expected[n];
        EXPECT_EQ(group.Segment, want.segment);
        EXPECT_EQ(group.X, want.x);
        const CALineCell& cell = CellOf(0, want.segment);
        CALineItemArray* inner = table.LoadGroupText(n);
        ASSERT_NE(inner, nullptr);
        ASSERT_EQ(inner->ItemCount, static_cast<int32_t>(want.text.size()));
        const CALineSegment& segment = table.GetLine(0)->Segments[static_cast<size_t>(want.segment)];
        for (int32_t i = 0; i < inner->ItemCount; ++i) {
            const CALineItem& item = *inner->GetItem(i);
            EXPECT_EQ(item.Code, want.text[static_cast<size_t>(i)]);
            EXPECT_EQ(item.Segment, want.segment);
            EXPECT_EQ(item.X, group.X + i * kCharSize / 2);
            EXPECT_GE(item.X, segment.Left);
            EXPECT_LE(item.X + item.Width, segment.Right);
            EXPECT_GT(item.Pos, cell.TextStart);
            EXPECT_LT(item.Pos, cell.TextEnd);
        }
    }
    // The line's own items stay loaded.
    EXPECT_EQ(table.ItemArray->LoadedLine, 0);
    EXPECT_EQ(table.ItemArray->InlineObjects, 2);
}

TEST_F(TableRowsTest, WithoutTheTableEngineRowsAreText) {
    SetTable(Row(u"あいうえお", u"か") + u"次");
    table.BindRowRules(nullptr);
    const int32_t length = store.GetCount();
    LayOutAll();
    EXPECT_EQ(table.GetLineCellCount(0), 0);
    EXPECT_EQ(table.GetLine(0)->SegmentCount(), 1);
    EXPECT_EQ(store.GetCount(), length);
}

TEST_F(TableRowsTest, RowEndCodesSetTheLineFlags) {
    for (const char16_t end : {char16_t{11}, char16_t{12}, char16_t{14}}) {
        SCOPED_TRACE(static_cast<int>(end));
        SetTable(Row(u"あ", u"い", true, end) + u"次");
        LayOutAll();
        const uint32_t flags = table.GetLine(0)->Flags & (line_flag::kEndsAtCode11 | line_flag::kEndsAtCode12);
        EXPECT_EQ(flags, end == 11 ? line_flag::kEndsAtCode11 : end == 12 ? line_flag::kEndsAtCode12 : 0u);
        EXPECT_EQ(table.GetLineCellCount(1), 0);
        EXPECT_TRUE(table.GetLine(1)->Flags & line_flag::kParagraphStart);
    }
}

// A rule source that writes the text while the layout reads a row's rule data: the first read
// turns the first unit `from` after the row's marker into `to`, which keeps the text's length
// and every position.
class RewritingRules : public MarkerTextRules {
public:
    RewritingRules(char16_t from, char16_t to) : from_(from), to_(to) {}
    int32_t ReadRowColumns(CTextStore& store, int32_t markerPos, int32_t rightEdge, std::vector<uint16_t>& flags) override {
        for (int32_t p = markerPos; !rewritten_ && p < store.GetCount() - 1; ++p) {
            if (store.GetChar(p) != from_) continue;
            EXPECT_EQ(store.SetChars(p, 1, &to_), 1);
            rewritten_ = true;
        }
        return MarkerTextRules::ReadRowColumns(store, markerPos, rightEdge, flags);
    }

private:
    char16_t from_, to_;
    bool rewritten_ = false;
};

TEST_F(TableRowsTest, UnitsWrittenWhileALineIsBuiltAreReadAsTheyNowStand) {
    // Reading the rows of a table reads the rule data of each row above another, within the
    // build of the table's first line and before its cells are filled.
    const std::u16string text = Row(u"あ", u"いう", false) + Row(u"え", u"お") + u"次";
    struct Built {
        std::vector<uint32_t> lineFlags, segmentFlags;
        std::vector<uint16_t> cellFlags;
    };
    auto built = [&] {
        Built b;
        for (int32_t i = 0; i + 1 < table.LineCount(); ++i) {
            const CALayoutLine& line = *table.GetLine(i);
            b.lineFlags.push_back(line.Flags);
            for (const CALineSegment& segment : line.Segments) b.segmentFlags.push_back(segment.Flags);
            if (line.Cells)
                for (const auto& cell : line.Cells->Cells) b.cellFlags.push_back(cell->CellFlags);
        }
        return b;
    };
    for (const char16_t to : {layout_code::kParagraphBreak, layout_code::kLineBreak}) {
        SCOPED_TRACE(static_cast<int>(to));
        SetTable(text);
        RewritingRules rewriting(u'い', to);
        rewriting.allowEdits = false;
        table.BindRowRules(&rewriting);
        LayOutAll();
        const std::u16string written = TextOf(0, store.GetCount() - 1);
        ASSERT_NE(written, text);
        const Built whileWritten = built();

        // The lines are those the text as it now stands gives when it is laid out afresh.
        SetTable(written);
        rowRules.allowEdits = false;
        LayOutAll();
        const Built afresh = built();
        EXPECT_EQ(whileWritten.lineFlags, afresh.lineFlags);
        EXPECT_EQ(whileWritten.segmentFlags, afresh.segmentFlags);
        EXPECT_EQ(whileWritten.cellFlags, afresh.cellFlags);
    }
}

TEST_F(TableRowsTest, CellsContinueTheCellsAboveWhereNoRuleClosesTheirColumns) {
    struct Case {
        const char* name;
        bool closed;  // the rule data of the upper row closes every column below it
        bool rules;   // the upper row has rule data at all
        int32_t rowLine;
    };
    for (const Case c : {Case{"closed", true, true, 1}, Case{"open", false, true, 0}, Case{"no rule data", false, false, 1}}) {
        SCOPED_TRACE(c.name);
        const std::u16string upper =
            c.rules ? Row(u"あ", u"い", c.closed) : Marker(0, 4) + u"あ" + Marker(4, 8) + u"い\x0e";
        SetTable(upper + Row(u"う", u"え"));
        rowRules.allowEdits = false;
        LayOutAll();
        ASSERT_EQ(table.GetLineCellCount(1), 2);
        for (int32_t i = 0; i < 2; ++i) {
            int32_t cellLine = 0;
            int32_t column = 0;
            table.GetCellIdentity(1, i, cellLine, column);
            EXPECT_EQ(cellLine, c.rowLine);
            EXPECT_EQ(column, i);
        }
    }
}

TEST_F(TableRowsTest, MarkerFlagsAreClearedInTheTextWhenTheRowIsRead) {
    SetTable(Marker(0, 4, 0x10 | 0x8, TwoCellRules(true)) + u"あ" + Marker(4, 8) + u"\x0e");
    LayOutAll();
    CCode48Item items(&store);
    // 0x10 is cleared when the row is read, 0x8 after the row line is settled.
    EXPECT_EQ(items.GetFlags(0) & 0x1C, 0);
    EXPECT_EQ(table.CellsChanged, 1);
    EXPECT_EQ(CellOf(0, 0).CellFlags & 0x1C, 0);
}

TEST_F(TableRowsTest, ACellTakesTheTextOfItsNextRowLineWhileItHasRoom) {
    // The second row continues both cells of the first; the first row line has room for two
    // characters a cell, so one character of the lower part moves up.
    SetTable(Row(u"あ", u"", false) + Row(u"いう", u"え") + u"次");
    rowRules.allowEdits = false;
    LayOutAll();
    EXPECT_EQ(CellText(0, 0), u"あい");
    EXPECT_EQ(CellText(0, 1), u"え");
    EXPECT_EQ(CellText(1, 0), u"う");
    EXPECT_EQ(CellText(1, 1), u"");
    EXPECT_EQ(CellOf(0, 0).ShiftedLength, 2);
    EXPECT_EQ(CellOf(1, 0).ShiftedLength, 1);
    EXPECT_TRUE(CellOf(0, 0).CellFlags & cell_flag::kStartsHere);
    // The lines stand on the moved rows, and the text after the table did not move.
    EXPECT_EQ(table.GetLine(1)->StartPos(), CellOf(1, 0).TextStart - CellOf(1, 0).MarkerLength);
    EXPECT_EQ(store.GetChar(table.GetLine(2)->StartPos()), u'次');
    EXPECT_EQ(table.GetLineCellCount(2), 0);
}

TEST_F(TableRowsTest, TextACellCannotShowMovesIntoItsNextRowLine) {
    SetTable(Row(u"あいうえ", u"", false) + Row(u"お", u"") + u"次");
    rowRules.allowEdits = false;
    LayOutAll();
    EXPECT_EQ(CellText(0, 0), u"あい");
    EXPECT_EQ(CellText(1, 0), u"うえお");
    // The lower row line shows two characters; without table edits no row is made for the third.
    EXPECT_EQ(CellOf(1, 0).ShiftedLength, 2);
    EXPECT_EQ(store.GetChar(table.GetLine(2)->StartPos()), u'次');
}

TEST_F(TableRowsTest, ACellThatOverflowsItsOnlyRowLineGetsNewRows) {
    const std::u16string row = Row(u"あいうえお", u"か");
    SetTable(row + u"次");
    const int32_t caret = Find(u'え');
    table.CheckTableRow(0);
    ASSERT_EQ(table.SetTrackedCell(0, caret, 0, 0), caret - CellOf(0, 0).TextStart);
    LayOutAll();
    // Two rows were made in front of the row: the cell's text runs through three row lines.
    ASSERT_EQ(table.GetLineCellCount(0), 2);
    ASSERT_EQ(table.GetLineCellCount(1), 2);
    ASSERT_EQ(table.GetLineCellCount(2), 2);
    EXPECT_EQ(CellText(0, 0), u"あい");
    EXPECT_EQ(CellText(1, 0), u"うえ");
    EXPECT_EQ(CellText(2, 0), u"お");
    EXPECT_EQ(CellText(0, 1), u"か");
    for (int32_t line = 1; line < 3; ++line) {
        int32_t cellLine = 0;
        int32_t column = 0;
        table.GetCellIdentity(line, 0, cellLine, column);
        EXPECT_EQ(cellLine, 0) << line;
        EXPECT_EQ(column, 0) << line;
    }
    EXPECT_TRUE(table.RowMade);
    // Objects anchored in the row moved to the top of the row made in front of it.
    const auto made = static_cast<int32_t>(Marker(0, 4, 0, TwoCellRules(false)).size() + Marker(4, 8).size() + 1);
    ASSERT_EQ(rowRules.anchorMoves.size(), 4u);
    EXPECT_EQ(rowRules.anchorMoves[1],
              (MarkerTextRules::AnchorMove{made, made + static_cast<int32_t>(row.size()), 0, true}));
    EXPECT_EQ(table.GetLineCellCount(3), 0);
    EXPECT_EQ(store.GetChar(table.GetLine(3)->StartPos()), u'次');
    // The caret stayed on the same character of the cell.
    int32_t line = 0;
    int32_t position = 0;
    bool inside = false;
    table.GetTrackedCell(line, position, inside);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(store.GetChar(position), u'え');
}

TEST_F(TableRowsTest, ARowFirstReachedAsTheLastLineGetsItsNewRowsToo) {
    // The row follows a paragraph: the re-layout builds it as the table's last line, before the
    // line after it exists.
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        SetTable(u"前" + std::u16string(1, layout_code::kParagraphBreak) + Row(u"あいうえお", u"か", closed) + u"次");
        LayOutAll();
        for (int32_t line = 1; line < 4; ++line) ASSERT_EQ(table.GetLineCellCount(line), 2) << line;
        EXPECT_EQ(CellText(1, 0) + CellText(2, 0) + CellText(3, 0), u"あいうえお");
        EXPECT_EQ(CellText(3, 0), u"お");
        EXPECT_EQ(table.GetLineCellCount(4), 0);
        EXPECT_EQ(store.GetChar(table.GetLine(4)->StartPos()), u'次');
    }
}

TEST_F(TableRowsTest, NoRowIsMadeWithoutTableEditsOrForACellOverTheWholeRow) {
    struct Case {
        const char* name;
        std::u16string text;
        bool allowEdits;
    };
    const std::vector<Case> cases = {
        {"edits not allowed", Row(u"あいうえお", u""), false},
        {"one cell over the row", Marker(0, 8, 0, TwoCellRules(true)) + u"あいうえおかきくけこ\x0e", true},
        {"narrower than a character", Marker(0, 1, 0, TwoCellRules(true)) + u"あいう" + Marker(1, 8) + u"\x0e", true},
        // The rule data would split the cell's columns: a new row would give its text no room.
        {"rules across the cell",
         Marker(0, 4, 0, {0x9, 0x8, 0x9, 0x8, 0x9, 0x8, 0x8, 0x8}) + u"あいうえお" + Marker(4, 8) + u"\x0e", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTable(c.text + u"次");
        rowRules.allowEdits = c.allowEdits;
        const int32_t length = store.GetCount();
        LayOutAll();
        EXPECT_EQ(store.GetCount(), length);
        EXPECT_EQ(table.GetLineCellCount(1), 0);
        EXPECT_EQ(store.GetChar(table.GetLine(1)->StartPos()), u'次');
    }
}

TEST_F(TableRowsTest, BlanksThatDoNotFitACellAreDropped) {
    const std::u16string row = Row(u"あい\x3000\t ", u"か");
    SetTable(row + u"次");
    LayOutAll();
    EXPECT_EQ(CellText(0, 0), u"あい");
    EXPECT_TRUE(CellOf(0, 0).CellFlags & cell_flag::kFinished);
    EXPECT_EQ(CellText(0, 1), u"か");
    EXPECT_EQ(table.GetLineCellCount(1), 0);
    EXPECT_EQ(table.GetLine(1)->StartPos(), static_cast<int32_t>(row.size()) - 3);
    EXPECT_EQ(store.GetChar(table.GetLine(1)->StartPos()), u'次');
}

TEST_F(TableRowsTest, RowsMadeAndBlanksDroppedMoveTheFollowingLinesInJournalledSteps) {
    test::FakeUndoControlSite site;
    CUndoJournal journal{nullptr, site};
    site.journal = &journal;
    ShiftRecordReader reader;
    ASSERT_TRUE(journal.RegisterReplayHandler(CALineTable::kShiftRecordCode, CALineTable::kShiftRecordCode, reader));
    const std::u16string blanks = Row(u"あい\x3000", u"");
    SetTable(blanks + Row(u"かきく", u"") + u"次");
    table.BindJournal(&journal, 5);
    journal.StoreUndoStep();
    LayOutAll();
    ASSERT_EQ(journal.Undo(), 1);
    const auto blankAt = static_cast<int32_t>(Marker(0, 4, 0, TwoCellRules(true)).size() + 2);
    const auto made = static_cast<int32_t>(Marker(0, 4, 0, TwoCellRules(false)).size() + Marker(4, 8).size() + 1);
    // Undone last to first: the row made in front of line 1, then the blank dropped in line 0.
    EXPECT_EQ(reader.records, (std::vector<std::array<int32_t, 4>>{
                                  {1, static_cast<int32_t>(blanks.size()) - 1, made, 5}, {0, blankAt, -1, 5}}));
}

TEST_F(TableRowsTest, AFrameCutsTheCellSegmentsAndTheLastStretchNeverCutsACell) {
    SetTable(Row(u"あ", u"い"));
    CALayoutLine line;
    ASSERT_EQ(line.SetSegmentCount(3), 1);
    line.Pitch = kCharSize;
    line.Segments[0].FrameLeft = 0;
    line.Segments[0].FrameWidth = 150;
    line.Segments[1].FrameLeft = 150;
    line.Segments[1].FrameWidth = 100;
    line.Segments[1].Flags = segment_flag::kSkipped;
    line.Segments[1].Cell = 7;
    line.Segments[2].FrameLeft = 250;
    line.Segments[2].FrameWidth = 50;
    line.Cells = std::make_unique<CALineCellList>();
    (void)table.ScanRowMarkers(0, *line.Cells);
    table.SegmentsFromCells(line);
    struct Expected {
        int32_t left, right, cell;
        bool skipped;
    };
    const std::vector<Expected> expected = {{0, 150, 0, false}, {150, 250, 7, true}, {250, 400, 1, false}};
    ASSERT_EQ(line.SegmentCount(), 3);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(line.Segments[i].Left, expected[i].left);
        EXPECT_EQ(line.Segments[i].Right, expected[i].right);
        EXPECT_EQ(line.Segments[i].Cell, expected[i].cell);
        EXPECT_EQ(line.Segments[i].IsSkipped(), expected[i].skipped);
    }
    EXPECT_EQ(line.Cells->FreeLeft, 0);
    EXPECT_EQ(line.Cells->FreeRight, 300);
    EXPECT_FALSE(line.Cells->Cells[0]->CellFlags & cell_flag::kNoSegment);
}

TEST_F(TableRowsTest, ARangeOnARowIsSnappedToWholeCellsOnlyWhenItLeavesOutAnEndCell) {
    // Two cells: columns 0-4 and 4-8, at 0-200 and 200-400; a cell without width is passed over.
    SetTable(Row(u"あ", u"い"));
    CALayoutLine line;
    line.Pitch = kCharSize;
    int32_t noCellsStart = 50;
    int32_t noCellsEnd = 150;
    EXPECT_EQ(table.RowCellExtent(line, noCellsStart, noCellsEnd), 0);
    line.Cells = std::make_unique<CALineCellList>();
    (void)table.ScanRowMarkers(0, *line.Cells);
    line.Cells->Cells.push_back(std::make_unique<CALineCell>(CALineCell{0, 0, 0, 0, 9, 3, 255, 0, 0, 2}));
    struct Case {
        int32_t start, end;
        int32_t result, snappedStart, snappedEnd;
    };
    const Case cases[] = {
        {0, 400, 0, 0, 400},      // the whole row
        {50, 300, 0, 50, 300},    // reaches into both end cells
        {200, 300, 0, 200, 300},  // starts where the first cell ends
        {250, 350, 1, 200, 400},  // inside the last cell: that whole cell
        {50, 150, 1, 0, 200},     // inside the first cell: that whole cell
        {210, 500, 1, 200, 500},  // an end past the row stays
        {-100, 120, 1, -100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        int32_t start = c.start;
        int32_t end = c.end;
        EXPECT_EQ(table.RowCellExtent(line, start, end), c.result);
        EXPECT_EQ(start, c.snappedStart);
        EXPECT_EQ(end, c.snappedEnd);
    }
}

TEST_F(TableRowsTest, DamagedRowsLayOutWithoutLosingText) {
    // Rows with cut markers, wild columns, missing end codes and stray break codes: every
    // layout ends, each line advances, and the cells' text is still in the store.
    std::mt19937 random(15);
    const std::vector<std::u16string> pieces = {
        Marker(0, 4, 0, TwoCellRules(true)), Marker(0, 4, 0, TwoCellRules(false)), Marker(4, 8), Marker(0xFFFF, 3),
        Marker(6, 2, 0x1C), u"あい", u"a", u"\x0e", u"\x0b", u"\n", item_test::Units({0x1C, 48, 40, 0}), u"\x1f",
        Marker(0, 8, 0x2, {0xFFFF, 0x8, 0x31, 0x21, 0x11})};
    for (int32_t round = 0; round < 150; ++round) {
        std::u16string text;
        const int32_t count = static_cast<int32_t>(random() % 24);
        for (int32_t i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
        SCOPED_TRACE(round);
        SetTable(text, 100 + static_cast<int32_t>(random() % 900));
        rowRules.allowEdits = (round % 2) == 0;
        CALineRelayout relayout(table);
        (void)relayout.LayoutAll();
        for (int32_t i = 0; i + 1 < table.LineCount(); ++i) {
            const CALayoutLine& line = *table.GetLine(i);
            if (line.NextStart >= 0) { EXPECT_GT(line.NextStart, line.StartPos()) << i; }
            if (!line.Cells) continue;
            for (const auto& cell : line.Cells->Cells) {
                EXPECT_LE(cell->TextStart, cell->TextEnd);
                EXPECT_LE(cell->TextEnd, table.TextEnd());
            }
        }
        // Characters of the text are never lost (new rows only add markers and end codes).
        int32_t kana = 0;
        for (int32_t i = 0; i < store.GetCount(); ++i) kana += store.GetChar(i) == u'あ';
        int32_t expected = 0;
        for (const char16_t unit : text) expected += unit == u'あ';
        EXPECT_EQ(kana, expected);
    }
}


TEST_F(TableRowsTest, TextTypedIntoACellFlowsThroughItsRowLines) {
    SetTable(Row(u"あい", u"か") + u"次");
    LayOutAll();
    ASSERT_EQ(table.GetLineCellCount(1), 0);
    // Three characters typed at the end of the first cell: the cell needs a second row line.
    const int32_t at = CellOf(0, 0).TextEnd;
    const std::u16string typed = u"うえお";
    ASSERT_EQ(store.InsertChars(at, 3, typed.data()), 3);
    CALineRelayout relayout(table);
    ASSERT_EQ(relayout.TextChanged(0, at, 3), 1);
    ASSERT_EQ(table.GetLineCellCount(1), 2);
    ASSERT_EQ(table.GetLineCellCount(2), 2);
    EXPECT_EQ(CellText(0, 0), u"あい");
    EXPECT_EQ(CellText(1, 0), u"うえ");
    EXPECT_EQ(CellText(2, 0), u"お");
    EXPECT_EQ(CellText(0, 1) + CellText(1, 1) + CellText(2, 1), u"か");
    EXPECT_EQ(table.GetLineCellCount(3), 0);
    EXPECT_EQ(store.GetChar(table.GetLine(3)->StartPos()), u'次');
}

// A row of two cells whose markers carry flags.
std::u16string FlaggedRow(const std::u16string& first, const std::u16string& second, bool closed, char16_t flags) {
    return Marker(0, 4, flags, TwoCellRules(closed)) + first + Marker(4, 8, flags) + second + u"\x0e";
}

// Journals the line table's shifts; Undo replays them last to first into reader.records.
struct ShiftJournal {
    ShiftJournal() {
        site.journal = &journal;
        EXPECT_TRUE(journal.RegisterReplayHandler(CALineTable::kShiftRecordCode, CALineTable::kShiftRecordCode, reader));
        journal.StoreUndoStep();
    }
    test::FakeUndoControlSite site;
    CUndoJournal journal{nullptr, site};
    ShiftRecordReader reader;
};

TEST_F(TableRowsTest, ACellThatEndsWithABreakAtItsRoomLosesTheBreakWhileTextIsPending) {
    struct Case {
        const char* name;
        bool pending;
        bool allowEdits;
        std::u16string first;   // the cell's text in the first row line afterwards
        int32_t tableLines;
    };
    const std::vector<Case> cases = {
        {"pending", true, false, u"あい", 1},
        {"not pending, no edits", false, false, u"あい\n", 1},
        // Without pending text the break asks for a row line of its own.
        {"not pending", false, true, u"あい\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string row = Row(u"あい\n", u"か");
        SetTable(row + u"次");
        rowRules.allowEdits = c.allowEdits;
        table.CellTextPending = c.pending ? 1 : 0;
        LayOutAll();
        EXPECT_EQ(CellText(0, 0), c.first);
        EXPECT_EQ(table.GetLineCellCount(c.tableLines - 1), 2);
        EXPECT_EQ(table.GetLineCellCount(c.tableLines), 0);
        if (c.tableLines == 2) { EXPECT_EQ(CellText(1, 0), u""); }
        EXPECT_EQ(store.GetChar(table.GetLine(c.tableLines)->StartPos()), u'次');
        if (c.pending) {
            EXPECT_TRUE(CellOf(0, 0).CellFlags & cell_flag::kFinished);
            EXPECT_FALSE(CellOf(0, 0).CellFlags & cell_flag::kEndsWithBreak);
            EXPECT_EQ(table.GetLine(1)->StartPos(), static_cast<int32_t>(row.size()) - 1);
        }
    }
}

TEST_F(TableRowsTest, ACellThatNeedsTwoRowLinesWhileTextIsPendingIsSplitByABreak) {
    ShiftJournal shifts;
    const std::u16string upper = Row(u"あ", u"", false);
    SetTable(upper + Row(u"い", u"え") + u"次");
    table.BindJournal(&shifts.journal, 5);
    rowRules.allowEdits = false;
    table.CellTextPending = 1;
    LayOutAll();
    // The text of the lower row line stays there; each upper part ends with a paragraph break.
    EXPECT_EQ(CellText(0, 0), u"あ\n");
    EXPECT_EQ(CellText(0, 1), u"\n");
    EXPECT_TRUE(CellOf(0, 0).CellFlags & cell_flag::kEndsWithBreak);
    EXPECT_EQ(CellText(1, 0), u"い");
    EXPECT_EQ(CellText(1, 1), u"え");
    EXPECT_EQ(table.GetLine(1)->StartPos(), static_cast<int32_t>(upper.size()) + 2);
    EXPECT_EQ(store.GetChar(table.GetLine(2)->StartPos()), u'次');
    // Each break moved the following line by one in a step of its own (undone last to first).
    ASSERT_EQ(shifts.journal.Undo(), 1);
    const int32_t firstBreak = CellOf(0, 0).TextEnd - 1;
    const int32_t secondBreak = CellOf(0, 1).TextEnd - 1;
    EXPECT_EQ(shifts.reader.records,
              (std::vector<std::array<int32_t, 4>>{{0, secondBreak, 1, 5}, {0, firstBreak, 1, 5}}));
}

TEST_F(TableRowsTest, TheCellOverflowWatchGetsWhereTheCellsRoomEnds) {
    SetTable(Row(u"あいうえ", u"か") + u"次");
    const int32_t length = store.GetCount();
    CellOverflowWatch() = CACellOverflowWatch{CACellOverflowWatch::kWatching, -1};
    LayOutAll();
    const CACellOverflowWatch watch = CellOverflowWatch();
    CellOverflowWatch() = CACellOverflowWatch{};
    EXPECT_EQ(watch.State, CACellOverflowWatch::kOverflowed);
    EXPECT_EQ(watch.Position, CellOf(0, 0).TextStart + 2);
    // No row is made while the calculation writes.
    EXPECT_EQ(store.GetCount(), length);
    EXPECT_EQ(table.GetLineCellCount(1), 0);
}

TEST_F(TableRowsTest, RowLinesThatNoLongerHoldTheirOwnTextAreMergedIntoTheNext) {
    // Three rows joined without rules whose cells hold little text: the middle row line gives
    // its text up, is merged into the last, and then the first is merged too.
    SetTable(FlaggedRow(u"あ", u"か", false, 0x2) + FlaggedRow(u"", u"", false, 0x2) +
             FlaggedRow(u"い", u"き", true, 0x2) + u"次");
    const int32_t caret = Find(u'き');
    table.CheckTableRow(0);
    ASSERT_EQ(table.SetTrackedCell(2, caret, 0, 1), 0);
    LayOutAll();
    ASSERT_EQ(table.GetLineCellCount(0), 2);
    EXPECT_EQ(CellText(0, 0), u"あい");
    EXPECT_EQ(CellText(0, 1), u"かき");
    EXPECT_EQ(table.GetLineCellCount(1), 0);
    EXPECT_EQ(store.GetChar(table.GetLine(1)->StartPos()), u'次');
    EXPECT_EQ(table.GetLine(1)->StartPos(), static_cast<int32_t>(FlaggedRow(u"あい", u"かき", true, 0x2).size()));
    int32_t line = 0;
    int32_t position = 0;
    bool inside = false;
    table.GetTrackedCell(line, position, inside);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(store.GetChar(position), u'き');
}

TEST_F(TableRowsTest, NoRowLineIsMergedWithoutTableEditsOrWhenARuleForbidsIt) {
    std::vector<uint16_t> forbidding = TwoCellRules(false);
    forbidding[2] |= column_flag::kNoRowMerge;
    struct Case {
        const char* name;
        std::u16string upper;
        bool allowEdits;
    };
    const std::vector<Case> cases = {
        {"edits not allowed", FlaggedRow(u"あ", u"か", false, 0x2), false},
        {"rule forbids", Marker(0, 4, 0x2, forbidding) + u"あ" + Marker(4, 8, 0x2) + u"か\x0e", true},
        {"no merge flag", FlaggedRow(u"あ", u"か", false, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTable(c.upper + FlaggedRow(u"い", u"き", true, 0x2) + u"次");
        rowRules.allowEdits = c.allowEdits;
        LayOutAll();
        EXPECT_EQ(table.GetLineCellCount(1), 2);
        EXPECT_EQ(CellText(0, 0) + CellText(1, 0), u"あい");
        EXPECT_EQ(store.GetChar(table.GetLine(2)->StartPos()), u'次');
    }
}

TEST_F(TableRowsTest, ARowMadeAtALineWithAnAttributeBlockLeavesACopyBehindIt) {
    SetTable(Row(u"あいう", u"か") + u"次");
    int32_t blockLength = 0;
    CAttrBlock block(&store);
    ASSERT_EQ(block.Create(0, blockLength), 1);
    LayOutAll();
    ASSERT_EQ(table.GetLineCellCount(1), 2);
    // The block, the new row ended by 14, the copy of the block, the old row.
    const int32_t made = Find(layout_code::kRowEnd);
    ASSERT_GT(made, 0);
    EXPECT_EQ(TextOf(0, 2), (std::u16string{u'\x1c', char16_t{16}}));
    EXPECT_EQ(TextOf(made + 1, made + 3), (std::u16string{u'\x1c', char16_t{16}}));
    EXPECT_EQ(CellText(0, 0), u"あい");
    EXPECT_EQ(CellText(1, 0), u"う");
    EXPECT_EQ(store.GetChar(table.GetLine(2)->StartPos()), u'次');
    // Objects in front of the row moved behind the copy.
    ASSERT_FALSE(rowRules.anchorMoves.empty());
    EXPECT_EQ(rowRules.anchorMoves[0].Target, blockLength + blockLength);
}

}  // namespace
}  // namespace vlk::testing
