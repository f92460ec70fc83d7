/*
 * Checks the conversion between HTML and plain paragraphs in both directions. A table feeds small
 * pieces of markup to the extractor and compares the text, in which a line feed ends each
 * paragraph, the last included. A second test writes a page from paragraphs, decodes its bytes and
 * extracts them again, expecting the same text.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/convert/html_text.h"
#include "platform/text/code_page_932.h"

namespace vlk {
namespace {

TEST(HtmlText, TakesTheParagraphsOutOfTheMarkup) {
    struct Case {
        const char* name;
        std::u16string_view markup;
        std::u16string_view paragraphs;
    };
    // A br ends a line and an empty p leaves an empty one, hence "a\nb\n\nc\n". Reference 1114112
    // is 0x110000, one past the last code point, and D800 is a lone surrogate; each becomes
    // U+FFFD.
    const Case cases[] = {
        {"paragraphs", u"<p>one</p>\n<p>two</p>", u"one\ntwo\n"},
        {"head, script and style are no text",
         u"<html><head><title>T</title><style>p{}</style></head><body><script>a<b</script>x</body></html>", u"x\n"},
        {"white space collapses", u"<p>  a \n\t b  </p>", u"a b\n"},
        {"br and empty p make lines", u"<div>a<br>b</div><p></p><p>c</p>", u"a\nb\n\nc\n"},
        {"references", u"<p>&amp;&lt;&gt;&quot;&apos;&nbsp;&#12354;&#x3042;&#x1F600;</p>",
         u"&<>\"'\u00A0ああ\U0001F600\n"},
        {"bad references stay text", u"&bogus; &#xZZ; &#; & amp;", u"&bogus; &#xZZ; &#; & amp;\n"},
        {"out-of-range reference", u"&#1114112;&#xD800;", u"\uFFFD\uFFFD\n"},
        {"comments and declarations", u"<!DOCTYPE html><!-- <p>no</p> -->yes<?xml x?>", u"yes\n"},
        {"a tag that never closes is text", u"a < b <c", u"a < b <c\n"},
        {"pre keeps its lines", u"<pre>a\n  b</pre>", u"a\n  b\n"},
        {"inline tags", u"<p>a <b>bold</b> <a href=\"x\">link</a></p>", u"a bold link\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtractHtmlParagraphs(c.markup), c.paragraphs) << c.name;
}

TEST(HtmlText, APageOfParagraphsReadsBackToTheSameParagraphs) {
    const std::u16string text = u"一行目 & <b>\n\n二行目\U0001F600\u00E9\n";
    const std::string page = HtmlOfParagraphs(text, u"題名");
    EXPECT_NE(page.find("charset=\"Shift_JIS\""), std::string::npos);
    EXPECT_NE(page.find("&amp; &lt;b&gt;"), std::string::npos);
    // 128512 is 0x1F600: the surrogate pair goes out as one numeric reference, since code page 932
    // cannot hold it.
    EXPECT_NE(page.find("&#128512;"), std::string::npos);
    // The page is in code page 932 bytes, while the extractor takes UTF-16.
    const std::optional<std::u16string> decoded = plat::Cp932ToUtf16(page);
    ASSERT_TRUE(decoded.has_value());
    // The title must not come back as a paragraph.
    EXPECT_EQ(ExtractHtmlParagraphs(*decoded), text);
}

}  // namespace
}  // namespace vlk
