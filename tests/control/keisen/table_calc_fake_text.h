/*
 * Lets calculation tests run without a document and records what the calculation did to it.
 * Positions are computed from row and cell rather than stored, so a position handed out by
 * GetRowCells or GetCaret leads back to its cell in the read and write calls. Tests steer it
 * through the public caret and flag fields and read the texts, the shown rows and the highlight
 * counts afterwards.
 */
#pragma once
// A table of rows and cells in memory standing for the caret's text of table calculation: each
// row a paragraph, each cell a column value, a text and the data of its mark.

#include <memory>
#include <string>
#include <vector>

#include "control/keisen/table_calc_text.h"
#include "platform/text/code_page_932.h"

namespace vlk {

// Code page 932 of a text that has it.
inline std::string Cp932Of(std::u16string_view text) { return plat::Utf16ToCp932(text).value(); }

struct FakeCalcCell {
    int16_t column = 0;
    std::u16string text;
    std::vector<uint16_t> data;
    CalcCellKind kind = CalcCellKind::kPlain;
};

// With isRow false the paragraph stands outside the table, and GetRowCells reports none of its
// cells.
struct FakeCalcRow {
    bool isRow = true;
    std::vector<FakeCalcCell> cells;
};

// What the calculation asked of its pointing highlights.
struct FakeHighlightLog {
    int shows = 0;
    int32_t start = -1;  // the text start of the cell shown last
    int hides = 0;
    // Highlights constructed minus highlights destroyed, so 0 means that none exists.
    int alive = 0;
};

class FakeCalcHighlight final : public ITableCalcHighlight {
public:
    explicit FakeCalcHighlight(FakeHighlightLog& log) : log_(log) { ++log_.alive; }
    ~FakeCalcHighlight() override { --log_.alive; }
    // A copy would skip the count in the constructor but still lower it when destroyed, so copying
    // is ruled out.
    FakeCalcHighlight(const FakeCalcHighlight&) = delete;
    FakeCalcHighlight& operator=(const FakeCalcHighlight&) = delete;
    void ShowCell(int32_t start, int32_t) override {
        ++log_.shows;
        log_.start = start;
    }
    void Hide() override { ++log_.hides; }

private:
    FakeHighlightLog& log_;
};

// A highlight refers to the log inside the table that made it, so move a table only before its
// first highlight is taken.
class FakeCalcText final : public ITableCalcText {
public:
    // Rows of cells with the column values 0, 2, 4, ... and the given texts.
    static FakeCalcText Grid(const std::vector<std::vector<std::u16string>>& texts) {
        FakeCalcText table;
        for (const auto& rowTexts : texts) {
            FakeCalcRow row;
            for (size_t i = 0; i < rowTexts.size(); ++i)
                row.cells.push_back(FakeCalcCell{static_cast<int16_t>(2 * i), rowTexts[i], {}, CalcCellKind::kPlain});
            table.rows.push_back(row);
        }
        return table;
    }

    std::u16string& Text(int row, int cell) { return rows[static_cast<size_t>(row)].cells[static_cast<size_t>(cell)].text; }
    void PutCaret(int row, int cell) {
        caretRow = row;
        caretCell = cell;
    }

    RowState GetRowState(int32_t paragraph) override {
        if (paragraph < 0 || paragraph >= static_cast<int32_t>(rows.size())) return kNoParagraph;
        return rows[static_cast<size_t>(paragraph)].isRow ? kRow : kNotARow;
    }
    // The cells are appended to the vector without clearing it, and a false return leaves it as it
    // was.
    bool GetRowCells(int32_t paragraph, std::vector<CalcCellMark>& cells) override {
        if (GetRowState(paragraph) != kRow) return false;
        const auto& row = rows[static_cast<size_t>(paragraph)];
        for (size_t i = 0; i < row.cells.size(); ++i)
            cells.push_back(CalcCellMark{row.cells[i].column, MarkPos(paragraph, static_cast<int>(i)),
                                         MarkPos(paragraph, static_cast<int>(i)) + 1});
        return true;
    }
    // A caret cell of -1 stands between cells: no position.
    bool GetCaret(int32_t& paragraph, int32_t& position) override {
        if (caretRow < 0) return false;
        paragraph = caretRow;
        position = caretCell < 0 ? -1 : MarkPos(caretRow, caretCell) + 1;
        return true;
    }
    // The number text drops blanks and stops at 20 units, while the length counts the whole cell:
    // "1 2" gives the number text "12" and the length 3.
    CalcCellText ReadCellText(int32_t textStart) override {
        FakeCalcCell& cell = CellAt(textStart - 1);
        CalcCellText text;
        text.kind = cell.kind;
        for (char16_t c : cell.text)
            if (c != u' ' && c != u'\t' && c != u'　' && text.numberText.size() < 20) text.numberText += c;
        text.length = static_cast<int32_t>(cell.text.size());
        return text;
    }
    std::vector<uint16_t> GetMarkData(int32_t markPos) override { return CellAt(markPos).data; }
    // Replaces the whole data, so an empty span clears the mark. It ignores refuseWrites, which
    // lets a test keep a calculation whose results cannot be written.
    bool SetMarkData(int32_t, int32_t markPos, std::span<const uint16_t> units) override {
        CellAt(markPos).data.assign(units.begin(), units.end());
        return true;
    }
    bool IsProtected() override { return protectedDocument; }
    bool WriteCellText(int32_t, const CalcCellMark& cell, const std::u16string& text) override {
        if (refuseWrites) return false;
        CellAt(cell.markPos).text = text;
        ++writes;
        return true;
    }
    void ShowResults(int32_t first, int32_t last) override {
        shownFirst = first;
        shownLast = last;
    }
    // A highlight handed in comes back unchanged; one is made only for null, so repeated points
    // share a single object.
    std::unique_ptr<ITableCalcHighlight> TakeHighlight(std::unique_ptr<ITableCalcHighlight> current) override {
        return current != nullptr ? std::move(current) : std::make_unique<FakeCalcHighlight>(highlights);
    }

    std::vector<FakeCalcRow> rows;
    int caretRow = 0;
    int caretCell = 0;
    bool protectedDocument = false;
    bool refuseWrites = false;
    int writes = 0;
    int32_t shownFirst = -1;
    int32_t shownLast = -1;
    FakeHighlightLog highlights;

private:
    // Row 2, cell 3 has its mark at 2030 and its text start at 2031. The scheme holds for up to
    // 100 cells in a row; cell 100 would land on the next row's first mark.
    static int32_t MarkPos(int32_t row, int cell) { return row * 1000 + cell * 10; }
    FakeCalcCell& CellAt(int32_t markPos) {
        return rows[static_cast<size_t>(markPos / 1000)].cells[static_cast<size_t>(markPos % 1000 / 10)];
    }
};

}  // namespace vlk
