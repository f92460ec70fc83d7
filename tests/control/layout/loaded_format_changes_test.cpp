// Format changes around the loaded line's current item: before and after the next visible item,
// field ends passed over, the current item left as it was.

#include <gtest/gtest.h>

#include "control/layout/loaded_format_changes.h"
#include "control/layout/loaded_line_queries.h"
#include "tests/control/layout/line_building_fixture.h"
#include "tests/control/layout/measure_fixture.h"

namespace vlk::testing {
namespace {

TEST_F(LineBuildingTest, FormatChangesBeforeAndAfterTheNextVisibleItem) {
    SetText(u"あいうえ\n");
    ASSERT_EQ(LayOut().size(), 3u);
    plat::FixedFontService fonts;
    FakeMeasureContext measureContext{fonts};
    table.CharFormat->Size = 1000;
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    CALineItemArray& items = *table.ItemArray;
    ASSERT_EQ(items.ItemCount, 5);
    table.GetLine(0)->Flags &= ~line_flag::kNoLocalAttrs;
    for (int32_t i = 0; i < items.ItemCount; ++i) items.GetItem(i)->FormatId = 10;
    CALineCharFormat local = *table.CharFormat;
    local.Size = 600;
    measureContext.localFormats[2] = local;  // う alone in another format

    constexpr int kBoth = kFormatChangesBefore | kFormatChangesAfter;
    struct Case {
        int32_t current;
        bool fieldEndAt1;  // item 1 made a field end, which the comparison passes over
        int changes;
    };
    const Case cases[] = {{0, false, kFormatChangesAfter}, {1, false, kBoth}, {2, false, kFormatChangesBefore},
                          {3, false, 0},                    {4, false, 0},    {5, false, 0},
                          {0, true, kBoth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        items.GetItem(1)->Code = c.fieldEndAt1 ? layout_code::kFieldEnd : u'い';
        items.CurrentIndex = c.current;
        EXPECT_EQ(FormatChangesAround(items, measureContext), c.changes);
        EXPECT_EQ(items.CurrentIndex, c.current);
        if (c.current < items.ItemCount) {
            ASSERT_NE(items.CurrentFormat, nullptr);
            EXPECT_EQ(items.CurrentFormat->Size, c.current == 2 ? 600 : 1000);
        }
    }
}

}  // namespace
}  // namespace vlk::testing
