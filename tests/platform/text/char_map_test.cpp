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

}  // namespace
}  // namespace plat
