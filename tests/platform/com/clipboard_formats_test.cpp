/*
 * Checks that a clipboard format name keeps one number in the registered range and that the number
 * leads back to the name.
 */
#include "platform/com/clipboard_formats.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(ClipboardFormatsTest, OneNameKeepsOneNumberAndOtherNamesGetTheirOwn) {
    const uint32_t first = RegisterClipboardFormat(u"Test文書オブジェクト");
    const uint32_t second = RegisterClipboardFormat(u"Test枠オブジェクト");
    EXPECT_GE(first, kFirstRegisteredFormat);
    EXPECT_LE(first, kLastRegisteredFormat);
    EXPECT_NE(first, second);
    EXPECT_EQ(RegisterClipboardFormat(u"Test文書オブジェクト"), first);
    EXPECT_EQ(GetClipboardFormatName(second), u"Test枠オブジェクト");
    // 0 is the answer for a name that cannot be registered, and a number without a registered name
    // reads as an empty string.
    EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
    EXPECT_EQ(GetClipboardFormatName(1), u"");
}

}  // namespace
}  // namespace plat
