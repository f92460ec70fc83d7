#pragma once
// Ruled-table rows in a text store as a document holds them: an attribute block with the row's
// grid item (written through the document's row rules), then per cell a cell item {first, end}
// and its text, and the row end 14.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/keisen/keisen_manager.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/tablerows/keisen_row_rules.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_store.h"

namespace vlk::testing {

struct RuledCell {
    uint16_t First = 0;
    uint16_t End = 0;
    std::u16string Text;
    uint16_t Align = 255;
    uint16_t Flags = 0;
    std::u16string ItemText;  // the text the cell item itself carries
};

// Vertical lines at every cell's left edge up to the last cell's right edge; closed: a bottom
// line under every column.
inline std::vector<uint16_t> RuledRowFlags(const std::vector<RuledCell>& cells, bool closed) {
    std::vector<uint16_t> flags(cells.empty() ? 0 : cells.back().End, closed ? keisen_flag::kBottomLine : 0);
    for (const RuledCell& cell : cells)
        if (cell.First < flags.size()) flags[cell.First] |= keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;
    return flags;
}

// Inserts the row at pos and appends its cells' text starts to textStarts; the units inserted.
inline int32_t InsertRuledRow(CTextStore& store, int32_t pos, const std::vector<RuledCell>& cells, bool closed,
                              std::vector<int32_t>* textStarts = nullptr) {
    CCode48Item items(&store);
    std::vector<int32_t> starts;
    int32_t at = pos;
    for (const RuledCell& cell : cells) {
        const int32_t length = items.Insert(at, cell.First, cell.End, cell.Align, cell.Flags, static_cast<int32_t>(cell.ItemText.size()),
                                            cell.ItemText.empty() ? nullptr : cell.ItemText.data(), nullptr);
        EXPECT_GT(length, 0);
        at += length;
        starts.push_back(at);
        const auto n = static_cast<int32_t>(cell.Text.size());
        if (n > 0) {
            EXPECT_EQ(store.InsertChars(at, n, cell.Text.data()), n);
        }
        at += n;
    }
    const char16_t rowEnd = 14;
    EXPECT_EQ(store.InsertChars(at, 1, &rowEnd), 1);
    ++at;
    CKeisenManager objects;
    CKeisenRowRules rules(objects);
    const int32_t block = rules.WriteRowColumns(store, pos, RuledRowFlags(cells, closed));
    EXPECT_GT(block, 0) << "the row's attribute block is made in front of its cells";
    if (block == ILineRowRules::kWriteFailed) return at - pos;
    for (const int32_t start : starts)
        if (textStarts != nullptr) textStarts->push_back(start + block);
    return at - pos + block;
}

}  // namespace vlk::testing
