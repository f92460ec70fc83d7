/*
 * Checks the marker text that a list item gets from its kind and number.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/html/html_reader.h"

namespace vlk {
namespace {

TEST(HtmlReader, ListNumberTextByKind) {
    struct Case {
        int32_t kind;
        int32_t number;
        std::u16string_view text;
    };
    // Letters count without a zero: after z (26) comes aa, and after zz (26 * 26 + 26 = 702) comes
    // aaa. Roman numerals stop at 999, and numbers below 1 have no letter or numeral, so both
    // cases fall back to decimal digits.
    const Case cases[] = {
        {12, 1, u"1."},       {12, 27, u"27."},       {13, 1, u"a."},         {13, 26, u"z."},
        {13, 27, u"aa."},     {13, 702, u"zz."},      {13, 703, u"aaa."},     {14, 28, u"AB."},
        {15, 4, u"iv."},      {15, 1000, u"1000."},   {16, 900, u"CM."},      {16, 999, u"CMXCIX."},
        {16, 1999, u"1999."}, {16, 14, u"XIV."},      {17, 5, u"・"},         {19, 0, u"・"},
        {13, 0, u"0."},       {16, -3, u"-3."},       {1, 1, u""},            {20, 1, u""},
        {13, INT32_MAX, u"fxshrxw."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CHtmlReader::ListNumberText(c.kind, c.number), c.text) << c.kind << " " << c.number;
    }
}

}  // namespace
}  // namespace vlk
