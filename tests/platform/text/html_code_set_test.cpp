/*
 * Checks how the code set of an HTML page is guessed. A byte order mark wins over a declaration, a
 * declaration over the look of the bytes, and plain ASCII ends as Shift_JIS.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/html_code_set.h"

namespace plat {
namespace {

TEST(HtmlCodeSetTest, MarkThenDeclarationThenBytes) {
    struct Case {
        std::string bytes;
        TextCodeSet codeSet;
    };
    // 1100 spaces push the declaration beyond the part that is searched, so the ASCII bytes
    // decide.
    const std::string farDeclaration = std::string(1100, ' ') + "<meta charset=utf-8>";
    // An unknown charset name falls through to the bytes, and "charset" in another attribute's
    // value is not a declaration.
    const Case cases[] = {
        {"\xEF\xBB\xBF<meta charset=shift_jis>", TextCodeSet::kUtf8},
        {"\xFF\xFE<\0", TextCodeSet::kUnicode},
        {"<meta charset='x-sjis'>\xE3\x81\x82", TextCodeSet::kShiftJis},
        {"<Meta Content=\"text/html; CHARSET=ISO-2022-JP\">", TextCodeSet::kJis},
        {"<meta name=keywords content=charset><meta charset=EUC-JP>", TextCodeSet::kEuc},
        {"<meta charset=klingon>\xE3\x81\x82", TextCodeSet::kUtf8},
        {"plain ascii", TextCodeSet::kShiftJis},
        {"\x82\xA0\x82\xA2", TextCodeSet::kShiftJis},
        {"\xE3\x81", TextCodeSet::kUtf8},  // cut at the end
        {farDeclaration, TextCodeSet::kShiftJis},
        {"<meta charset=", TextCodeSet::kShiftJis},
    };
    for (const Case& c : cases) EXPECT_EQ(SniffHtmlCodeSet(c.bytes), c.codeSet) << c.bytes;
}

}  // namespace
}  // namespace plat
