// The alignment of the loaded line, read from the table's context source at the line's start.

#include <gtest/gtest.h>

#include "control/layout/loaded_line_queries.h"
#include "tests/control/layout/line_building_fixture.h"

namespace vlk::testing {
namespace {

// A context source that answers the alignment of the paragraph it was last positioned at.
class AlignmentByPosition : public CFixedLineContext {
public:
    using CFixedLineContext::CFixedLineContext;
    void PositionAt(int32_t pos, int32_t depth) override {
        positioned = pos;
        positionedDepth = depth;
    }
    void ReadSettings(bool paragraphStart, CALineSettings& out) override {
        CFixedLineContext::ReadSettings(paragraphStart, out);
        out.Alignment = positioned >= 10 ? 2 : 1;
    }
    int32_t positioned = -1;
    int32_t positionedDepth = -1;
};

TEST_F(LineBuildingTest, LoadedLineAlignmentIsReadAtTheLoadedLine) {
    SetText(Kana(15));
    ASSERT_EQ(LayOut().size(), 3u);
    CALineItemArray& items = *table.ItemArray;
    AlignmentByPosition source(1000, kCharSize);
    table.BindBuilding(&source, &measure, &rules);

    EXPECT_EQ(LoadedLineAlignment(items), 0);  // nothing loaded
    EXPECT_EQ(source.positioned, -1);

    ASSERT_EQ(table.LoadLine(1, 2, 0), 1);
    table.GetLine(1)->Depth = 3;
    EXPECT_EQ(LoadedLineAlignment(items), 2);
    EXPECT_EQ(source.positioned, 10);
    EXPECT_EQ(source.positionedDepth, 3);
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    EXPECT_EQ(LoadedLineAlignment(items), 1);

    // Without a context source there is nothing to read.
    table.BindBuilding(nullptr, &measure, &rules);
    EXPECT_EQ(LoadedLineAlignment(items), 0);
}

}  // namespace
}  // namespace vlk::testing
