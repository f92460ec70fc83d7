// The range the caret builds: its ends in text order as the extent follows the caret.
#include "control/editing/range_unit.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

CTextPos At(int32_t line, int32_t item, int32_t index) {
    CTextPos pos;
    pos.Line = line;
    pos.Item = item;
    pos.CharIndex = index;
    return pos;
}

TEST(RangeUnit, TheEndsFollowEveryChangeOfTheExtent) {
    CRangeUnit range;
    range.Begin(CRangeUnit::kTypeCharacters, At(0, 2, 2), At(0, 2, 2));
    EXPECT_FALSE(range.IsOpen());
    range.Extend(At(0, 5, 5));
    ASSERT_TRUE(range.IsOpen());
    EXPECT_EQ(range.GetEndPos(), At(0, 5, 5));
    // The same item standing at another index (the text changed before it).
    range.Extend(At(0, 5, 7));
    EXPECT_EQ(range.GetEndPos(), At(0, 5, 7));
    range.Extend(At(0, 0, 0));
    EXPECT_TRUE(range.IsReversed());
    EXPECT_EQ(range.GetStartPos(), At(0, 0, 0));
    EXPECT_EQ(range.GetEndPos(), At(0, 2, 2));
}

}  // namespace
}  // namespace vlk
