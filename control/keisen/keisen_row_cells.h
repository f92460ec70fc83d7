#pragma once
// The cells of one ruled-line table row, read from the row's text: every cell begins with a
// code-48 cell item {first half position, end half position, alignment, flags[, text]}, and its
// text runs from the end of that item to the next cell item (the last cell's to the row's end).
// The row's text is walked element by element, so items of other kinds (fields, attribute
// blocks) are stepped over whole and a damaged item ends the walk.

#include <cstdint>
#include <limits>
#include <vector>

namespace vlk {

class CTextStore;

// A cell item's header, all 32-bit. Flag bit 0: the item carries a text; bit 1: the cell
// continues the cell above it.
struct KeisenCellHeader {
    static constexpr int32_t kUnsetAlign = 255;
    static constexpr int32_t kHasText = 0x1;
    static constexpr int32_t kContinuesAbove = 0x2;

    int32_t First = std::numeric_limits<int32_t>::min();
    int32_t End = -1;
    int32_t Align = kUnsetAlign;
    int32_t Flags = 0;
    int32_t TextLength = 0;

    bool operator==(const KeisenCellHeader&) const = default;
};

struct KeisenRowCell {
    int32_t ItemPos = -1;    // position of the cell item
    int32_t TextStart = -1;  // first position after the cell item
    int32_t TextEnd = -1;    // the next cell item's position, or the row's end
    KeisenCellHeader Header;
};

class CKeisenRowCells {
public:
    // Reads the cell items of the row text [rowStart, rowEnd) of the store (rowEnd is cut at the
    // store's end mark). 1; 0 with no cells kept for a range outside the text.
    [[nodiscard]] int Load(CTextStore& store, int32_t rowStart, int32_t rowEnd);
    // Drops the cells (a row that is not a table row).
    void Clear() {
        cells_.clear();
        damaged_ = false;
    }
    // Whether the last Load met a damaged item before the row's end.
    bool IsDamaged() const { return damaged_; }

    int32_t GetCount() const { return static_cast<int32_t>(cells_.size()); }
    // The index-th cell; null for a bad index.
    const KeisenRowCell* GetCell(int32_t index) const;
    // The cell whose item or text holds the position (ItemPos <= pos < TextEnd); -1 none.
    int32_t FindCellOfPosition(int32_t pos) const;
    // The first cell whose half positions hold x (First <= x < End); -1 none.
    int32_t FindCellOfColumn(int32_t x) const;

private:
    std::vector<KeisenRowCell> cells_;
    bool damaged_ = false;
};

}  // namespace vlk
