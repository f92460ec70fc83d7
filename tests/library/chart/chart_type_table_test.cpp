/*
 * Checks the table of chart types in two ways: single cells found by a type's number or name and a
 * column, and the whole table handed out as a nested array. A cell is a number or a text, and a
 * lookup without a match gives an empty value. The last test ties the two together by changing the
 * array and looking the cell up again.
 */
#include "library/chart/chart_type_table.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using Key = std::variant<int32_t, std::u16string>;
using Answer = std::variant<std::monostate, int32_t, std::u16string>;

// Turns a lookup into a comparable variant, with monostate for an empty result; a result of
// another type fails the test.
Answer Look(const Key& key, int32_t column) {
    kelto::CMacroValue value;
    if (const auto* number = std::get_if<int32_t>(&key)) {
        value.SetLong(*number);
    } else {
        SetTextValue(value, std::get<std::u16string>(key));
    }
    kelto::CMacroValue result;
    LookUpChartTypeInfo(value, column, result);
    if (result.GetType() == kelto::macro_type::kLong) return result.ToLong();
    if (result.GetType() == kelto::macro_type::kString) return TextOf(result);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
    return {};
}

// Columns run from 1 to 9, so 0 and 10 find nothing. The numbers 0, 12 and 14 have no row, and a
// name must match exactly: one trailing blank is enough to miss.
TEST(ChartTypeTableTest, LookUpByNumberAndByName) {
    const struct {
        Key key;
        int32_t column;
        Answer answer;
    } cases[] = {
        {7, 1, u"円"},
        {6, 1, u"多重円"},
        {u"対散布図", 2, 9},
        {19, 6, 3},
        {15, 6, 4},
        {13, 4, 2},
        {3, 7, u"k_折"},
        {4, 7, u"k_折"},
        {9, 7, u"k_散"},
        {10, 7, u"k_散"},
        {19, 7, u"k_散"},
        {8, 1, u"ﾚｰﾀﾞｰﾁｬｰﾄ"},
        {u"3D棒", 9, 1},
        {11, 8, 1},
        {7, 0, {}},
        {7, 10, {}},
        {12, 1, {}},
        {14, 2, {}},
        {0, 1, {}},
        {u"ﾚｰﾀﾞｰﾁｬｰﾄ ", 2, {}},
    };
    for (const auto& one : cases) EXPECT_EQ(Look(one.key, one.column), one.answer) << one.column;
}

// Only a long or a text serves as a key. A double or a short of 7 is not converted, and the result
// keeps its earlier -5.
TEST(ChartTypeTableTest, KeysOfOtherTypesLeaveTheResult) {
    kelto::CMacroValue key;
    key.SetDouble(7);
    kelto::CMacroValue result;
    result.SetLong(-5);
    LookUpChartTypeInfo(key, 1, result);
    EXPECT_EQ(result.ToLong(), -5);
    key.SetShort(7);
    LookUpChartTypeInfo(key, 1, result);
    EXPECT_EQ(result.ToLong(), -5);
    // A reference is read through.
    kelto::CMacroValue target;
    target.SetLong(16);
    kelto::CMacroValue reference;
    reference.SetValueRef(&target);
    LookUpChartTypeInfo(reference, 1, result);
    EXPECT_EQ(TextOf(result), u"3D棒");
}

TEST(ChartTypeTableTest, TheWholeTableIsACopy) {
    kelto::CMacroArgs none(0);
    kelto::CMacroValue first;
    GetChartTypeTableProcedure(none, first);
    ASSERT_EQ(first.GetType(), kelto::macro_type::kArray);
    ASSERT_EQ(first.GetArray()->Count(), 17u);
    kelto::CMacroValue* row6 = first.GetArray()->Find(6);
    ASSERT_NE(row6, nullptr);
    EXPECT_EQ(row6->GetArray()->Count(), 9u);
    // Rows are indexed by position, not by type number: row 6 holds type 7 in its column 2.
    EXPECT_EQ(row6->GetArray()->Find(2)->ToLong(), 7);
    SetTextValue(row6->GetArray()->Slot(1), u"changed");
    kelto::CMacroValue second;
    GetChartTypeTableProcedure(none, second);
    EXPECT_EQ(TextOf(*second.GetArray()->Find(6)->GetArray()->Find(1)), u"円");
    EXPECT_EQ(Look(7, 1), Answer{u"円"});
}

}  // namespace
}  // namespace klib
