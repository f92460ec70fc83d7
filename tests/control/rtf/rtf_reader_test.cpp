// The RTF reader end to end over a text store and a font table: parse results, text and its
// 8-bit forms, character records, paragraph blocks, sections and ruby fields.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "control/rtf/rtf_char_record.h"
#include "control/rtf/rtf_import.h"
#include "control/rtf/rtf_parser.h"
#include "control/styles/font_table.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/field_item.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_store.h"
#include "platform/storage/storage.h"
#include "platform/storage/storage_result.h"
#include "tests/support/memory_stream.h"

namespace vlk {
namespace {

// The outer group stays open on purpose. Body closes it, while the cases for truncated data append
// to it directly. Character set 128 makes the default font Japanese, so bytes are read as code
// page 932.
constexpr std::string_view kHeader = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 IPAMincho;}}";

struct Imported {
    CTextStore store{nullptr, 0, false};
    CFontTable fonts{nullptr};
    int32_t result = 0;

    // The memory stream is a temporary that lives until the end of this full expression, so the
    // raw pointer from Get is good for the whole import. The store and the fonts are declared
    // earlier and therefore exist before the import starts.
    explicit Imported(std::string_view rtf) { result = ImportRtf(test_support::MemoryStreamOf(rtf).Get(), store, fonts); }

    std::u16string Text() {
        // GetCount is one more than the text that the tests compare, so the last unit is left off.
        // The units of items and blocks are included in the result.
        std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
        EXPECT_EQ(store.GetChars(0, store.GetCount() - 1, units.data()), store.GetCount() - 1);
        return units;
    }
    // The record of the first unit that is unit.
    CTextAttrRecord RecordOf(char16_t unit) {
        const std::u16string text = Text();
        const size_t at = text.find(unit);
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The search takes the first match, so tests give each run a letter that
        // doesn't occur earlier.
        EXPECT_NE(at, std::u16string::npos);
        CTextAttrRecord record;
        EXPECT_TRUE(store.GetCharAttr(static_cast<int32_t>(at), record));
        return record;
    }
    // The paragraph settings of the block at pos, Reset when there is none.
    CParaAttrData ParagraphAt(int32_t pos) {
        CParaAttrData data;
        data.Reset();
        CAttrBlock block(&store);
        // Attach succeeds only where a block begins, so pos must be the exact start of the
        // paragraph. A wrong position looks like a paragraph with default settings.
        if (block.Attach(pos) == 1) { EXPECT_EQ(ReadParaAttrBlock(block, store, data), 1); }
        return data;
    }
};

std::string Body(std::string_view body) { return std::string(kHeader) + std::string(body) + "}"; }

TEST(RtfReader, ParseFaultsGiveTheirResults) {
    struct Case {
        const char* name;
        std::string rtf;
        int32_t expected;
    };
    // Without Body two groups stay open in the "left open" case. In the colour table "red" lacks
    // its backslash and so counts as text. After \bin10 the blank ends the word and only 3 of the
    // 10 bytes follow. The deep nesting fails as a lack of memory and not as bad data, although
    // its groups are open too.
    const Case cases[] = {
        {"one group", Body("text"), kRtfImported},
        {"not RTF", "plain text", kRtfImportBadData},
        {"empty", "", kRtfImportBadData},
        {"groups left open", std::string(kHeader) + "{text", kRtfImportBadData},
        {"nested too deeply", "{\\rtf1" + std::string(2000, '{'), kRtfImportNoMemory},
        {"empty font table", "{\\rtf1{\\fonttbl}x}", kRtfImportBadData},
        {"text in the colour table", Body("{\\colortbl;red;}x"), kRtfImportBadData},
        {"a group in the colour table", Body("{\\colortbl;{\\red1;}}x"), kRtfImportBadData},
        {"data ends inside a hex escape", std::string(kHeader) + "\\'8", kRtfImportBadData},
        {"data ends inside binary data", std::string(kHeader) + "\\bin10 abc", kRtfImportBadData},
    };
    for (const Case& c : cases) {
        Imported imported(c.rtf);
        EXPECT_EQ(imported.result, c.expected) << c.name;
    }
}

