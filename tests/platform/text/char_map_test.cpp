/*
 * Checks the case and width mappings of whole strings, then the half-width form of single units,
 * where katakana must also survive the way back through MapChars.
 */
#include "platform/text/char_map.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(CharMapTest, Mappings) {
    struct Case {
        std::u16string input;
        uint32_t flags;
        std::u16string expected;
    };
    // Case mapping keeps the width, so U+FF41 becomes U+FF21 and not a plain A. A voiced mark
    // joins the kana before it where a combined character exists; after U+FF71 there is none, so
    // it stays separate as U+309B.
    const Case cases[] = {
        {u"autoExec\uFF41", char_map::kUpper, u"AUTOEXEC\uFF21"},
        {u"C:\\Dir\uFF21", char_map::kLower, u"c:\\dir\uFF41"},
        {u"a 1~", char_map::kFullWidth, u"\uFF41\u3000\uFF11\uFF5E"},
        {u"\uFF8A\uFF9F\uFF8A\uFF9E\uFF73\uFF9E\uFF71\uFF9E", char_map::kFullWidth, u"\u30D1\u30D0\u30F4\u30A2\u309B"},
        {u"\uFF61\uFF70\uFF9D", char_map::kFullWidth, u"\u3002\u30FC\u30F3"},
        {u"\uFF9E", char_map::kFullWidth, u"\u309B"},
        {u"\u6F22", char_map::kUpper | char_map::kFullWidth, u"\u6F22"},
    };
    for (const Case& c : cases) EXPECT_EQ(MapChars(c.input, c.flags), c.expected);
}

TEST(CharMapTest, HalfWidthForms) {
    struct Case {
        char16_t input;
        std::u16string expected;
    };
    const Case cases[] = {
        {0x30AB, u"\uFF76"},        {0x30AC, u"\uFF76\uFF9E"}, {0x30D1, u"\uFF8A\uFF9F"},
        {0x30D0, u"\uFF8A\uFF9E"}, {0x30F4, u"\uFF73\uFF9E"}, {0x30C5, u"\uFF82\uFF9E"},
        {0x30C3, u"\uFF6F"},        {0x3002, u"\uFF61"},        {0x3000, u" "},
        {0xFF21, u"A"},              {0x3042, u"\u3042"},        {0x6F22, u"\u6F22"},
        {u'a', u"a"},
    };
    for (const Case& c : cases) {
        // Two units are enough: a base and at most one sound mark.
        char16_t out[2] = {};
        const size_t count = HalfWidthOf(c.input, out);
        // Units without a half-width form return themselves, so the count is 1 for U+3042 and 2
        // for U+30AC.
        EXPECT_EQ(std::u16string(out, count), c.expected) << std::hex << uint32_t{c.input};
        // The full-width mapping brings it back.
        if (c.input >= 0x30A0 && c.input < 0x3100) EXPECT_EQ(MapChars(std::u16string(out, count), char_map::kFullWidth), std::u16string(1, c.input));
    }
}

}  // namespace
}  // namespace plat
