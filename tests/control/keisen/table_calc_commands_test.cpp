/*
 * Runs the table calculation commands against an in-memory table and reads the results back from
 * its cells. SetCalculate works at once from the caret's cell, while PreparePrompts, a Point for
 * each prompt and then Calculate take the cells from successive caret positions. Calculations made
 * with kKeep leave a record in a cell mark, which Recalculate finds again from the caret.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/keisen/table_calc.h"
#include "tests/control/keisen/table_calc_fake_text.h"

namespace vlk {
namespace {

CalcSettings Settings(std::u16string_view expression, uint32_t flags = 0, int repeat = 1, int range = 1) {
    CalcSettings s;
    s.expression = Cp932Of(expression);
    s.flags = flags;
    s.repeatCount = repeat;
    s.rangeLength = range;
    return s;
}

class TableCalcCommandsTest : public ::testing::Test {
protected:
    // The move replaces the caret and the flags along with the rows, so tests set those after this
    // call. The calculation gets the member's address, because the argument may be a temporary.
    void Use(FakeCalcText&& table) {
        text = std::move(table);
        calc.SetText(&text);
    }

    // Members are destroyed in reverse order, so calc goes first; a highlight it still holds
    // decrements a counter inside text.
    FakeCalcText text;  // outlives the calculation's highlight
    CTableCalc calc;
};

// Three repeats cover rows 0 to 2 and leave row 3 empty although it has operands. Row 2 reads the
// full-width １，０００ as 1000, and the sum 1000.4 is written as 1000.
TEST_F(TableCalcCommandsTest, SetCalculateRepeatsDownTheRows) {
    Use(FakeCalcText::Grid({{u"1", u"2", u""}, {u"10", u"20", u"old"}, {u"１，０００", u"0.4", u""}, {u"9", u"9", u""}}));
    text.PutCaret(0, 0);
    calc.SetCalculate(Settings(u"Ａ＋Ｂ＝Ｚ", 0, 3));
    EXPECT_EQ(text.Text(0, 2), u"3");
    EXPECT_EQ(text.Text(1, 2), u"30");
    EXPECT_EQ(text.Text(2, 2), u"1000");  // no decimals
    EXPECT_EQ(text.Text(3, 2), u"");
    EXPECT_EQ(text.shownFirst, 0);
    EXPECT_EQ(text.shownLast, 2);
    EXPECT_EQ(calc.GetStep(), 0);
}

// With kDown and a range of 3 the sum covers rows 0 to 2 and lands in row 3: 1000 + 2000.25 + 0 =
// 3000.25, written as 3,000.
TEST_F(TableCalcCommandsTest, SumsDownAColumnAndFormats) {
    Use(FakeCalcText::Grid({{u"1000"}, {u"2,000.25"}, {u"x"}, {u""}}));
    text.Text(2, 0) = u"";
    text.PutCaret(0, 0);
    calc.SetCalculate(Settings(u"＃合計＝Ｚ", CalcSettings::kDown | CalcSettings::kGrouping | 1, 1, 3));
    EXPECT_EQ(text.Text(3, 0), u"3,000");
}

// A failing row does not stop the rows after it. Row 0 divides 6 by an empty cell, which reads as
// 0; row 1 cannot read 1-2; row 2 takes 12円 as 12 and gives 3.
TEST_F(TableCalcCommandsTest, ErrorsAndUnreadableCellsWriteAQuestionMark) {
    Use(FakeCalcText::Grid({{u"6", u"", u""}, {u"1-2", u"3", u""}, {u"12円", u"4", u""}}));
    text.PutCaret(0, 0);
    calc.SetCalculate(Settings(u"Ａ／Ｂ＝Ｚ", 0, 3));
    EXPECT_EQ(text.Text(0, 2), u"?");
    EXPECT_EQ(text.Text(1, 2), u"?");
    EXPECT_EQ(text.Text(2, 2), u"3");
}

TEST_F(TableCalcCommandsTest, TrailingBlanksAndProtectedDocuments) {
    Use(FakeCalcText::Grid({{u"2", u"3", u""}}));
    text.PutCaret(0, 0);
    CalcSettings s = Settings(u"Ａ＊Ｂ＝Ｚ");
    s.trailingBlanks = 2;
    calc.SetCalculate(s);
    EXPECT_EQ(text.Text(0, 2), u"6  ");
    text.protectedDocument = true;
    text.Text(0, 2) = u"";
    calc.SetCalculate(s);
    EXPECT_EQ(text.Text(0, 2), u"");
    // A kField49 cell takes its result despite the protection, and without the two trailing blanks
    // that s still asks for.
    text.rows[0].cells[2].kind = CalcCellKind::kField49;
    calc.SetCalculate(s);
    EXPECT_EQ(text.Text(0, 2), u"6");
}

TEST_F(TableCalcCommandsTest, PointingComputesAnAverageWithEmptyCellsLeftOut) {
    Use(FakeCalcText::Grid({{u"10", u"", u"20", u""}, {u"1", u"2", u"3", u""}}));
    ASSERT_EQ(calc.PreparePrompts(Settings(u"％平均＝Ｚ")).size(), 4u);
    // Range start, range end, result start, result end. The result spans two rows, so both are
    // averaged: (10 + 20) / 2 = 15, not counting the empty cell, and (1 + 2 + 3) / 3 = 2.
    const int points[][2] = {{0, 0}, {0, 2}, {0, 3}, {1, 3}};
    for (const auto& p : points) {
        text.PutCaret(p[0], p[1]);
        ASSERT_EQ(calc.Point(), 0);
    }
    calc.Calculate();
    EXPECT_EQ(text.Text(0, 3), u"15");
    EXPECT_EQ(text.Text(1, 3), u"2");
}

// A sum after another operand, pointed from its last cell back to its first.
TEST_F(TableCalcCommandsTest, PointingARangeBackwardsAfterAnOperand) {
    Use(FakeCalcText::Grid({{u"1", u"2", u"4", u"8", u""}}));
    ASSERT_EQ(calc.PreparePrompts(Settings(u"Ａ＋＃合計＝Ｚ")).size(), 5u);
    // The range runs from cell 3 back to cell 1 and the result starts and ends in cell 4: 1 + (2 +
    // 4 + 8) = 15.
    for (const int cell : {0, 3, 1, 4, 4}) {
        text.PutCaret(0, cell);
        ASSERT_EQ(calc.Point(), 0);
    }
    calc.Calculate();
    EXPECT_EQ(text.Text(0, 4), u"15");
}

TEST_F(TableCalcCommandsTest, PointingChecksTheCells) {
    Use(FakeCalcText::Grid({{u"1", u"2", u""}, {u"3", u"4", u""}, {u"5", u"6", u""}}));
    ASSERT_EQ(calc.PreparePrompts(Settings(u"Ａ＋Ｂ＝Ｚ")).size(), 4u);
    text.caretRow = -1;
    EXPECT_EQ(calc.Point(), CTableCalc::kNotInCell);
    text.PutCaret(1, 0);
    ASSERT_EQ(calc.Point(), 0);
    text.PutCaret(1, 1);
    ASSERT_EQ(calc.Point(), 0);  // across: direction 0
    // Row 2 is refused because the operands lie in row 1. The step does not advance, so the next
    // call still answers the prompt for the result's start.
    text.PutCaret(2, 2);
    EXPECT_EQ(calc.Point(), CTableCalc::kNotInRow);
    text.PutCaret(1, 2);
    ASSERT_EQ(calc.Point(), 0);
    text.PutCaret(0, 2);
    EXPECT_EQ(calc.Point(), CTableCalc::kBadArea);  // the result end above its start
    calc.PointBack();
    EXPECT_EQ(calc.GetStep(), 2);
    text.PutCaret(1, 2);
    ASSERT_EQ(calc.Point(), 0);
    text.PutCaret(2, 2);
    ASSERT_EQ(calc.Point(), 0);
    calc.Calculate();
    EXPECT_EQ(text.Text(1, 2), u"7");
    EXPECT_EQ(text.Text(2, 2), u"11");
    EXPECT_EQ(text.Text(0, 2), u"");
}

// The highlight shows each cell pointed at, goes off for a caret between cells and when a point
// is taken back, and goes with the calculation or a new expression.
TEST_F(TableCalcCommandsTest, ThePointingHighlightLivesFromTheFirstPointToTheCalculation) {
    Use(FakeCalcText::Grid({{u"1", u"2", u""}, {u"3", u"4", u""}}));
    const FakeHighlightLog& log = text.highlights;
    ASSERT_EQ(calc.PreparePrompts(Settings(u"Ａ＋Ｂ＝Ｚ")).size(), 4u);
    EXPECT_EQ(log.alive, 0);
    text.PutCaret(0, 0);
    ASSERT_EQ(calc.Point(), 0);
    EXPECT_EQ(log.alive, 1);
    EXPECT_EQ(log.shows, 1);
    text.PutCaret(0, -1);
    EXPECT_EQ(calc.Point(), CTableCalc::kNotInCell);
    EXPECT_EQ(log.hides, 1);
    text.PutCaret(0, 1);
    ASSERT_EQ(calc.Point(), 0);
    EXPECT_EQ(log.shows, 2);
    CalcCell second;
    second.ordinal = 1;
    ASSERT_EQ(calc.FindCell(second, true), 1);
    EXPECT_EQ(log.start, second.textStart);
    calc.PointBack();
    EXPECT_EQ(log.hides, 2);
    EXPECT_EQ(log.alive, 1);
    ASSERT_EQ(calc.PreparePrompts(Settings(u"Ａ－Ｂ＝Ｚ")).size(), 4u);
    EXPECT_EQ(log.alive, 0);
    for (const int cell : {0, 1, 2, 2}) {
        text.PutCaret(1, cell);
        ASSERT_EQ(calc.Point(), 0);
    }
    EXPECT_EQ(log.alive, 1);
    calc.Calculate();
    EXPECT_EQ(log.alive, 0);
    EXPECT_EQ(text.Text(1, 2), u"-1");
}

// With false FindCell matches the column value, with true the ordinal. Paragraph 1 is not a row
// and paragraph 2 is past the end, so both give 0.
TEST_F(TableCalcCommandsTest, CellsAreFoundByColumnValue) {
    FakeCalcText table;
    table.rows.push_back(FakeCalcRow{true, {{2, u"a"}, {6, u"b"}, {10, u"c"}}});
    table.rows.push_back(FakeCalcRow{false, {}});
    Use(std::move(table));
    CalcCell cell;
    cell.column = 4;
    EXPECT_EQ(calc.FindCell(cell, false), 0);
    cell.column = 6;
    ASSERT_EQ(calc.FindCell(cell, false), 1);
    EXPECT_EQ(cell.ordinal, 1);
    cell.paragraph = 1;
    EXPECT_EQ(calc.FindCell(cell, true), 0);
    cell.paragraph = 2;
    EXPECT_EQ(calc.FindCell(cell, true), 0);
}

TEST_F(TableCalcCommandsTest, KeptCalculationsAreRecalculatedCountedAndDeleted) {
    Use(FakeCalcText::Grid({{u"1", u"2", u""}, {u"3", u"4", u""}, {u"", u"", u""}}));
    text.rows.push_back(FakeCalcRow{false, {}});
    text.PutCaret(0, 0);
    calc.SetCalculate(Settings(u"Ａ＋Ｂ＝Ｚ", CalcSettings::kKeep, 2));
    ASSERT_EQ(text.Text(1, 2), u"7");
    EXPECT_FALSE(text.rows[0].cells[2].data.empty());

    // The record sits in row 0 but covers two rows, so a caret in row 1 finds it, and 30 + 4 = 34
    // replaces 7.
    text.Text(1, 0) = u"30";
    text.PutCaret(1, 1);
    int32_t count = -1;
    EXPECT_EQ(calc.Recalculate(1, count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(text.Text(1, 2), u"34");

    text.PutCaret(2, 0);  // below the calculation's rows
    EXPECT_EQ(calc.Recalculate(2, count), CTableCalc::kNoKeptCalculation);
    EXPECT_EQ(count, 0);
    text.PutCaret(3, 0);
    EXPECT_EQ(calc.Recalculate(2, count), CTableCalc::kNotInTable);

    text.PutCaret(0, 1);
    EXPECT_EQ(calc.Recalculate(0, count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(text.rows[0].cells[2].data.empty());
    EXPECT_EQ(calc.Recalculate(2, count), CTableCalc::kNoKeptCalculation);
}

TEST_F(TableCalcCommandsTest, RefusedWritesEndTheCalculation) {
    Use(FakeCalcText::Grid({{u"1", u"2", u""}}));
    // Refusal stops cell texts but not mark data, so the record is kept and Recalculate gets as
    // far as the write.
    text.refuseWrites = true;
    text.PutCaret(0, 0);
    calc.SetCalculate(Settings(u"Ａ＋Ｂ＝Ｚ", CalcSettings::kKeep));
    text.refuseWrites = true;
    int32_t count = 0;
    EXPECT_EQ(calc.Recalculate(1, count), CTableCalc::kCannotWrite);
    EXPECT_EQ(text.shownFirst, -1);
}

}  // namespace
}  // namespace vlk
