// An inline group in a ruled-table cell of a document body, as the display walks the page: the
// group is one item of its cell's segment, and its text, laid out on request, stands where the
// group stands inside that cell.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/layout/line_table.h"
#include "control/layout/pages/layout_interface.h"
#include "tests/control/layout/pages/layout_walk_visit.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/control/tablerows/ruled_table_text.h"
#include "tests/control/textstore/items/item_test_text.h"

namespace vlk::testing {
namespace {

using GroupInCell = LineFlowFixture;

TEST_F(GroupInCell, TheGroupsTextStandsInsideItsCell) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(u"top\n"));
    // A row of two cells; the second holds a character and a group of two digits.
    const std::u16string group = u"\x06" u"12" + item_test::kEndMark;
    std::vector<int32_t> starts;
    const int32_t pos = 4 + InsertRuledRow(*document.body, 4, {{0, 8, u"ab"}, {8, 16, u"c" + group}}, true, &starts);
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(document.body->InsertChars(pos, 4, u"end\n"), 4);
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);

    int32_t tableLines = 0;
    const std::unique_ptr<CALayoutInterface> walk = document.manager->CreateInterface(0, 0);
    ASSERT_NE(walk, nullptr);
    VisitChildren(*walk, [&](CALayoutCommonInterface& unit) {
        if (unit.Level() != walk_level::kLine || unit.LineHasCells() == 0) return;
        ++tableLines;
        const CALayoutLine& line = *document.MainTable()->GetLine(unit.LineIndex());
        CALineItemArray* items = unit.LoadLineItems(0);
        ASSERT_NE(items, nullptr);
        ASSERT_EQ(items->InlineObjects, 1);
        const CALineItem* groupItem = nullptr;
        for (int32_t i = 0; i < items->ItemCount && groupItem == nullptr; ++i) {
            if (items->GetItem(i)->Code == layout_code::kInlineGroup) groupItem = items->GetItem(i);
        }
        ASSERT_NE(groupItem, nullptr);
        const CALineItem outer = *groupItem;
        ASSERT_GE(outer.Segment, 0);
        ASSERT_LT(outer.Segment, line.SegmentCount());
        const CALineSegment& segment = line.Segments[static_cast<size_t>(outer.Segment)];
        ASSERT_EQ(segment.Cell, 1);
        const CALineCell& cell = *line.Cells->Cells.at(1);
        EXPECT_EQ(cell.TextStart, starts[1]);
        EXPECT_GT(outer.X, segment.Left);  // after the cell's first character
        EXPECT_LE(outer.X + outer.Width, segment.Right);

        CALineItemArray* inner = unit.LoadGroupTextAt(*items, 0);
        ASSERT_NE(inner, nullptr);
        ASSERT_EQ(inner->ItemCount, 2);
        int32_t x = outer.X;
        for (int32_t i = 0; i < inner->ItemCount; ++i) {
            SCOPED_TRACE(i);
            const CALineItem& item = *inner->GetItem(i);
            EXPECT_EQ(item.Code, u'1' + i);
            EXPECT_EQ(item.Segment, outer.Segment);
            EXPECT_EQ(item.Pos, starts[1] + 2 + i);  // after "c" and the group's code
            EXPECT_GT(item.Width, 0);
            EXPECT_EQ(item.X, x + item.SpaceBefore);
            EXPECT_LE(item.X + item.Width, segment.Right);
            x += item.FullAdvance();
        }
        // Measured as the line measured the group: set in the other direction, its text runs
        // across the line as far as the group's height.
        EXPECT_EQ(x - inner->GetItem(1)->SpaceAfter - outer.X, outer.Height);
    });
    EXPECT_EQ(tableLines, 1);
}

}  // namespace
}  // namespace vlk::testing