TEST(RtfReader, EachParseCodeHasItsImportResult) {
    EXPECT_EQ(RtfImportResult(kRtfParsed), kRtfImported);
    // An unbalanced close shares its result with the failed group allocation, so callers can't
    // tell the two apart by the import result.
    for (const int32_t code : {kRtfUnbalancedClose, kRtfNoGroupMemory}) {
        EXPECT_EQ(RtfImportResult(code), kRtfImportNoMemory) << code;
    }
    // The plain 4 is a parse code tested by its number, and it maps to bad data like its
    // neighbours.
    for (const int32_t code : {kRtfOpenGroups, 4, kRtfBadTables, kRtfBadColourTable, kRtfTruncated, kRtfNotRtf}) {
        EXPECT_EQ(RtfImportResult(code), kRtfImportBadData) << code;
    }
}

TEST(RtfReader, ReadsTextSymbolsAndEightBitForms) {
    struct Case {
        const char* name;
        std::string rtf;
        std::u16string text;
    };
    const Case cases[] = {
        {"symbols", Body("a\\-b\\~c\\_d\\\\e\\{f\\}"), u"ab c-d\\e{f}"},
        {"paragraphs, tabs and lines", Body("a\\par b\\tab c\\line d"), u"a\nb\tc\x10" u"d"},
        {"hex escapes of code page 932", Body("\\'82\\'a0\\'8a\\'bf"), u"あ漢"},
        {"a trail byte 0x5C stays in its character", Body("\x95\x5C\x8E\xA6"), u"表示"},
        {"\\u is read as its character, its replacement dropped", Body("\\u12354?\\uc2\\u-30005\\'8a\\'bf!"),
         u"あ\u8ACB!"},
        {"binary data is skipped by count", Body("a\\bin4 }}{{b"), u"ab"},
        {"text before any font table is read", "{\\rtf1 plain}", u"plain"},
        {"unknown words swallow text before the body only", "{\\rtf1\\zzz hidden\\pard\\zzz shown}", u"shown"},
        {"skipped destinations", Body("{\\*\\generator Writer;}{\\info{\\title T}}{\\header h}x"), u"x"},
        {"hidden text is dropped", Body("a{\\v b}c"), u"ac"},
        {"capitals", Body("{\\caps ab}c"), u"ABc"},
        {"a page break inside a table row is ignored", Body("\\intbl a\\page\\cell b\\cell\\row c"), u"a\tb\t\nc"},
        {"typographic quotes", Body("\\ldblquote x\\rdblquote"), u"\u201Cx\u201D"},
        {"field results", Body("{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}{\\field{\\*\\fldinst FOO}{\\fldrslt no}}"), u"7"},
        {"a field part outside a field", Body("a{\\*\\fldinst PAGE}{\\fldrslt b}c"), u"ac"},
        {"the ANSI part of \\upr gives way to its Unicode part",
         Body("{\\upr{ansi}{\\*\\ud{\\u12354?}}}"), u"あ"},
        {"\\u165 is the yen sign, its replacement dropped", Body("\\u165\\'5c a\\u165?"), u"\u00A5 a\u00A5"},
        {"a group marked with \\* whose word keeps no text is skipped",
         Body("{\\*\\userprops {\\propname Owner}\\proptype30{\\staticval Me}}{\\*\\company Firm}"
              "{\\*\\generator W;}{\\*\\bkmkstart m}x{\\*\\b bold?}{\\*\\shptxt t}"),
         u"x"},
        {"headers, footers, footnotes, hidden text and page numbers stay out",
         Body("{\\header h}{\\footerl f}a{\\footnote\\pard n}b{\\v c}{\\chpgn}d"), u"abd"},
    };
    for (const Case& c : cases) {
        Imported imported(c.rtf);
        EXPECT_EQ(imported.result, kRtfImported) << c.name;
        // The whole text is compared, so a stray unit left by a skipped group also fails the case.
        EXPECT_EQ(imported.Text(), c.text) << c.name;
    }
}

