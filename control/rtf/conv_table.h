#pragma once
// The table grid that the export converters build from a ruled-line table: rows of cells, each
// cell with its borders, its place on the character grid, its text ranges in the document and
// the output items of its content. The model only holds data; the converters fill it.

#include <cstdint>
#include <memory>
#include <vector>

namespace vlk {

// A cell's text in the text store, with the paragraph block and the ruled item it belongs to.
struct CConvCellRange {
    int32_t Start = -1;
    int32_t End = -1;
    int32_t BlockPos = -1;
    int32_t BlockEnd = -1;
    int32_t ItemStart = -1;
    int32_t ItemEnd = -1;
    int32_t Width = 0;  // 0.01 mm; filled by the HTML converter
};

// What a converter collects of a cell's content; each converter derives its own.
class CConvCellContent {
public:
    virtual ~CConvCellContent() = default;
};

struct CConvTableCell {
    static constexpr uint16_t kNoLine = 255;
    static constexpr uint8_t kNoValue = 255;
    // Border presence bits.
    static constexpr uint8_t kTop = 1;
    static constexpr uint8_t kBottom = 2;
    static constexpr uint8_t kLeft = 4;
    static constexpr uint8_t kRight = 8;

    enum Side { kSideTop, kSideLeft, kSideRight, kSideBottom, kSideCount };

    uint32_t BorderColors[kSideCount] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    uint16_t BorderKinds[kSideCount] = {kNoLine, kNoLine, kNoLine, kNoLine};
    uint8_t Borders = 0;
    uint8_t Parted = 0;  // kTop/kBottom: a line, shown or null, parts the cell from its neighbour
    bool HasShading = false;
    uint32_t ShadingColor = 0xFFFFFFFF;
    uint8_t ShadingPattern = kNoValue;  // 1-100 percent, 101-107 hatch
    bool HasAlignment = false;
    uint8_t Alignment = kNoValue;
    bool Merged = false;
    bool Visited = false;
    int32_t FirstColumn = -1;
    int32_t LastColumn = -1;
    int32_t RowIndex = 0;
    int32_t Span = 1;
    CConvTableCell* Next = nullptr;    // the cell below in the same vertical merge
    CConvTableCell* Master = nullptr;  // the cell above; after absorption the merge's top cell
    bool Filler = false;
    bool OwnParagraph = false;
    bool NeighbourDecided = false;
    int32_t LineBalance = 0;
    bool HasText = true;

    // Appends a new range; null when memory runs out.
    CConvCellRange* AddRange();
    int32_t RangeCount() const { return static_cast<int32_t>(ranges_.size()); }
    // Null past the end.
    CConvCellRange* RangeAt(int32_t index) const;
    // Takes the range at index out of the cell; deleted unless the caller keeps what it returns.
    std::unique_ptr<CConvCellRange> RemoveRange(int32_t index);

    // The output items of the cell's content, in the form of the converter that made them.
    std::unique_ptr<CConvCellContent> Content;

private:
    std::vector<std::unique_ptr<CConvCellRange>> ranges_;
};

class CConvTableRow {
public:
    int32_t GridRow = 0;
    int32_t Height = 0;  // 0.01 mm

    // Appends or inserts a new cell; null when memory runs out (the row unchanged).
    CConvTableCell* AddCell();
    CConvTableCell* InsertCell(int32_t index);
    int32_t CellCount() const { return static_cast<int32_t>(cells_.size()); }
    // Null past the end.
    CConvTableCell* CellAt(int32_t index) const;
    // Takes the cell at index out of the row; deleted unless the caller keeps what it returns.
    std::unique_ptr<CConvTableCell> RemoveCell(int32_t index);

private:
    std::vector<std::unique_ptr<CConvTableCell>> cells_;
};

class CConvTable {
public:
    // Appends a new row; null when memory runs out (the table unchanged).
    CConvTableRow* AddRow();
    int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
    // Null past the end.
    CConvTableRow* RowAt(int32_t index) const;
    // Takes the row at index out of the table; deleted with its cells unless the caller keeps it.
    std::unique_ptr<CConvTableRow> RemoveRow(int32_t index);

private:
    std::vector<std::unique_ptr<CConvTableRow>> rows_;
};

}  // namespace vlk
