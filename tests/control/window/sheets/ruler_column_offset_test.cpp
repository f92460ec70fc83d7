// A column marker's place in the layout: along a row the half positions of successive columns
// step along the line, across the rows a marker's two edges bound its paragraph, and a kind
// that names neither gives 0.

#include <gtest/gtest.h>

#include "control/editing/para_cursor.h"
#include "control/window/sheets/ruler_column_offset.h"
#include "control/window/sheets/ruler_markers.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

class RulerColumnOffsetTest : public testing::PaneFixture {};

CRulerMarker Marker(int32_t position, int32_t edge) {
    CRulerMarker marker;
    marker.positionKind = ruler_position::kRuled;
    marker.position = position;
    marker.edge = edge;
    return marker;
}

TEST_F(RulerColumnOffsetTest, AlongARowColumnsStepAlongTheLineAndAcrossRowsEdgesBoundTheParagraph) {
    CParaCursor cursor(EditRoot().GetLayoutState());
    ASSERT_GE(cursor.SeekPara(0), 0);
    ASSERT_EQ(cursor.GetCurrentPara(), 0);

    // Column k's edges are the half positions 2k + 1 and 2k + 2.
    int32_t previous = ColumnMarkerOffset(cursor, Marker(1, 0), column_offset::kAlongRow);
    for (int32_t column = 1; column < 4; ++column) {
        const int32_t offset = ColumnMarkerOffset(cursor, Marker(2 * column + 1, 0), column_offset::kAlongRow);
        EXPECT_GT(offset, previous) << "column " << column;
        previous = offset;
    }

    const int32_t top0 = ColumnMarkerOffset(cursor, Marker(0, 0), column_offset::kAcrossRows);
    const int32_t bottom0 = ColumnMarkerOffset(cursor, Marker(0, 1), column_offset::kAcrossRows);
    const int32_t top1 = ColumnMarkerOffset(cursor, Marker(1, 0), column_offset::kAcrossRows);
    EXPECT_GT(bottom0, top0);
    EXPECT_GE(top1, bottom0);
    EXPECT_EQ(cursor.GetCurrentPara(), 0) << "reading another paragraph keeps the cursor's own";

    for (const int32_t kind : {0, 3, -1}) EXPECT_EQ(ColumnMarkerOffset(cursor, Marker(3, 1), kind), 0) << kind;
}

}  // namespace
}  // namespace vlk
