#pragma once
// What table calculation needs of a text: its table rows, the cell marks of a row, the caret,
// the number text of a cell, the data kept in a cell mark and the writing of a result. Declared
// here, below the editing layer that implements it over the caret's text (and by tests over a
// table of their own), so that the calculation itself stays in the ruled-line subsystem.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vlk {

// One cell mark of a row: the layout's column value, the mark's position and the position of
// the first character of the cell's text.
struct CalcCellMark {
    int16_t column = 0;
    int32_t markPos = 0;
    int32_t textStart = 0;
};

// Where a result written into a cell goes: the cell's plain text, or the field of kind 49 or 50
// the cell begins with (a field whose first data unit has bit 0 set takes no result: the cell
// counts as plain text).
enum class CalcCellKind { kPlain, kField49, kField50 };

struct CalcCellText {
    CalcCellKind kind = CalcCellKind::kPlain;
    // The characters that may make a number: up to 20 of the cell text (items, tabs, blanks and
    // the text of parameters that are not shown left out), or the text of the field of kind 50
    // the cell begins with.
    std::u16string numberText;
    bool fromField = false;  // numberText is a kind-50 field's text
    int32_t length = 0;  // elements of the cell text up to the next cell mark or break
};

// The highlight that shows the cell pointed at while the user points out a calculation's cells.
// The calculation keeps it from the first point until it computes, across commands; one whose
// control is gone shows and takes off nothing.
class ITableCalcHighlight {
public:
    virtual ~ITableCalcHighlight() = default;  // takes the highlight off
    // Shows the text [start, end) of a cell (an empty cell: where its text would stand) in
    // place of what it showed.
    virtual void ShowCell(int32_t start, int32_t end) = 0;
    virtual void Hide() = 0;
};

class ITableCalcText {
public:
    enum RowState { kNoParagraph = 0, kNotARow = 1, kRow = 2 };

    virtual ~ITableCalcText() = default;

    virtual RowState GetRowState(int32_t paragraph) = 0;
    // The cell marks of a row paragraph in text order; false when it is not a row.
    [[nodiscard]] virtual bool GetRowCells(int32_t paragraph, std::vector<CalcCellMark>& cells) = 0;
    // The caret's paragraph and character position; false when the caret is in no text. A caret
    // on no character takes the start of the nearest item before it in its paragraph that has
    // one; position is -1 when none has, or when the caret stands between cells (on an item the
    // layout flags as a cell column).
    [[nodiscard]] virtual bool GetCaret(int32_t& paragraph, int32_t& position) = 0;
    // The text of the cell whose text starts at textStart.
    virtual CalcCellText ReadCellText(int32_t textStart) = 0;
    // The data units of the cell mark at markPos; empty when it carries none.
    virtual std::vector<uint16_t> GetMarkData(int32_t markPos) = 0;
    // Replaces the mark's data (empty: removes it) and lays the row out again; false on failure.
    [[nodiscard]] virtual bool SetMarkData(int32_t paragraph, int32_t markPos, std::span<const uint16_t> units) = 0;
    // Whether the document refuses changes (bit 0 of its state flags).
    virtual bool IsProtected() = 0;
    // Writes a result into a cell and lays the row out again: a plain cell's text is replaced by
    // text in plain characters and shown on the right; a field of kind 49 gets text as the
    // plain characters of its body, a field of kind 50 takes it as its value. Text that the
    // cell's room cannot hold is taken back: trailing blanks that do not fit go, else the whole
    // result, a plain cell then showing an empty mark in its place. false when the document or
    // the field refuses the change.
    [[nodiscard]] virtual bool WriteCellText(int32_t paragraph, const CalcCellMark& cell, const std::u16string& text) = 0;
    // After a calculation wrote results: the caret re-placed and the rows redrawn.
    virtual void ShowResults(int32_t firstParagraph, int32_t lastParagraph) = 0;
    // The pointing highlight of this text's view: the one given when it is already this text's
    // control's, else a new one (the one given goes); null when there is no view.
    virtual std::unique_ptr<ITableCalcHighlight> TakeHighlight(std::unique_ptr<ITableCalcHighlight> current) = 0;
};

}  // namespace vlk
