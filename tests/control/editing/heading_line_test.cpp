/*
 * Checks IsHeadingLine with a single table of short lines, each read from a given start index,
 * against the expected yes or no.
 */
#include "control/textstore/heading_line.h"

#include <gtest/gtest.h>

#include <string>

namespace vlk {
namespace {

TEST(HeadingLineTest, BulletsNumberedMarksAndNumbersBeforeASpaceOrClosingMarkAreHeadings) {
    struct Case {
        std::u16string text;
        size_t start;
        bool heading;
    };
    // What follows the number decides: 第3章 stops right after its unit and is refused, while 第 3 節
    // with a space behind it passes. In the last row the start of 9 lies past the two units of
    // text and must answer false, not read beyond them.
    const Case cases[] = {
        {u"第1章 はじめに", 0, true},
        {u"1章a", 0, false},
        {u"第一章\u3000総則", 0, true},
        {u"第 3 節 ", 0, true},
        {u"第3章", 0, false},
        {u"（３）条件", 0, true},
        {u"【十二】", 0, true},
        {u"[ 4 ] x", 0, true},
        {u"(a)", 0, false},
        {u"\u3000 ・項目", 0, true},
        {u"○", 0, true},
        {u"★重要", 0, true},
        {u"12. 結論", 0, true},
        {u"①\t手順", 0, true},
        {u"Ⅳ：章", 0, true},
        {u"2026年", 0, false},
        {u"3", 0, false},
        {u"本文 1 行", 0, false},
        {u"前置き 1 章", 3, true},
        {u"", 0, false},
        {u"1 ", 9, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(IsHeadingLine(cases[i].text, cases[i].start), cases[i].heading) << "case " << i;
    }
}

}  // namespace
}  // namespace vlk
