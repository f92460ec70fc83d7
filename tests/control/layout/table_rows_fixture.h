#pragma once
// Ruled-table rows in a text store laid out by the line table with fixed metrics (character size
// 100, so a cell of four half-character columns holds two full-width characters). A row is its
// cell markers, each followed by the cell's text, and an end code; the row's rule data (one flag
// word a column) is the text of its first marker, which the rule source below reads and writes.

#include <string>
#include <vector>

#include "control/layout/line_relayout.h"
#include "control/layout/line_row_rules.h"
#include "control/textstore/code48_item.h"
#include "tests/control/layout/line_building_fixture.h"
#include "tests/control/textstore/items/item_test_text.h"

namespace vlk::testing {

// A cell marker {left, right, alignment 255, flags} with the rule data as its text.
inline std::u16string Marker(char16_t left, char16_t right, char16_t flags = 0, const std::vector<uint16_t>& rules = {}) {
    std::u16string body = item_test::Units({left, right, 255, static_cast<char16_t>(flags | (rules.empty() ? 0 : 1))});
    if (!rules.empty()) {
        body.push_back(static_cast<char16_t>(rules.size()));
        for (const uint16_t w : rules) body.push_back(static_cast<char16_t>(w));
    }
    return item_test::Item(48, body);
}

// Eight columns with vertical rules at 0 and 4; closed: a horizontal rule under every column.
inline std::vector<uint16_t> TwoCellRules(bool closed) {
    const uint16_t below = closed ? column_flag::kClosedBelow : 0;
    std::vector<uint16_t> flags(8, below);
    flags[0] |= column_flag::kRuled;
    flags[4] |= column_flag::kRuled;
    return flags;
}

// A row of two cells {0, 4} and {4, 8} with the texts and the end code.
inline std::u16string Row(const std::u16string& first, const std::u16string& second, bool closed = true,
                          char16_t end = layout_code::kRowEnd) {
    return Marker(0, 4, 0, TwoCellRules(closed)) + first + Marker(4, 8) + second + std::u16string(1, end);
}

class MarkerTextRules : public ILineRowRules {
public:
    int32_t ReadRowColumns(CTextStore& store, int32_t markerPos, int32_t /*rightEdge*/, std::vector<uint16_t>& flags) override {
        CCode48Item items(&store);
        const uint16_t n = items.GetTextLength(markerPos);
        if (n == 0 || n == 0xFFFF) return 0;
        std::u16string text(n, u'\0');
        if (items.GetText(markerPos, text.data(), n) != n) return 0;
        flags.assign(text.begin(), text.end());
        return n;
    }
    int32_t WriteRowColumns(CTextStore& store, int32_t markerPos, const std::vector<uint16_t>& flags) override {
        CCode48Item items(&store);
        const std::u16string text(flags.begin(), flags.end());
        const int32_t change = items.SetText(markerPos, static_cast<int32_t>(text.size()), text.data());
        return change > 0 ? change : kWriteFailed;
    }
    bool AllowsTableEdits() const override { return allowEdits; }
    void MoveObjectAnchors(CTextStore& /*store*/, int32_t first, int32_t end, int32_t target, bool keepSide2) override {
        anchorMoves.push_back(AnchorMove{first, end, target, keepSide2});
    }

    struct AnchorMove {
        int32_t First, End, Target;
        bool KeepSide2;
        bool operator==(const AnchorMove&) const = default;
    };
    bool allowEdits = true;
    std::vector<AnchorMove> anchorMoves;
};

class TableRowsTest : public LineBuildingTest {
protected:
    void SetTable(const std::u16string& text, int32_t lineLength = 1000) {
        SetText(text, lineLength);
        table.BindRowRules(&rowRules);
    }
    // Lays the whole text out through the re-layout, as the area does.
    void LayOutAll() {
        CALineRelayout relayout(table);
        ASSERT_EQ(relayout.LayoutAll(), 1);
    }
    std::u16string TextOf(int32_t from, int32_t to) {
        std::u16string text(static_cast<size_t>(std::max(to - from, 0)), u'\0');
        if (!text.empty()) EXPECT_EQ(store.GetChars(from, static_cast<int32_t>(text.size()), text.data()), to - from);
        return text;
    }
    const CALineCell& CellOf(int32_t line, int32_t index) { return *table.GetLine(line)->Cells->Cells.at(index); }
    // The text a cell's part in a line holds.
    std::u16string CellText(int32_t line, int32_t index) {
        const CALineCell& cell = CellOf(line, index);
        return TextOf(cell.TextStart, cell.TextEnd);
    }
    int32_t Find(char16_t unit) {
        for (int32_t i = 0; i < store.GetCount(); ++i)
            if (store.GetChar(i) == unit) return i;
        return -1;
    }

    MarkerTextRules rowRules;
};

}  // namespace vlk::testing
