#pragma once
// The caret's text as table calculation sees it: each display line a paragraph, a ruled-line
// line a table row whose cells are read from its cell items (the column value is the cell's
// first half position), the results written through the edit cursor in one undo step per
// command (into a cell's text, or the input or numeral field it begins with; a result its cell
// cannot hold is taken back, the layout's cell overflow watch telling where the room ends), and
// kept calculations stored as the data of the cell items.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/editing/edit_para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/keisen/table_calc_text.h"

namespace vlk {

class CEditPublic;
class CTextFieldAccess;
class CTextStore;

class CTableCalcEditText final : public ITableCalcText {
public:
    explicit CTableCalcEditText(CEditPublic& root);

    // The caret's text could be selected.
    bool IsReady() const { return store_ != nullptr; }

    RowState GetRowState(int32_t paragraph) override;
    [[nodiscard]] bool GetRowCells(int32_t paragraph, std::vector<CalcCellMark>& cells) override;
    [[nodiscard]] bool GetCaret(int32_t& paragraph, int32_t& position) override;
    CalcCellText ReadCellText(int32_t textStart) override;
    std::vector<uint16_t> GetMarkData(int32_t markPos) override;
    [[nodiscard]] bool SetMarkData(int32_t paragraph, int32_t markPos, std::span<const uint16_t> units) override;
    bool IsProtected() override;
    [[nodiscard]] bool WriteCellText(int32_t paragraph, const CalcCellMark& cell, const std::u16string& text) override;
    void ShowResults(int32_t firstParagraph, int32_t lastParagraph) override;
    std::unique_ptr<ITableCalcHighlight> TakeHighlight(std::unique_ptr<ITableCalcHighlight> current) override;

private:
    // Opens the command's undo step before its first change; false while editing is refused.
    [[nodiscard]] bool BeginChange();
    [[nodiscard]] bool Relayout(int32_t paragraph);
    // The writes of a result: into a plain cell, the body of an input field, a numeral field.
    [[nodiscard]] bool ReplacePlainCell(const CalcCellMark& cell, int32_t length, const std::u16string& text);
    [[nodiscard]] bool ReplaceFieldBody(int32_t fieldStart, const std::u16string& text);
    [[nodiscard]] bool SetNumeralValue(int32_t fieldStart, const std::u16string& text);
    // After the result of length units written into the cell of the column overflowed it at
    // overflowAt: blanks that do not fit go; otherwise the result goes, and a plain cell gets an
    // empty evenly spaced run in its place. false when the text refused a change.
    [[nodiscard]] bool TakeBackOverflow(int32_t paragraph, int16_t column, CalcCellKind kind, int32_t length,
                                        int32_t overflowAt);
    // Where the body of the input field at fieldStart begins; -1 when it has none.
    int32_t FieldBodyStart(int32_t fieldStart);
    // The length units at the position replaced by text with blank records.
    [[nodiscard]] bool ReplaceUnits(int32_t position, int32_t length, const std::u16string& text);
    [[nodiscard]] bool DeleteUnits(int32_t position, int32_t length);
    // A position of the caret's text, for the field handlers.
    CTextPos PositionAt(int32_t position);
    CTextFieldAccess* Fields();

    CEditPublic& root_;
    CEditParaCursor cursor_;
    CTextStore* store_ = nullptr;
    bool undoStored_ = false;
};

}  // namespace vlk
