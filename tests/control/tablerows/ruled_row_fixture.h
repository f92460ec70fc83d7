#pragma once
// An edit engine whose body holds a ruled-table row among paragraphs, laid out by the document's
// row rules, and the cells the layout gives its lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/tablerows/grid_position.h"
#include "tests/control/tablerows/ruled_table_text.h"

namespace vlk::testing {

class RuledRowFixture : public EditEngineFixture {
protected:
    // The body becomes before, a row of the cells and after, laid out from the start.
    void SetBodyWithRow(const std::u16string& before, const std::vector<RuledCell>& cells, bool closed,
                        const std::u16string& after) {
        SetBodyText(before + after);
        ASSERT_GT(InsertRuledRow(*Body(), static_cast<int32_t>(before.size()), cells, closed), 0);
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
    }
    // The index-th cell of the body's line n; null outside a table line.
    const CALineCell* CellOf(int32_t n, int32_t index) {
        const CALayoutLine* line = BodyArea()->Table().GetLine(n);
        if (line == nullptr || line->Cells == nullptr || index < 0 || index >= static_cast<int32_t>(line->Cells->Cells.size()))
            return nullptr;
        return line->Cells->Cells[static_cast<size_t>(index)].get();
    }
};

}  // namespace vlk::testing