TEST(RtfReader, TextRunsTakeTheCodePageOfTheirFont) {
    // The fonts differ in \fcharset, and f3 also names a page with \cpg. The group is left open
    // here and closed behind the body of each case.
    const std::string header =
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 Mincho;}{\\f1\\froman\\fcharset0 Roman;}"
        "{\\f2\\fswiss\\fcharset204 Cyrillic;}{\\f3\\fswiss\\fcharset0\\cpg1251 Cyrillic page;}"
        "{\\f4\\fnil\\fcharset238 Central;}{\\f5\\fnil\\fcharset161 Greek;}{\\f6\\fnil\\fcharset77 Mac;}"
        "{\\f7\\fnil\\fcharset2 Symbol;}{\\f8\\fnil\\fcharset134 Simplified;}}";
    struct Case {
        const char* name;
        std::string body;
        std::u16string text;
    };
    // Bytes must be decoded with the font in force when they are read. f3 has the Western set 0,
    // yet its \cpg1251 wins, so 0xCF is "П" and not "Ï". The raw 0xE9 before \par would be a lead
    // byte in code page 932 and would swallow the backslash; in the Western page it is a whole
    // character.
    const Case cases[] = {
        {"a Western font", "\\f1 caf\\'e9 \\'93q\\'94 \\'ae 20\\'b0", u"café “q” ® 20°"},
        {"a Cyrillic font", "\\f2 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2", u"Привет"},
        {"a font's code page before its set", "\\f3 \\'cf\\'f0\\'e8", u"При"},
        {"a Central European font", "\\f4 \\'a3\\'f3d\\'9f", u"Łódź"},
        {"a Greek font", "\\f5 \\'e1\\'e2", u"αβ"},
        {"a Mac font", "\\f6 caf\\'8e", u"café"},
        {"the Japanese font", "\\f0 \\'82\\'a0\\'8a\\'bf", u"あ漢"},
        {"a font the table lacks reads Japanese", "\\f42 \\'82\\'a0", u"あ"},
        {"a set without a code page here reads Japanese", "\\f7 \\'82\\'a0", u"あ"},
        {"a raw byte of a single-byte page takes no backslash with it", "\\f1 caf\xE9\\par x", u"café\nx"},
        {"a raw double byte of a Chinese page", "\\f8 \xD6\xD0!", u"中!"},
        {"quotes whatever the font", "\\f1 \\ldblquote x\\rquote", u"\u201Cx\u2019"},
    };
    for (const Case& c : cases) {
        Imported imported(header + c.body + "}");
        EXPECT_EQ(imported.result, kRtfImported) << c.name;
        EXPECT_EQ(imported.Text(), c.text) << c.name;
    }
}

