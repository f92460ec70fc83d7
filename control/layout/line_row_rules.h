#pragma once
// What the line table asks of the ruled-line table engine about the rows of a table: the
// per-column flag words of a row's rule data, whether the area lets the layout change rows,
// writing a new row's rule data, and moving the ruled-line objects anchored in a row. The engine lies above the layout; the document sets an
// implementation on each line table (CALineTable::BindRowRules). Without one there is nothing
// there: the line table reads no rows and lays table rows out as plain text. An implementation
// that has no rule data for a row answers no columns: every row is then closed below it and no
// row is made for it.

#include <cstdint>
#include <limits>
#include <vector>

namespace vlk {

class CTextStore;

class ILineRowRules {
public:
    virtual ~ILineRowRules() = default;
    // The flag words (column_flag, line_records.h) of the row whose first cell marker stands at
    // markerPos of the area's text, one per half-character column; the number read (0: none).
    // cellsRightEdge is the right edge of the row's widest-reaching cell as the line table read
    // its markers (so that a tall cell's text is not walked again for each question).
    [[nodiscard]] virtual int32_t ReadRowColumns(CTextStore& text, int32_t markerPos, int32_t cellsRightEdge,
                                                 std::vector<uint16_t>& flags) = 0;
    // What WriteRowColumns answers when it failed and the text is as it was.
    static constexpr int32_t kWriteFailed = std::numeric_limits<int32_t>::min();
    // Writes the flag words as the rule data of the new row whose first marker stands at
    // markerPos: the change of the text's length that writing made (negative when the rule data
    // the row's markers already had took more units), or kWriteFailed.
    [[nodiscard]] virtual int32_t WriteRowColumns(CTextStore& text, int32_t markerPos,
                                                  const std::vector<uint16_t>& flags) = 0;
    // Whether the layout may insert or merge rows of the area's tables.
    virtual bool AllowsTableEdits() const = 0;
    // Moves the anchors of the document's ruled-line objects in the area's text that lie in
    // [first, end) to target; keepSide2: anchors on side 2 stay where they are.
    virtual void MoveObjectAnchors(CTextStore& text, int32_t first, int32_t end, int32_t target, bool keepSide2) = 0;
};

// The cell overflow watch shared with the table calculation (process-wide): while State is not
// kOff, settling a row line does not move the text of a cell that its room cannot hold; it sets
// State to kOverflowed with the position where the cell's room ends. The calculation switches it
// on while it lays out a row it wrote a result into.
struct CACellOverflowWatch {
    static constexpr uint16_t kOff = 0;
    static constexpr uint16_t kWatching = 1;
    static constexpr uint16_t kOverflowed = 2;
    uint16_t State = kOff;
    int32_t Position = -1;
};
CACellOverflowWatch& CellOverflowWatch();

}  // namespace vlk
