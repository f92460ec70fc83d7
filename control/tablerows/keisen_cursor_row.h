#pragma once
// The text aligner's view of a row through the editing engine's paragraph cursor: the line's
// laid-out items and cells from the cursor's area layout, the characters, records and items from
// its text accessor, and the position bookkeeping after each edit.

#include <cstdint>

#include "control/tablerows/keisen_align_row.h"

namespace vlk {

class CParaCursor;
class CTextAccessor;

class CKeisenCursorRow final : public IKeisenAlignRow {
public:
    explicit CKeisenCursorRow(CParaCursor& cursor) : cursor_(cursor) {}

    // The mode bits of the view: the draft screen.
    uint32_t ViewModeBits() const;

    [[nodiscard]] bool MakeMeasure(int32_t row, bool renew, KeisenRowMeasure& out) override;
    [[nodiscard]] bool OpenRow(int32_t row, uint32_t modeWord, KeisenAlignLine& out) override;
    int32_t HalfToOffset(int32_t half) override;
    int32_t RowTextStart() override;
    int32_t CellCount() override;
    int32_t CellItemPos(int32_t cell) override;
    int32_t CellTextStart(int32_t cell) override;
    int32_t CellTextEnd(int32_t cell) override;
    int32_t StyleClass(uint32_t style) override;
    void Refresh() override;
    void EnterDrawLock() override;
    void LeaveDrawLock() override;

    [[nodiscard]] bool ReadChar(int32_t pos, char16_t& out) override;
    [[nodiscard]] bool ReadRecord(int32_t pos, CTextAttrRecord& out) override;
    uint16_t FieldKindAt(int32_t pos) override;
    [[nodiscard]] bool ReadCellItem(int32_t pos, Code48Header& out, CTextAttrRecord* record) override;
    bool TransferAllowsDelete(int32_t pos, int32_t n) override;

    [[nodiscard]] int32_t InsertUnit(int32_t pos, char16_t unit) override;
    [[nodiscard]] int32_t InsertCellItem(int32_t pos, const Code48Header& header, const CTextAttrRecord* record) override;
    [[nodiscard]] bool SetCellValue(int32_t pos, int32_t which, uint16_t value) override;
    [[nodiscard]] bool SetCellFlags(int32_t pos, uint16_t flags) override;
    [[nodiscard]] int32_t DeleteChars(int32_t pos, int32_t n, bool& marked) override;
    [[nodiscard]] int32_t RemoveCellItem(int32_t pos) override;
    void NoteChange(int32_t pos, int32_t delta, bool note) override;

private:
    // The first character after the attribute block that opens the row (it holds the row's
    // settings and grid item, which no edit of the row's text may take).
    int32_t PastAttributeBlock(int32_t rowStart);
    // The accessor when pos lies inside its text; null otherwise.
    CTextAccessor* AccessorAt(int32_t pos);
    // The cell-item writer of the text; null without a store.
    bool WithCells(CCode48Item& out);

    CParaCursor& cursor_;
    int32_t row_ = -1;
};

}  // namespace vlk
