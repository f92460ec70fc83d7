/*
 * Checks the functions that cut a text's raw units into items: one sorts a single unit into a
 * class, one gives an item's type and the number of units to step over, and one decides whether a
 * run holds nothing but whole items. The inputs are built by hand in the shared helpers, so
 * lengths are checked against counts the writers had no part in.
 */
#include <gtest/gtest.h>

#include "control/textstore/text_item_codes.h"
#include "item_test_text.h"

namespace vlk {
namespace {

using namespace item_test;

TEST(ItemCodesTest, ClassifyCodeSortsUnitsIntoTheirClasses) {
    const struct {
        char16_t unit;
        int32_t expected;
    } cases[] = {{0x1C, 1}, {12, 3}, {15, 1}, {17, 1}, {0xFFFF, 4}, {0, 1},   {32, 0},
                 {9, 2},    {10, 3}, {14, 3}, {16, 3}, {18, 3},    {0x1F, 1}, {0xFFFE, 0}};
    for (const auto& c : cases) EXPECT_EQ(ClassifyCode(c.unit), c.expected) << "unit " << int(c.unit);
}

TEST(ItemCodesTest, ParseItemCodeGivesEachElementItsStep) {
    int32_t length = 0;
    EXPECT_EQ(ParseItemCode(kEndMark, length), item_type::kEndMark);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(ParseItemCode(u"\xFFFF", length), -1);
    EXPECT_EQ(length, 1);
    // A frame of 8, then kind, word, two flag units and two data units: 8 + 4 + 2 = 14.
    EXPECT_EQ(ParseItemCode(FieldItem(10, 0x85, u"ab"), length), 0);
    EXPECT_EQ(length, 14);
    EXPECT_EQ(ParseItemCode(Item(16, Units({0xFFFF, 0})), length), 16);
    EXPECT_EQ(length, 10);
    EXPECT_EQ(ParseItemCode(ParamHeader(3, 1), length), 1);
    EXPECT_EQ(length, 7);
}

TEST(ItemCodesTest, ParseItemCodeStepsOverDamagedItemsOneUnitAtATime) {
    // Lengths of 0, below the least item, and with the sign bit set; a header cut short.
    for (const std::u16string& damaged : {Units({0x1C, 0, 0, 0}), Units({0x1C, 16, 9, 0}),
                                          Units({0x1C, 32, 0xFFFF, 0xFFFF}), Units({0x1C, 0, 12})}) {
        int32_t length = 0;
        // A step of 1, rather than 0 or the claimed length, keeps a walk over damaged text moving
        // forward and inside the run.
        EXPECT_EQ(ParseItemCode(damaged, length), -1);
        EXPECT_EQ(length, 1);
    }
}

TEST(ItemCodesTest, TypedUnitsHoldOnlyWholeItems) {
    const std::u16string field = FieldItem(10, 0x85, u"ab") + Param(3, 1, u"xy");
    struct Case {
        const char* name;
        std::u16string units;
        bool whole;
    };
    // The field cut short claims 14 units and has 6. The item that does not close repeats its
    // length and type correctly but ends in 0x41 where 0x1F belongs.
    const Case cases[] = {
        {"plain text", u"abc", true},
        {"a field with its parameter", u"a" + field + u"b", true},
        {"a loose item start", u"a\x1C" u"b", false},
        {"a loose end mark unit", u"\x1E", false},
        {"an end mark no parameter opens", std::u16string(kEndMark), false},
        {"a parameter left open", ParamHeader(3, 1) + u"xy", false},
        {"a field cut short", field.substr(0, 6), false},
        {"an item that does not close", Units({0x1C, 16, 10, 0, 0, 0, 10, 0, 16, 0x41}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(HoldsOnlyWholeItems(c.units), c.whole) << c.name;
}

}  // namespace
}  // namespace vlk
