#pragma once
// The cell grid of the HTML writer's tables: sub-tables of rows of cells, each cell one TD with
// its attributes, its place on the row's line grid, its borders and line colours, and the text
// ranges of the rows it covers. The table converter fills the grid from a ruled-line table; the
// table layout turns it into TABLE, TR and TD. Containers own what they hold; Remove hands an
// element out so that it can move to another container.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "control/rtf/conv_table.h"

namespace vlk {

class CHtmlTextBuffer;

// A list of owned elements: add, insert, get (null past the end), remove, count.
template <class T>
class CHtmlOwnedList {
public:
    // The new element; null when memory runs out (the list unchanged).
    T* Add() { return Insert(Count()); }
    T* Insert(int32_t index);
    [[nodiscard]] T* At(int32_t index) const {
        return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
    }
    // The element taken out (deleted unless the caller keeps it); null for a bad index.
    std::unique_ptr<T> Remove(int32_t index);
    [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

struct CHtmlTableCell {
    // Border bits.
    static constexpr uint16_t kTop = 1;
    static constexpr uint16_t kBottom = 2;
    static constexpr uint16_t kLeft = 4;
    static constexpr uint16_t kRight = 8;
    // The line slots, in this order.
    enum Line { kLineLeft, kLineRight, kLineTop, kLineBottom, kLineChosen, kLineCount };
    static constexpr uint32_t kNoColor = 0xFFFFFFFF;
    static constexpr uint16_t kNoStyle = 255;

    int32_t Align = 0;   // 0 none, 1 LEFT, 2 CENTER, 3 RIGHT
    int32_t VAlign = 1;  // TOP
    int16_t RowSpan = 0;
    int16_t ColSpan = 0;
    int16_t Width = -1;  // pixels
    uint32_t BackColor = 0;
    bool HasBackColor = false;
    bool Merged = false;  // merged into the cell above
    int32_t SourceRow = -1;
    int32_t First = -1;  // half positions on the row's line grid
    int32_t Last = -1;
    uint16_t Borders = 0;
    std::array<uint32_t, kLineCount> Colors{kNoColor, kNoColor, kNoColor, kNoColor, kNoColor};
    std::array<uint16_t, kLineCount> Styles{kNoStyle, kNoStyle, kNoStyle, kNoStyle, kNoStyle};
    // One range per source row the cell covers.
    CHtmlOwnedList<CConvCellRange> Ranges;
    CHtmlTableCell* Below = nullptr;  // vertical merge links, until the merge is made
    CHtmlTableCell* Above = nullptr;
    bool Scanned = false;  // the extent came from the line data, not from a cell marker
    bool Open = false;     // a scanned cell whose edges leave it open above and below
    int32_t Balance = 0;   // line balance of the scan that ended the cell

    void ClearLines() {
        Colors.fill(kNoColor);
        Styles.fill(kNoStyle);
    }

    // The TD start tag with the attributes set, and the end tag; false when the buffer cannot
    // take them.
    [[nodiscard]] bool WriteStart(CHtmlTextBuffer& out) const;
    [[nodiscard]] static bool WriteEnd(CHtmlTextBuffer& out);
};

class CHtmlTableRow {
public:
    int32_t SourceRow = 0;
    CHtmlOwnedList<CHtmlTableCell> Cells;
    int16_t WidthSum = 0;  // of its cells' widths, pixels

    [[nodiscard]] static bool WriteStart(CHtmlTextBuffer& out);
    [[nodiscard]] static bool WriteEnd(CHtmlTextBuffer& out);
};

// One TABLE; an attribute at -1 is not written.
class CHtmlTable {
public:
    CHtmlOwnedList<CHtmlTableRow> Rows;
    int16_t Border = -1;
    int16_t CellPadding = -1;
    int16_t CellSpacing = -1;
    int16_t Width = -1;  // pixels
    uint32_t BorderColor = 0;  // COLORREF
    uint32_t BorderColorLight = 0x808080;
    uint32_t BorderColorDark = 0;
    // One full-height cell with open borders.
    bool StandAlone = false;

    // The TABLE start tag (without WIDTH when noWidth), and the end tag.
    [[nodiscard]] bool WriteStart(CHtmlTextBuffer& out, bool noWidth) const;
    [[nodiscard]] static bool WriteEnd(CHtmlTextBuffer& out);
};

extern template class CHtmlOwnedList<CConvCellRange>;
extern template class CHtmlOwnedList<CHtmlTableCell>;
extern template class CHtmlOwnedList<CHtmlTableRow>;
extern template class CHtmlOwnedList<CHtmlTable>;

}  // namespace vlk
