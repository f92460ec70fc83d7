/*
 * Checks that AppendDecimal adds the decimal digits of an int32_t behind the text already in the
 * string, shown by the kept "s", with a minus sign for negative values and both ends of the range
 * written in full.
 */
#include "control/styles/decimal_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace vlk {
namespace {

TEST(DecimalTextTest, AppendsTheDecimalFormOfAnyValue) {
    struct Case {
        int32_t value;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, u"s0"},
        {7, u"s7"},
        {-7, u"s-7"},
        {65535, u"s65535"},
        {std::numeric_limits<int32_t>::max(), u"s2147483647"},
        {std::numeric_limits<int32_t>::min(), u"s-2147483648"},
    };
    for (const Case& c : cases) {
        std::u16string text = u"s";
        ASSERT_TRUE(AppendDecimal(text, c.value));
        EXPECT_EQ(text, c.text) << c.value;
    }
}

}  // namespace
}  // namespace vlk
