/*
 * Checks the RTF writer from its unit conversions up to whole documents. The writer tests fill the
 * store with text, items and attribute blocks, lay character records over positions in it, and
 * look for exact words in the string that Rtf() returns. Text must be filled in before records are
 * set, since records are placed by position. The last two tests call the writer directly, to give
 * it a stream that fails, a missing source or a title.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/rtf/rtf_format.h"
#include "control/styles/font_table.h"
#include "control/textstore/text_attr_record.h"
#include "tests/control/rtf/rtf_test_text.h"

namespace vlk::rtf_test {
namespace {

TEST(RtfUnits, TwipsHalfPointsAndTheColourGrid) {
    EXPECT_EQ(rtf_units::Twips(1000), 566);
    EXPECT_EQ(rtf_units::Twips(21000), 11906);
    EXPECT_EQ(rtf_units::Twips(0), 0);
    EXPECT_EQ(rtf_units::HalfPoints(353), 20);
    struct Case {
        uint32_t color;
        int32_t index;
    };
    // Each colour byte falls to one of three levels, and the index is 1 + red + 3 * green + 9 *
    // blue, with red in the low byte: 0x808080 gives 1 + 1 + 3 + 9 = 14, white 1 + 2 + 6 + 18 =
    // 27. The last two cases fix the bound between the lower levels: 0x40 is still level 0, 0x41
    // already level 1.
    for (const Case c : {Case{0x000000, 1}, Case{0x0000FF, 3}, Case{0x808080, 14}, Case{0x00FF00, 7},
                         Case{0xFF0000, 19}, Case{0xFFFFFF, 27}, Case{0x404040, 1}, Case{0x414141, 14}}) {
        EXPECT_EQ(rtf_units::ColorIndex(c.color), c.index) << std::hex << c.color;
    }
}

using RtfWriterTest = RtfTest;

TEST_F(RtfWriterTest, AnEmptyDocumentHasTheHeaderGroupsAndTheBodyFrame) {
    const std::string rtf = Rtf();
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl}\r\n{\\colortbl;\\red0\\green0\\blue0;"))
        << rtf;
    EXPECT_TRUE(Has(rtf, "\\red255\\green255\\blue255;}\r\n")) << rtf;
    EXPECT_FALSE(Has(rtf, "\\info"));
    EXPECT_TRUE(Has(rtf, "\\paperw11906\\paperh16838\\margt1700\\margb1700\\margl1700\\margr1700\\horzdoc\r\n")) << rtf;
    EXPECT_TRUE(rtf.ends_with("\\sectd\\pard\r\n}\r\n")) << rtf;
}

TEST_F(RtfWriterTest, RunsCarryTheirCharacterFormat) {
    Fill(u"太字灰色下線普通");
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    CTextAttrRecord grey = CTextAttrRecord::Blank();
    grey.CharColor = 0x808080;
    CTextAttrRecord underlined = CTextAttrRecord::Blank();
    underlined.SetUnderLine(1);
    SetRecord(0, 2, bold);
    SetRecord(2, 2, grey);
    SetRecord(4, 2, underlined);
    const std::string rtf = Rtf();
    // 太字 in code page 932: 91 BE 8E 9A.
    EXPECT_TRUE(Has(rtf, "{\\plain\\fs20\\cf1\\b \\'91\\'be\\'8e\\'9a}")) << rtf;
    EXPECT_TRUE(Has(rtf, "\\cf14 ")) << rtf;
    EXPECT_TRUE(Has(rtf, "\\cf1\\ul\\ul ")) << rtf;
    EXPECT_TRUE(Has(rtf, "{\\plain\\fs20\\cf1 \\'95\\'81\\'92\\'ca}")) << rtf;
}

TEST_F(RtfWriterTest, TextIsEscapedAndWhatCodePage932LacksIsWrittenAsUnicode) {
    Fill(u"a{b}\\c\td\u00E9\u20ACｶ\U0001F600\n");
    const std::string rtf = Rtf();
    EXPECT_TRUE(Has(rtf, "{\\plain\\fs20\\cf1 a\\{b\\}\\\\c\\tab d\\u233?\\u8364?\\'b6\\u-10179?\\u-8704?}\\par\r\n\\pard "))
        << rtf;
}

// Fonts of character sets a stored document may hold: each run and each font name in the code page
// of its font. A mark that the reader of code page 1258 would join to the letter before goes as \uN.
TEST_F(RtfWriterTest, EachRunAndFontNameIsInTheCodePageOfItsFont) {
    struct Font {
        const char16_t* face;
        uint8_t charSet;
        std::u16string_view text;
    };
    const Font fonts[] = {{u"Курьер", 204, u"Привет №"}, {u"Latin Serif", 0, u"“x” 25°"}, {u"Viet Sans", 163, u"A\u0301à"}};
    CFontTable table(nullptr);
    std::u16string text;
    for (int16_t id = 0; const Font& font : fonts) {
        CFontDescription description;
        description.SetFaceName(font.face);
        description.charSet = font.charSet;
        ASSERT_TRUE(table.AddEntryWithId(id++, description));
        text += font.text;
    }
    Fill(text + u"\n");
    int32_t at = 0;
    for (uint16_t id = 0; const Font& font : fonts) {
        CTextAttrRecord record = CTextAttrRecord::Blank();
        record.Font = id++;
        SetRecord(at, static_cast<int32_t>(font.text.size()), record);
        at += static_cast<int32_t>(font.text.size());
    }
    const std::string rtf = Rtf(&table);
    for (const char* words : {"\\fcharset204 \\'ca\\'f3\\'f0\\'fc\\'e5\\'f0;", "\\f0\\fs20\\cf1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\'b9}",
                              "\\f1\\fs20\\cf1 \\'93x\\'94 25\\'b0}", "\\f2\\fs20\\cf1 A\\u769\\'ec\\'e0}"}) {
        EXPECT_TRUE(Has(rtf, words)) << words << " in " << rtf;
    }
}

TEST_F(RtfWriterTest, ParagraphFormatsComeFromTheAttributeBlock) {
    // Alignment 4 (key 36); line spacing kind 1 (key 32: kind, spacing, mode, space).
    Fill(Block(Units({32, 4, 1, 0, 0, 0, 36, 1, 4})) + u"x\n" + Block(Units({36, 1, 5})) + u"y\n" +
         Block(Units({36, 1, 1})) + u"z\n");
    const std::string rtf = Rtf();
    EXPECT_TRUE(Has(rtf, "\\pard\r\n\\qd\\sl-1\\slmult0 {\\plain")) << rtf;
    EXPECT_TRUE(Has(rtf, "\\par\r\n\\pard  {\\plain")) << "alignment 5 writes nothing: " << rtf;
    EXPECT_TRUE(Has(rtf, "\\pard \\qc {\\plain")) << rtf;
}

TEST_F(RtfWriterTest, IndentsInCharactersTakeTheCharacterPitch) {
    // Key 38: absolute (1) or in characters (0), then head, end, head shift base, end shift base.
    Fill(Block(Units({38, 5, 1, 1000, 500, 0, 0})) + u"x\n" + Block(Units({38, 5, 0, 2, 1, 3, 0})) + u"y\n");
    const std::string rtf = Rtf();
    EXPECT_TRUE(Has(rtf, "\\pard\r\n\\fi-564\\li566\\ri284 {")) << rtf;
    // Without a document the pitch is the default character size, 353.
    EXPECT_TRUE(Has(rtf, "\\pard \\fi200\\li400\\ri200 {")) << rtf;
}

TEST_F(RtfWriterTest, BreaksBecomeTheirWords) {
    Fill(Units({u'a', 12, u'b', 16, u'c', 11, u'd', 3, u'e'}));
    const std::string rtf = Rtf();
    EXPECT_TRUE(Has(rtf, "a}\\page\r\n\\pard {")) << rtf;
    EXPECT_TRUE(Has(rtf, "b}\\line {")) << rtf;
    EXPECT_TRUE(Has(rtf, "c}\\column {")) << rtf;
    EXPECT_TRUE(Has(rtf, "d}{\\plain\\fs20\\cf1  e}")) << "code 3 is one space: " << rtf;
}

TEST_F(RtfWriterTest, FieldsShowTheTextOfTheirVisibleParametersOnly) {
    // The second argument holds the parameter's flags; the parameter with bit 1 set is shown, the
    // one without it is left out.
    Fill(u"<" + FieldItem(49, 0x4) + Param(0, 0, u"hidden") + Param(1, 1, u"shown") + u">");
    const std::string rtf = Rtf();
    EXPECT_TRUE(Has(rtf, " <shown>}")) << rtf;
    EXPECT_FALSE(Has(rtf, "hidden")) << rtf;
}

TEST_F(RtfWriterTest, ARubyIsWrittenAsAnEqFieldInAGroupOfItsBaseFormat) {
    // Base "ab" (centred, flags 9) with the ruby "xy" (flags 136), between "<" and ">".
    Fill(u"<" + FieldItem(5, 0x2000205) + Param(0, 9, u"ab") + Param(1, 136, u"xy") + u">");
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    SetRecord(0, store.GetCount() - 1, bold);
    const std::string rtf = Rtf();
    // The ruby is written without bold and at half the base's size, \fs10 against \fs20, although
    // the bold record covers it as well. The field result repeats the base alone, for readers that
    // do not work out the eq field.
    EXPECT_TRUE(Has(rtf, "{\\plain\\fs20\\cf1\\b <}{\\plain\\fs20\\cf1\\b {\\field{\\*\\fldinst eq \\\\o\\\\ac(\\\\s\\\\up 9("
                         "{\\plain\\fs10 xy}),{\\plain\\fs20\\cf1\\b ab})}{\\fldrslt {\\plain\\fs20\\cf1\\b ab}}}}"
                         "{\\plain\\fs20\\cf1\\b >}"))
        << rtf;
}

TEST_F(RtfWriterTest, ColumnItemsStartSections) {
    // A code-32 item of first word 0 and value 1: two columns.
    Fill(Item(32, Units({0, 1, 0, 0})) + u"a\n" + Item(32, Units({1, 0, 0, 0})) + u"b\n");
    const std::string rtf = Rtf();
    EXPECT_TRUE(Has(rtf, "\\pard\r\n\\sbknone\\cols2\\colsx")) << rtf;
    // The column count is the item's value plus one. An item after the first also ends the section
    // before it with \sect.
    EXPECT_TRUE(Has(rtf, "{\\sect}\\sbknone\\cols1 ")) << rtf;
}

TEST_F(RtfWriterTest, AFailedStreamWriteFailsTheWrite) {
    Fill(std::u16string(3000, u'あ'));
    // The header alone is longer than 100 bytes, so the first two capacities fail within it. The
    // text takes 3000 characters at eight bytes each, 24000 in all, so 5000 fails within the text.
    for (const size_t capacity : {size_t{0}, size_t{100}, size_t{5000}}) {
        test::ByteStream stream;
        stream.capacity = capacity;
        EXPECT_EQ(CRtfWriter().Write(RtfSource{&store}, &stream), 0) << capacity;
    }
    test::ByteStream stream;
    EXPECT_EQ(CRtfWriter().Write(RtfSource{}, &stream), 0) << "no text";
    EXPECT_EQ(CRtfWriter().Write(RtfSource{&store}, nullptr), 0) << "no stream";
    EXPECT_TRUE(stream.bytes.empty());
}

TEST_F(RtfWriterTest, ATitleGoesIntoTheInformationGroup) {
    test::ByteStream stream;
    const std::u16string title = u"題{名}";
    ASSERT_EQ(CRtfWriter().Write(RtfSource{&store}, &stream, &title), 1);
    const std::string rtf(stream.bytes.begin(), stream.bytes.end());
    EXPECT_TRUE(Has(rtf, "{\\info{\\title \\'91\\'e8\\{\\'96\\'bc\\}}}\r\n")) << rtf;
    test::ByteStream empty;
    // An empty title still writes its group; with no title given, \info is left out altogether, as
    // in the empty document above.
    const std::u16string none;
    ASSERT_EQ(CRtfWriter().Write(RtfSource{&store}, &empty, &none), 1);
    EXPECT_TRUE(Has(std::string(empty.bytes.begin(), empty.bytes.end()), "{\\info{\\title}}"));
}

}  // namespace
}  // namespace vlk::rtf_test
