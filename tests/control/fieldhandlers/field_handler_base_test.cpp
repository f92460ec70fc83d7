// The handler root's position tests and removals: where a position stands in the result of the
// field around it, and fields of one kind stripped down to the text they show.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/fields/field_handler.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

class FieldHandlerBaseTest : public FieldTextFixture {};

TEST_F(FieldHandlerBaseTest, PositionsInTheResultOfTheInnermostField) {
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 49, u"WXYZ", 0), 0);
    const int32_t inner = ResultOf(1) + 1;
    ASSERT_GT(AddField(inner, 50, u"QR", 0), 0);
    CFieldHandler handler(&EditRoot());
    struct Case {
        int32_t pos;
        int32_t offset;
        bool atStart;
        bool atEnd;
    };
    const Case cases[] = {
        {0, 0, false, false},                          // outside every field
        {1, 0, false, false},                          // a field's own start is outside it
        {ResultOf(1), 0, true, false},                 // the outer result's first unit
        {ResultOf(inner) + 1, 1, false, false},        // inside the inner result
        {ResultOf(inner) + 2, 2, false, true},         // at the inner result's end
        {ResultOf(inner) + 2 + 5 + 3, ResultOf(inner) + 2 + 5 + 3 - ResultOf(1), false, true},  // the outer end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(handler.OffsetInResult(At(c.pos)), c.offset) << c.pos;
        EXPECT_EQ(handler.IsAtResultStart(At(c.pos)), c.atStart) << c.pos;
        EXPECT_EQ(handler.IsAtResultEnd(At(c.pos)), c.atEnd) << c.pos;
    }
    CTextPos other = At(0);
    other.TextId = 1;
    EXPECT_EQ(CFieldHandler::ComparePositions(At(3), At(5)), -1);
    EXPECT_EQ(CFieldHandler::ComparePositions(At(5), At(5)), 0);
    EXPECT_EQ(CFieldHandler::ComparePositions(other, At(5)), 1) << "the text decides first";
}

TEST_F(FieldHandlerBaseTest, DeleteAtStripsOnlyAFieldOfTheKind) {
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 70, u"memo", 0), 0);
    CFieldHandler handler(&EditRoot());
    EXPECT_EQ(handler.DeleteAt(49, At(ResultOf(1) + 1)), 0);
    EXPECT_EQ(ShownText(), u"amemob");
    EXPECT_NE(BodyText(), u"amemob");
    EXPECT_EQ(handler.DeleteAt(70, At(ResultOf(1) + 1)), 1);
    EXPECT_EQ(BodyText(), u"amemob");
}

TEST_F(FieldHandlerBaseTest, CancellingAKindInASpanFindsFieldsNearItsEnd) {
    SetBodyText(u"abc");
    ASSERT_GT(AddField(2, 5, u"Y", 0), 0);
    ASSERT_GT(AddField(1, 5, u"X", 0), 0);
    ASSERT_GT(AddField(1, 70, u"M", 0), 0);
    const int32_t end = static_cast<int32_t>(BodyText().size());
    CFieldHandler handler(&EditRoot());
    ASSERT_EQ(handler.AttachAt(At(0)), 1);
    EXPECT_EQ(handler.CancelKindInSpan(5, 0, end), 1);
    EXPECT_EQ(ShownText(), u"aMXbYc");
    EXPECT_EQ(BodyText().find(u"X"), BodyText().size() - 4) << "only the memo keeps its code";
    EXPECT_EQ(handler.CancelKindInSpan(5, 0, end), 0);
}

}  // namespace
}  // namespace vlk::testing