TEST(RtfReader, CharacterStatesBecomeRecords) {
    // The colour table begins with an empty entry 0, so \cf1 is the red and \cf2 the blue. Each
    // run sits in its own group, so no setting reaches the next letter.
    Imported imported(
        "{\\rtf1\\deff0{\\fonttbl{\\f0 IPAMincho;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "{\\fs1 a}{\\charscalex300\\fs24 b}{\\charscalex20 c}{\\b\\i\\cf1 d}{\\ul\\cf2 e}{\\highlight7 f}{\\super g}"
        "{\\strike h}{\\striked1 i}{\\expndtw20 j}{\\cf9 k}}");
    ASSERT_EQ(imported.result, kRtfImported);
    // \fs1 is half a point, below the smallest size the import allows, and is raised to that
    // minimum.
    EXPECT_EQ(imported.RecordOf(u'a').CharSize, kMinRtfCharSize);
    const CTextAttrRecord wide = imported.RecordOf(u'b');
    // 300 percent is more than the width ratio carries alone, so the size is doubled and the
    // ratios are taken from it: 2 * 150 = 300 percent wide and 2 * 50 = 100 percent high.
    EXPECT_EQ(wide.CharHRatio, 150);
    EXPECT_EQ(wide.CharVRatio, 50);
    EXPECT_EQ(wide.CharSize, (48 * 2540 + 36) / 144) << "twice the size";
    const CTextAttrRecord narrow = imported.RecordOf(u'c');
    // The mirror case: half the size with ratios 50 and 200 gives 25 percent width and normal
    // height, so the 20 asked for is not reached. The run has no \fs; the 12 half points are half
    // of the default 24.
    EXPECT_EQ(narrow.CharHRatio, 50);
    EXPECT_EQ(narrow.CharVRatio, 200);
    EXPECT_EQ(narrow.CharSize, (12 * 2540 + 36) / 144) << "half the size";
    const CTextAttrRecord bold = imported.RecordOf(u'd');
    EXPECT_EQ(bold.GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    EXPECT_EQ(bold.GetSwitch(CTextAttrRecord::kItalicShift), 1u);
    // Colours keep red in the lowest byte, so \red255 is 0x0000FF and the blue below is 0xFF0000.
    EXPECT_EQ(bold.CharColor, 0x0000FFu);
    // A switch has more than two states: 1 is on, and 3 is explicitly off, which differs from not
    // being set.
    EXPECT_EQ(imported.RecordOf(u'a').GetSwitch(CTextAttrRecord::kBoldShift), 3u) << "bold off is set off";
    const CTextAttrRecord underlined = imported.RecordOf(u'e');
    // The underline kind is in the lowest four bits and the strike kind in bits 8 to 11, where 1
    // is a single line and 7 a double one.
    EXPECT_EQ(underlined.LineKinds & 0xF, 1);
    EXPECT_EQ(underlined.DecoColor, 0xFF0000u) << "the line takes the text colour";
    const CTextAttrRecord highlighted = imported.RecordOf(u'f');
    // A highlight is stored as a full pattern whose colour is in DecoColor, the same field that an
    // underline uses for its colour.
    EXPECT_EQ(highlighted.Pattern, 100);
    EXPECT_EQ(highlighted.DecoColor, RtfHighlightColour(7));
    EXPECT_EQ(RtfHighlightColour(7), 0x00FFFFu) << "yellow";
    const CTextAttrRecord raised = imported.RecordOf(u'g');
    // Superscript has no size of its own here: it appears as both ratios at 50 percent.
    EXPECT_EQ(raised.CharHRatio, 50);
    EXPECT_EQ(raised.CharVRatio, 50);
    EXPECT_EQ((imported.RecordOf(u'h').LineKinds >> 8) & 0xF, 1);
    EXPECT_EQ((imported.RecordOf(u'i').LineKinds >> 8) & 0xF, 7);
    const CTextAttrRecord spaced = imported.RecordOf(u'j');
    // Twips become hundredths of a millimetre with 2540 / 1440, and the 36 added first is part of
    // the import's rounding: 50836 / 1440 = 35.
    EXPECT_EQ(spaced.CharSpace, (20 * 2540 + 36) / 1440);
    EXPECT_EQ(imported.RecordOf(u'k').CharColor, 0u) << "a colour index outside the table takes entry 0";
    const CTextAttrRecord font = imported.RecordOf(u'a');
    EXPECT_NE(font.Font, 0xFFFF) << "the font table's font is in the document's table";
    EXPECT_EQ(font.Flags & CTextAttrRecord::kNotBlank, CTextAttrRecord::kNotBlank);
}

TEST(RtfReader, ParagraphSettingsBecomeBlocks) {
    Imported imported(Body("\\pard\\qc\\li720\\fi-360\\sb240 a\\par\\pard\\qj b\\par\\pard\\qr\\tx1440\\tqr\\tx1440 c"));
    ASSERT_EQ(imported.result, kRtfImported);
    const CParaAttrData centred = imported.ParagraphAt(0);
    EXPECT_EQ(centred.Alignment, 1);
    EXPECT_EQ(centred.Indents[0], (720 * 2540 + 36) / 1440);
    // RTF gives the first line relative to the left indent, while the block stores it from the
    // margin: 720 - 360 = 360 twips, or 635.
    EXPECT_EQ(centred.Indents[2], (360 * 2540 + 36) / 1440) << "the first line: left + first";
    EXPECT_EQ(centred.ParaTopSpace, (240 * 2540 + 36) / 1440);
    const std::u16string text = imported.Text();
    const auto b = static_cast<int32_t>(text.find(u'b'));
    // The line feed stands directly before "b", which shows that no block was put between them.
    EXPECT_EQ(text[static_cast<size_t>(b - 1)], u'\n') << "\\qj is left: the paragraph needs no block";
    const CParaAttrData right = imported.ParagraphAt(static_cast<int32_t>(text.rfind(u'\n') + 1));
    EXPECT_EQ(right.Alignment, 2);
    // \tqr asks for a right-aligned stop, but 1440 is already taken by the first \tx, so one stop
    // remains.
    EXPECT_EQ(right.TabCount, 1) << "a stop at a position already set is skipped";
}

TEST(RtfReader, SectionsBreakPagesAsTheyAsk) {
    // The kind of break is given after \sect, so it belongs to the section that begins there:
    // \sbknone joins "a" and "b", and \sbkpage puts the form feed before "c".
    Imported imported(Body("a\\sect\\sbknone b\\sect\\sbkpage c"));
    ASSERT_EQ(imported.result, kRtfImported);
    EXPECT_EQ(imported.Text(), u"ab\fc");
}

TEST(RtfReader, ColumnsOfASectionStartAColumnLayout) {
    Imported imported(Body("a\\sect\\sbknone\\cols2 b\\sect\\sectd\\sbknone c"));
    ASSERT_EQ(imported.result, kRtfImported);
    const std::u16string text = imported.Text();
    // The item must follow "a" at once, since Open needs its exact first position.
    const auto two = static_cast<int32_t>(text.find(u'a') + 1);
    CCode32Item item(&imported.store);
    ASSERT_EQ(item.Open(two), 1);
    Code32Header header;
    ASSERT_EQ(item.GetHeader(header), 1);
    EXPECT_EQ(header.value, 1u) << "two columns: the count - 1";
    // The column item is followed by a line feed of its own, so text of the new layout starts on a
    // new line.
    EXPECT_EQ(text[static_cast<size_t>(two + item.ItemLength())], u'\n');
    const auto one = static_cast<int32_t>(text.find(u'b') + 1);
    // \sectd puts the column count back to one, and this change needs an item too, or "c" would
    // stay in two columns.
    ASSERT_EQ(item.Open(one), 1) << "back to one column";
    ASSERT_EQ(item.GetHeader(header), 1);
    EXPECT_EQ(header.value, 0u);
    EXPECT_EQ(header.firstWord, 1u);
}

TEST(RtfReader, EqInstructionsBecomeRubyFields) {
    // Backslashes are escaped twice, once for C++ and once for RTF: four in the source are two in
    // the file and one in the instruction. The hex bytes are かん for the ruby and 漢 for the base.
    Imported imported(Body("x{\\fs40\\field{\\*\\fldinst EQ \\\\o\\\\ad(\\\\s\\\\up 9(\\'82\\'a9\\'82\\'f1),\\'8a\\'bf)}"
                           "{\\fldrslt \\'8a\\'bf}}y"));
    ASSERT_EQ(imported.result, kRtfImported);
    CFieldItem field(&imported.store);
    // Although \ad asks for even spacing, the ruby is not blank, so a field of kind 5 is made; a
    // blank ruby gives kind 7.
    ASSERT_EQ(field.FindNextOfKind(0, -1, 5, 1), 1);
    EXPECT_EQ(field.Flags(), 0x02000205u);
    const std::u16string text = imported.Text();
    EXPECT_NE(text.find(u"漢"), std::u16string::npos);
    EXPECT_NE(text.find(u"かん"), std::u16string::npos);
    // 漢 stands both in the instruction and in \fldrslt. Finding it once means the field replaced
    // the result text.
    EXPECT_EQ(text.find(u"漢"), text.rfind(u"漢")) << "the result is not inserted again";
    EXPECT_EQ(imported.RecordOf(u'か').CharSize, imported.RecordOf(u'漢').CharSize) << "the ruby takes the run's record";
    EXPECT_EQ(imported.RecordOf(u'漢').CharSize, (40 * 2540 + 36) / 144);
    EXPECT_EQ(text.front(), u'x');
    EXPECT_EQ(text.back(), u'y');
}

TEST(RtfReader, StylesOfTheStylesheetApply) {
    // Style 1 carries paragraph and character settings together. Style 2 is additive, so it adds
    // its italic to what the run already has.
    Imported imported(Body("{\\stylesheet{\\s0 Normal;}{\\s1\\qc\\b\\fs40 Heading;}{\\*\\cs2\\additive\\i Emphasis;}}"
                           "\\pard\\s1 a\\par\\pard\\s0 b{\\cs2 c}{\\b\\cs2 d}"));
    ASSERT_EQ(imported.result, kRtfImported);
    EXPECT_EQ(imported.Text().find(u"Normal"), std::u16string::npos) << "style names are no text";
    EXPECT_EQ(imported.ParagraphAt(0).Alignment, 1);
    const CTextAttrRecord heading = imported.RecordOf(u'a');
    EXPECT_EQ(heading.GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    EXPECT_EQ(heading.CharSize, (40 * 2540 + 36) / 144);
    // Changing to style 0 must also take back the bold that style 1 brought in, not only the
    // alignment.
    EXPECT_EQ(imported.RecordOf(u'b').GetSwitch(CTextAttrRecord::kBoldShift), 3u);
    EXPECT_EQ(imported.RecordOf(u'c').GetSwitch(CTextAttrRecord::kItalicShift), 1u);
    const CTextAttrRecord merged = imported.RecordOf(u'd');
    EXPECT_EQ(merged.GetSwitch(CTextAttrRecord::kItalicShift), 1u);
    EXPECT_EQ(merged.GetSwitch(CTextAttrRecord::kBoldShift), 1u) << "an additive style keeps the bold";
}

TEST(RtfReader, BlankRubyOfAnEvenlySpacedEqBecomesEvenSpacing) {
    Imported imported(Body("{\\fs20{\\field{\\*\\fldinst EQ \\\\o\\\\ad(\\\\s\\\\up 0(      ),ab)}{\\fldrslt ab}}}"));
    ASSERT_EQ(imported.result, kRtfImported);
    CFieldItem field(&imported.store);
    ASSERT_EQ(field.FindNextOfKind(0, -1, 7, 1), 1);
    // 6 * 20 / 2 = 60 points are 2117 hundredths of a millimetre, and half of that is 1058, since
    // a blank is half as wide as the type size.
    EXPECT_EQ(field.Word(), (6 * 20 / 2 * 2540 + 36) / 72 / 2) << "six blanks at 10 points";
}

// A stream whose reads fail.
class FailingStream final : public plat::IStream {
public:
    plat::HRESULT QueryInterface(const plat::IID&, void**) override { return plat::E_NOINTERFACE; }
    // The count is a constant because the stream lives on the test's stack: a Release must not
    // delete it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    // Seek succeeds and only the data calls fail, so the import gets as far as reading before it
    // meets the error.
    plat::HRESULT Read(void*, uint32_t, uint32_t*) override { return plat::STG_E_READFAULT; }
    plat::HRESULT Write(const void*, uint32_t, uint32_t*) override { return plat::STG_E_READFAULT; }
    plat::HRESULT Seek(int64_t, uint32_t, uint64_t*) override { return plat::S_OK; }
    plat::HRESULT SetSize(uint64_t) override { return plat::S_OK; }
    plat::HRESULT Commit(uint32_t) override { return plat::S_OK; }
    plat::HRESULT Stat(plat::StatStg*, uint32_t) override { return plat::STG_E_READFAULT; }
    plat::HRESULT Clone(plat::IStream**) override { return plat::STG_E_READFAULT; }
};

TEST(RtfReader, AFailedReadIsReported) {
    FailingStream stream;
    CTextStore store(nullptr, 0, false);
    CFontTable fonts(nullptr);
    // The stream's own error code is not passed on; the caller sees the same result as for
    // malformed data.
    EXPECT_EQ(ImportRtf(&stream, store, fonts), kRtfImportBadData);
}

}  // namespace
}  // namespace vlk
