#pragma once
// The document's row rules for the layout: the layout reads a table row's per-column rule data
// from the row's line grid (the grid item in the attribute block that opens the row), writes a
// new row's grid item when it makes a row, and keeps the ruled-line objects anchored in a row
// with it through the ruled-line manager. The document model sets one on its layout manager.
//
// A row's rule data has one entry per half column up to the right edge of the row's last cell;
// a row whose grid item holds another count, or that has none, answers no columns.

#include <cstdint>
#include <vector>

#include "control/layout/line_row_rules.h"

namespace vlk {

class CKeisenManager;

class CKeisenRowRules final : public ILineRowRules {
public:
    explicit CKeisenRowRules(CKeisenManager& objects) : objects_(objects) {}

    [[nodiscard]] int32_t ReadRowColumns(CTextStore& text, int32_t markerPos, int32_t cellsRightEdge,
                                         std::vector<uint16_t>& flags) override;
    // The lines of the flag words, each with the style, colour and back colour that the line
    // of the same side and column has in the grid item now governing markerPos (the row the new
    // one was made from) when that item has as many entries; otherwise plain lines.
    [[nodiscard]] int32_t WriteRowColumns(CTextStore& text, int32_t markerPos, const std::vector<uint16_t>& flags) override;
    // The layout may make and merge the rows of the document's tables.
    bool AllowsTableEdits() const override { return true; }
    void MoveObjectAnchors(CTextStore& text, int32_t first, int32_t end, int32_t target, bool keepSide2) override;

private:
    CKeisenManager& objects_;
};

}  // namespace vlk
