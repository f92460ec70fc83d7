// Display columns over a field shown as one item: with flag 0x10 it takes as many columns as
// its first parameter's text has units, else one like any unit that is not wide.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/editing/para_cursor.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

using FieldColumnsTest = EditEngineFixture;

TEST_F(FieldColumnsTest, AFieldFlaggedToCountItsParameterTextTakesThatManyColumns) {
    struct Case {
        uint32_t flags;
        int32_t fieldColumns;
    };
    const Case cases[] = {
        {CTextFieldAccess::kHasParams | CTextFieldAccess::kShowsParamText | 0x10, 5},
        {CTextFieldAccess::kHasParams | CTextFieldAccess::kShowsParamText, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        SetBodyText(u"ab\u3042cd");
        CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
        fields.Init(Body(), nullptr);
        // Five units of parameter text, one of them wide: the field counts units, not widths.
        ASSERT_GT(fields.InsertField(2, 10, c.flags, 0, nullptr, 0, 1, 1, 5, u"WXY\u3044Z", nullptr, nullptr), 0);
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        CParaCursor cursor(State());
        // Items: a, b, the field, あ, c, d, the text end.
        const int32_t afterField = 2 + c.fieldColumns;
        const int32_t expected[][2] = {{2, 2}, {3, afterField}, {4, afterField + 2}, {6, afterField + 4}};
        for (const auto& [item, column] : expected) {
            int32_t value = item;
            ASSERT_EQ(cursor.ElementToColumn(value, 0), 1);
            EXPECT_EQ(value, column) << "item " << item;
            value = column;
            ASSERT_EQ(cursor.ColumnToElement(value, 0), 1);
            EXPECT_EQ(value, item) << "column " << column;
        }
        int32_t insideField = 4;  // inside the flagged field, or inside あ after a one-column field
        ASSERT_EQ(cursor.ColumnToElement(insideField, 0), 1);
        EXPECT_EQ(insideField, c.fieldColumns > 2 ? 2 : 3);
    }
}

}  // namespace
}  // namespace vlk::testing
