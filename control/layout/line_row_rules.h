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

// The fit request shared with the table calculation: the calculation sets State 1 while it
// writes a result into a cell; settling a row line answers State 2 with the position where the
// cell's room ends.
struct CATableFitRequest {
    uint16_t State = 0;
    int32_t Position = -1;
};
CATableFitRequest& TableFitRequest();

}  // namespace vlk
