// The HTML writer's own steps: the model's space units, the page's bytes and the chunked write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/html/html_writer.h"
#include "tests/control/html/refusing_stream.h"

namespace vlk {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Units of 0x06 are paired from the left within a run, so three give one ideographic space and one
// plain space. Markup between two runs keeps them apart.
TEST(HtmlWriter, SpaceUnitsBecomeIdeographicSpacesInPairsAndSpacesAlone) {
    struct Case {
        std::u16string in;
        std::u16string out;
    };
    // Literals such as u"a\x06" u"b" are split because the hex escape would otherwise take the b
    // as another digit.
    const Case cases[] = {
        {u"\x06\x06", u"\u3000"},
        {u"\x06\x06\x06", u"\u3000 "},
        {u"\x06\x06\x06\x06", u"\u3000\u3000"},
        {u"a\x06" u"b", u"a b"},
        {u"<P>\x06\x06</P>\x06", u"<P>\u3000</P> "},
        {u"", u""},
    };
    for (const Case& c : cases) {
        std::u16string text = c.in;
        CHtmlWriter::PostProcessSpaces(text);
        EXPECT_EQ(text, c.out);
    }
    // Past a slice of 4096 units too: the pair across the boundary stays one.
    std::u16string longText(4095, u'x');
    // The pair sits at indexes 4095 and 4096, the last unit of one slice and the first of the
    // next.
    longText += u"\x06\x06";
    CHtmlWriter::PostProcessSpaces(longText);
    EXPECT_EQ(longText, std::u16string(4095, u'x') + u"\u3000");
}

// Several line end units each become CR LF, while 0x0C becomes a form feed and a bare LF. A
// character without a code page 932 form turns into a decimal reference: U+2603 is 9731, and a
// surrogate pair makes one reference, 128512 for U+1F600.
TEST(HtmlWriter, ThePageBecomesCodePage932WithLineEndsAndNoControlUnits) {
    struct Case {
        const char* name;
        std::u16string page;
        std::string bytes;
    };
    const Case cases[] = {
        {"line ends", u"a\nb\x0B" u"c\rd\x0E" u"e\x10" u"f\x12", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n"},
        {"page break", u"a\x0C" u"b", "a\f\nb"},
        {"tab stays, other controls and U+FFFF go", u"\ta\x01\x1C\x1F\uFFFF" u"b", "\tab"},
        {"Japanese", u"日本語　ｱ", "\x93\xfa\x96\x7b\x8c\xea\x81\x40\xb1"},
        {"markup", u"<P ALIGN=\"center\">&amp;</P>", "<P ALIGN=\"center\">&amp;</P>"},
        {"no code page 932 form: a reference", u"a\u2603b\U0001F600", "a&#9731;b&#128512;"},
        {"a lone surrogate", u"a\xD800" u"b", "a&#55296;b"},
    };
    for (const Case& c : cases) EXPECT_EQ(CHtmlWriter::EncodePage(c.page), Bytes(c.bytes)) << c.name;
}

TEST(HtmlWriter, BytesGoInPiecesOf4096UntilTheStreamRefuses) {
    const std::vector<uint8_t> bytes(4096 * 2 + 10, 'x');
    test::RefusingStream accepting;
    EXPECT_TRUE(CHtmlWriter::WriteBytesToStream(&accepting, bytes));
    EXPECT_EQ(accepting.writes, (std::vector<uint32_t>{4096, 4096, 10}));
    EXPECT_EQ(accepting.bytes, bytes);

    test::RefusingStream refusing;
    refusing.refuseAt = 1;
    EXPECT_FALSE(CHtmlWriter::WriteBytesToStream(&refusing, bytes));
    // The refused write is recorded too, and none is tried after it; the 4096 bytes written before
    // stay in the stream.
    EXPECT_EQ(refusing.writes, (std::vector<uint32_t>{4096, 4096}));
    EXPECT_EQ(refusing.bytes.size(), 4096u);

    test::RefusingStream shortWrite;
    // The second write takes only 5000 - 4096 = 904 bytes and still returns S_OK, so the result
    // code alone does not show the failure.
    shortWrite.capacity = 5000;
    EXPECT_FALSE(CHtmlWriter::WriteBytesToStream(&shortWrite, bytes)) << "a short write is a failure";

    EXPECT_TRUE(CHtmlWriter::WriteBytesToStream(nullptr, {})) << "nothing to write";
    EXPECT_FALSE(CHtmlWriter::WriteBytesToStream(nullptr, bytes));
}

}  // namespace
}  // namespace vlk
