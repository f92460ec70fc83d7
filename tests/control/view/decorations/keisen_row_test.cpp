// A table row's ruled lines read from its grid entries.

#include <gtest/gtest.h>

#include <vector>

#include "control/records/line_grid_item.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/view/decorations/keisen_row.h"

namespace vlk::testing {
namespace {

// Sets the style and colour of one of the record's lines (0 upper vertical, 1 lower vertical,
// 2 top line, 3 bottom line) and its flag.
void SetLine(LineGridEntry& entry, int32_t slot, int16_t style, uint32_t colour) {
    static constexpr uint16_t kBits[] = {keisen_flag::kUpperVertical, keisen_flag::kLowerVertical,
                                         keisen_flag::kTopLine, keisen_flag::kBottomLine};
    entry.Flags |= kBits[slot];
    entry.Record[2 * slot] = static_cast<uint8_t>(style & 0xFF);
    entry.Record[2 * slot + 1] = static_cast<uint8_t>((style >> 8) & 0xFF);
    for (int i = 0; i < 4; ++i) entry.Record[24 + 4 * slot + i] = static_cast<uint8_t>(colour >> (8 * i));
}

TEST(KeisenRow, GridEntriesBecomeVerticalsAndRunsOfHorizontals) {
    std::vector<LineGridEntry> entries(5);
    SetLine(entries[0], 0, 1, 0x112233);
    SetLine(entries[0], 2, 2, 0x445566);
    SetLine(entries[1], 2, 2, 0x445566);
    SetLine(entries[2], 2, 3, 0x445566);  // another style: a run of its own
    SetLine(entries[2], 1, 40, 0);        // a style outside the pens: drawn with nothing
    SetLine(entries[3], 3, 0, 0);         // a bottom line of style 0: a plain single line
    SetLine(entries[4], 3, 0, 0);         // the same line in the background colour: a null line
    SetNullLineSegment(entries[4], kBottomSegment, true);
    SetLine(entries[4], 0, -2, 0);

    KeisenRowRecords row;
    ReadKeisenRules(entries, [](int32_t half) { return half * 100; }, row);

    ASSERT_EQ(row.verticals.size(), 3u);
    EXPECT_EQ(row.verticals[0].span, 1);
    EXPECT_EQ(row.verticals[0].x, 0);
    EXPECT_EQ(row.verticals[0].kind, 1);
    EXPECT_EQ(row.verticals[0].colour, 0x112233u);
    EXPECT_EQ(row.verticals[1].span, 2);
    EXPECT_EQ(row.verticals[1].x, 200);
    EXPECT_EQ(row.verticals[1].kind, 0);
    EXPECT_FALSE(row.verticals[1].null);
    EXPECT_EQ(row.verticals[2].kind, 0);

    ASSERT_EQ(row.horizontals.size(), 4u);
    const struct {
        int32_t span, x, endX, kind;
        bool null;
    } expected[] = {{1, 0, 200, 2, false}, {1, 200, 300, 3, false}, {2, 300, 400, 1, false}, {2, 400, 500, 1, true}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row.horizontals[i].span, expected[i].span);
        EXPECT_EQ(row.horizontals[i].x, expected[i].x);
        EXPECT_EQ(row.horizontals[i].endX, expected[i].endX);
        EXPECT_EQ(row.horizontals[i].kind, expected[i].kind);
        EXPECT_EQ(row.horizontals[i].null, expected[i].null);
    }
}

TEST(KeisenRow, CornerMarksEndTheirRunsAndGiveTheirJoints) {
    // A top line over four positions: a mark at the left end of the first (joining the vertical
    // above), at the right end of the second (the one below) and of the fourth (both).
    std::vector<LineGridEntry> entries(4);
    for (LineGridEntry& entry : entries) SetLine(entry, 2, 1, 0);
    entries[0].Record[12] = 1;
    entries[0].Flags |= keisen_flag::kCorner1;
    entries[1].Record[13] = 2;
    entries[1].Flags |= keisen_flag::kCorner2;
    entries[3].Record[13] = 3;
    entries[3].Flags |= keisen_flag::kCorner2;

    KeisenRowRecords row;
    ReadKeisenRules(entries, [](int32_t half) { return half * 100; }, row);

    ASSERT_EQ(row.horizontals.size(), 2u);
    const struct {
        int32_t x, endX;
        bool startFlag;
        uint8_t startJoint;
        bool endFlag;
        uint8_t endJoint;
    } expected[] = {{0, 200, true, 1, true, 2}, {200, 400, false, 0, true, 3}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const KeisenRuleRecord& rule = row.horizontals[i];
        EXPECT_EQ(rule.x, expected[i].x);
        EXPECT_EQ(rule.endX, expected[i].endX);
        EXPECT_EQ(rule.startFlag, expected[i].startFlag);
        EXPECT_EQ(rule.startJoint, expected[i].startJoint);
        EXPECT_EQ(rule.endFlag, expected[i].endFlag);
        EXPECT_EQ(rule.endJoint, expected[i].endJoint);
    }
}

}  // namespace
}  // namespace vlk::testing
