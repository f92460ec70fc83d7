#include "platform/text/char_width_class.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(CharWidthClassTest, FullWidthByCharacter) {
    struct Case {
        char32_t code;
        bool fullWidth;
    };
    const Case cases[] = {
        {U'A', false},   {U'0', false},    {U' ', false},    {0x0000, false},  {0x007F, false},
        {0x00E9, false},                                       // é: not in the Japanese character set
        {0xFF71, false}, {0xFF9F, false},                      // half-width katakana
        {0x6F22, true},  {0x3042, true},   {0x30A2, true},   {0x3000, true},   {0x3001, true},
        {0xFF21, true},  {0xFF5E, true},   {0xFFE5, true},                       // full-width forms
        {0x03B1, true},  {0x0416, true},   {0x2500, true},   {0x00A7, true},   {0x00D7, true},  // Greek, Cyrillic, box, § ×
        {0x4E02, true},  {0xAC00, true},                       // an ideograph outside the code page, Hangul
        {0x20B9F, true}, {0x2A6D6, true},                      // ideographs of plane 2
        {0xE000, true},                                        // a user-defined character of the code page
        {0x1F600, false}, {0x110000, false},
        {0xD800, false}, {0xDC00, false}, {0xFFFF, false}, {0xFFFD, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFullWidthCode(c.code), c.fullWidth) << std::hex << static_cast<uint32_t>(c.code);
    }
}

}  // namespace
}  // namespace plat
