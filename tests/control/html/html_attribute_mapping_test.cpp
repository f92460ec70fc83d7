/*
 * Checks how paragraph and character records read from an HTML page turn into attributes of a text
 * store. Paragraph records go through ApplyParaAttrs, which writes an attribute block into the
 * text itself and reports how many units that inserted. Character records go through
 * ApplyCharAttrs, which changes the attribute record of each position in a run and makes styles
 * and fonts in the target as needed. Both return false for positions outside the text.
 */
#include "control/html/html_attribute_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/convert/store_text.h"
#include "control/html/html_style_set.h"
#include "control/rtf/conv_attr_resolver.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/attr_value_packers.h"
#include "control/textstore/text_store.h"
#include "tests/control/html/html_style_fixture.h"

namespace vlk::html_style_test {
namespace {

namespace html = plat::html;

// The values of a key of the block at 0; empty when there is no block or no such key.
std::vector<char16_t> BlockValues(CTextStore& text, uint16_t key) {
    CAttrBlock block(&text);
    // An absent block, an absent key and a key without values all give an empty result, so an
    // expected {} in the cases below cannot tell these apart.
    if (block.Attach(0) != 1) return {};
    char16_t values[16] = {};
    int32_t count = 0;
    if (block.GetValue(key, values, 16, count) != 1) return {};
    return {values, values + count};
}

// The record's second member is left at 0. The defaults stand for no indents and normal spacing,
// so a call names just what its case is about.
html::HtmlParaRecord Para(int32_t element, int32_t alignment, int32_t left = 0, int32_t right = 0, int32_t wide = 0) {
    return {element, 0, alignment, left, right, wide};
}

TEST(HtmlParaAttrs, BlocksCarryStyleAlignmentIndentsAndSpacing) {
    struct Case {
        const char* what;
        html::HtmlParaRecord record;
        uint16_t style;
        int32_t inserted;  // 0: no block
        std::vector<std::pair<uint16_t, std::vector<char16_t>>> keys;
    };
    // The spacing entry holds a packed value spread over two units, so the expected units come
    // from the packer and are not written out by hand.
    std::vector<char16_t> wide(2);
    static_cast<void>(PackFlagged31(wide.data(), true, 141));
    // The inserted counts add up as 10 units for the block plus 2 and the number of values for
    // each entry. One single value gives 13; the indent entry with five values adds 7 for 20; the
    // two spacing units add 4 for 17; a style id adds 3 for 16. An indent step is 925, so 2
    // becomes 1850. A negative indent still brings a block with alignment 0, but no indent entry.
    const Case cases[] = {
        {"plain, unaligned, no indents", Para(1, 10), kNoHtmlStyle, 0, {}},
        {"list item without attributes", Para(13, 10), kNoHtmlStyle, 0, {}},
        {"plain with an unknown alignment", Para(1, 7, 2, 0), kNoHtmlStyle, 0, {}},
        {"centred plain", Para(1, 5), kNoHtmlStyle, 13, {{36, {1}}}},
        {"right", Para(12, 11), kNoHtmlStyle, 13, {{36, {2}}}},
        {"indented", Para(1, 10, 2, 1), kNoHtmlStyle, 20, {{36, {0}}, {38, {1, 1850, 925, 1850, 925}}}},
        {"negative indents only", Para(1, 10, -1, 0), kNoHtmlStyle, 13, {{36, {0}}, {38, {}}}},
        {"widely spaced", Para(1, 10, 0, 0, 1), kNoHtmlStyle, 17, {{34, wide}, {36, {0}}}},
        {"heading with its style", Para(3, 10), 7, 16, {{0, {7}}, {36, {0}}}},
        {"heading, unknown alignment", Para(4, 0), 9, 13, {{0, {9}}, {36, {}}}},
    };
    for (const Case& c : cases) {
        // A new store for each case, since a block left by an earlier case would be reused and the
        // inserted count would differ.
        CTextStore text(nullptr, 5, false);
        ASSERT_TRUE(ReplaceStoreText(text, u"abc\n"));
        int32_t inserted = -1;
        ASSERT_TRUE(ApplyParaAttrs(text, c.record, 0, c.style, inserted)) << c.what;
        EXPECT_EQ(inserted, c.inserted) << c.what;
        // The text "abc\n" counts 5: four characters and the end mark.
        EXPECT_EQ(text.GetCount(), 5 + c.inserted) << c.what;
        CAttrBlock block(&text);
        EXPECT_EQ(block.Attach(0), c.inserted != 0 ? 1 : 0) << c.what;
        for (const auto& [key, values] : c.keys) EXPECT_EQ(BlockValues(text, key), values) << c.what << " key " << key;
    }
}

TEST(HtmlParaAttrs, TheBlockThereIsReusedAndHugeIndentsAreClamped) {
    CTextStore text(nullptr, 5, false);
    ASSERT_TRUE(ReplaceStoreText(text, u"abc\n"));
    int32_t inserted = 0;
    ASSERT_TRUE(ApplyParaAttrs(text, Para(1, 5), 0, kNoHtmlStyle, inserted));
    ASSERT_EQ(inserted, 13);
    // The alignment entry is overwritten in place, from 1 to 2. For the indents, 40 * 925 = 37000
    // exceeds 32767 and is clamped, and 0x7FFFFFFF would overflow a 32-bit product.
    ASSERT_TRUE(ApplyParaAttrs(text, Para(1, 11, 40, 0x7FFFFFFF), 0, kNoHtmlStyle, inserted));
    EXPECT_EQ(inserted, 7) << "only the indent entry is new";
    EXPECT_EQ(BlockValues(text, 36), std::vector<char16_t>{2});
    EXPECT_EQ(BlockValues(text, 38), (std::vector<char16_t>{1, 32767, 32767, 32767, 32767}));

    // A position must lie from 0 to GetCount() - 1. Refused calls leave the count at 0 and not at
    // the 7 of the call before.
    EXPECT_FALSE(ApplyParaAttrs(text, Para(1, 5), -1, kNoHtmlStyle, inserted));
    EXPECT_FALSE(ApplyParaAttrs(text, Para(1, 5), text.GetCount(), kNoHtmlStyle, inserted));
    EXPECT_EQ(inserted, 0);
}

// Gives each test the text "abcdef\n": letters at positions 0 to 5, the line feed at 6 and the end
// mark at 7. Runs are applied as in a plain paragraph, element 1, unless a test names another
// element.
class HtmlCharAttrs : public HtmlStyleTest {
protected:
    HtmlCharAttrs() { EXPECT_TRUE(ReplaceStoreText(text, u"abcdef\n")); }

    bool Apply(const html::HtmlCharRecord& run, int32_t position, int32_t length, int32_t paraElement = 1) {
        return ApplyCharAttrs(target, run, paraElement, position, length);
    }
    CTextAttrRecord RecordAt(int32_t position) {
        // Zeroed first, so a failed read returns a defined record along with the reported failure.
        CTextAttrRecord record{};
        EXPECT_TRUE(text.GetCharAttr(position, record));
        return record;
    }

    CTextStore text{nullptr, 5, false};
    // Has to be declared after the text, because members are initialised in the order of
    // declaration.
    HtmlAttributeTarget target{text, styles, fonts};
};

TEST_F(HtmlCharAttrs, EmphasisAndStrongGiveTheStrongStyleWithItalic) {
    html::HtmlCharRecord run;
    run.style.em = 1;
    run.style.strong = 1;
    ASSERT_TRUE(Apply(run, 1, 3));
    uint16_t strong = 0;
    StyleNamed(u"STRONG", &strong);
    // When both elements are present the style comes from strong, and em adds its italic switch
    // without making a style of its own.
    EXPECT_EQ(styles.GetTextStyleCount(), 1u) << "only the element's style is made";
    for (int32_t position = 1; position <= 3; ++position) {
        const CTextAttrRecord record = RecordAt(position);
        EXPECT_EQ(record.StyleFormatId, strong);
        EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kItalicShift), 1u);
        EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kBoldShift), 0u) << "bold comes from the style";
    }
    // Positions 0 and 4 border the run 1 to 3 and must stay untouched at both ends.
    EXPECT_EQ(RecordAt(0), CTextAttrRecord::Blank());
    EXPECT_EQ(RecordAt(4), CTextAttrRecord::Blank());
}

TEST_F(HtmlCharAttrs, LaterElementsAddBoldAndItalic) {
    // Members are chosen by pointer to member. The first element supplies the style; the second
    // adds at most a bold or italic switch. With kbd and code together, neither switch is set.
    struct Case {
        int32_t html::HtmlCharStyle::*first;
        int32_t html::HtmlCharStyle::*second;
        std::u16string_view style;
        uint32_t bold;
        uint32_t italic;
    };
    using S = html::HtmlCharStyle;
    const Case cases[] = {
        {&S::var, &S::strong, u"VAR", 1, 0}, {&S::tt, &S::cite, u"TT", 0, 1},   {&S::samp, &S::dfn, u"SAMP", 0, 1},
        {&S::kbd, &S::code, u"KBD", 0, 0},   {&S::code, &S::cite, u"CODE", 0, 1},
    };
    for (const Case& c : cases) {
        html::HtmlCharRecord run;
        run.style.*c.first = 1;
        run.style.*c.second = 1;
        ASSERT_TRUE(Apply(run, 0, 1));
        uint16_t id = 0;
        StyleNamed(c.style, &id);
        const CTextAttrRecord record = RecordAt(0);
        const std::string shown(c.style.begin(), c.style.end());
        EXPECT_EQ(record.StyleFormatId, id) << shown;
        EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kBoldShift), c.bold) << shown;
        EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kItalicShift), c.italic) << shown;
        // Attributes build up on a record, so it is blanked here; otherwise bold from the first
        // case would still show in the next.
        ASSERT_TRUE(text.SetCharAttrs(0, 1, &CTextAttrRecord::Blank()) == 1);
    }
}

TEST_F(HtmlCharAttrs, DecorationsSizeAndColourGoOnTheRecords) {
    html::HtmlCharRecord run;
    run.style.underline = 1;
    run.style.strike = 1;
    run.style.subscript = 1;
    run.style.bold = 1;
    run.size = 3;
    run.colour = 0x00112233;
    ASSERT_TRUE(Apply(run, 0, 2));
    // Read from the run's last position, to show that the whole run was written. The one colour
    // goes to both the characters and their decoration lines.
    const CTextAttrRecord record = RecordAt(1);
    EXPECT_EQ(record.CharSize, 370);
    EXPECT_EQ(record.CharColor, 0x00112233u);
    EXPECT_EQ(record.DecoColor, 0x00112233u);
    EXPECT_EQ(record.LineKinds, 0x0101);
    EXPECT_NE(record.Flags & CTextAttrRecord::kUnderLinePresent, 0u);
    EXPECT_NE(record.Flags & CTextAttrRecord::kStrikeThroughPresent, 0u);
    EXPECT_EQ(record.CharHRatio, 50);
    EXPECT_EQ(record.CharVRatio, 50);
    EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kBasePositionShift), 3u) << "lowered";
    EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    EXPECT_EQ(record.StyleFormatId, 0xFFFF);
    EXPECT_EQ(styles.GetTextStyleCount(), 0u);

    html::HtmlCharRecord raised;
    raised.style.superscript = 1;
    raised.style.subscript = 1;
    raised.size = 9;  // outside 1-7: the size is left alone
    raised.colour = static_cast<int32_t>(0xFF445566);
    // Applied over position 0 of the run above: the size stays 370 from before, while the base
    // position changes from 3 to 2. The top byte of 0xFF445566 is dropped.
    ASSERT_TRUE(Apply(raised, 0, 1));
    EXPECT_EQ(RecordAt(0).CharColor, 0x00445566u) << "only red, green and blue";
    EXPECT_EQ(RecordAt(0).GetSwitch(CTextAttrRecord::kBasePositionShift), 2u) << "superscript first";
    EXPECT_EQ(RecordAt(0).CharSize, 370);
}

// What a page's SUP and SUB become is what a save as HTML reads back as superscript and
// subscript.
TEST_F(HtmlCharAttrs, SuperscriptAndSubscriptReadBackAsTheSavesForms) {
    html::HtmlCharRecord sup;
    sup.style.superscript = 1;
    html::HtmlCharRecord sub;
    sub.style.subscript = 1;
    ASSERT_TRUE(Apply(sup, 0, 1));
    ASSERT_TRUE(Apply(sub, 1, 1));
    // The check uses the export's own resolver and not fixed ratios, so import and export have to
    // agree on one form.
    const CConvAttrResolver resolver(text, &styles);
    EXPECT_TRUE(resolver.IsSuperscriptForm(RecordAt(0)));
    EXPECT_FALSE(resolver.IsSubscriptForm(RecordAt(0)));
    EXPECT_TRUE(resolver.IsSubscriptForm(RecordAt(1)));
    EXPECT_FALSE(resolver.IsSuperscriptForm(RecordAt(1)));
}

TEST_F(HtmlCharAttrs, TheFirstFaceTheFontServiceKnowsIsTaken) {
    // The list is split at commas and the spaces around a name are dropped. The first name is
    // unknown and the second is taken; the third is not reached, as the single font counted below
    // shows.
    std::u16string faces = u"No Such Face, ＭＳ 明朝 ,IPAGothic";
    html::HtmlCharRecord run;
    // The record holds a bare pointer, so the string has to outlive the run.
    run.faces = faces.data();
    ASSERT_TRUE(Apply(run, 0, 6));
    EXPECT_EQ(FontKey(static_cast<int16_t>(RecordAt(5).Font)), u"ＭＳ 明朝,標準");
    EXPECT_EQ(fonts.GetCount(), 1u);
    EXPECT_EQ(RecordAt(5).GetSwitch(CTextAttrRecord::kBoldShift), 0u);

    // An explicit face in a heading stays bold, in an address italic.
    ASSERT_TRUE(Apply(run, 0, 1, 3));
    EXPECT_EQ(RecordAt(0).GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    ASSERT_TRUE(Apply(run, 1, 1, 9));
    EXPECT_EQ(RecordAt(1).GetSwitch(CTextAttrRecord::kItalicShift), 1u);

    // No face known: the font is left as it was.
    std::u16string unknown = u"No Such Face,,";
    html::HtmlCharRecord other;
    other.faces = unknown.data();
    ASSERT_TRUE(Apply(other, 2, 1, 3));
    // Position 2 got its font from the first call over 0 to 5, so it must still equal position 5.
    // Element 3 alone does not set bold here; an explicit face has to be found as well.
    EXPECT_EQ(RecordAt(2).Font, RecordAt(5).Font);
    EXPECT_EQ(RecordAt(2).GetSwitch(CTextAttrRecord::kBoldShift), 0u) << "no explicit face";
}

TEST_F(HtmlCharAttrs, NothingIsDoneWithoutAttributesAndRangesStayInTheText) {
    const html::HtmlCharRecord none;
    ASSERT_TRUE(Apply(none, 0, 6));
    // Position 100 is far outside the text, yet the call succeeds: a record without attributes is
    // accepted before the range matters.
    ASSERT_TRUE(Apply(none, 100, 6)) << "nothing to do";
    for (int32_t position = 0; position < text.GetCount(); ++position) EXPECT_EQ(RecordAt(position), CTextAttrRecord::Blank());

    html::HtmlCharRecord bold;
    bold.style.bold = 1;
    // A run may end at 7 at the latest, where the end mark stands. An empty run there is accepted,
    // while 3 + 5 = 8 is refused, and so is 1 + 0x7FFFFFFF, a sum that overflows 32 bits.
    EXPECT_TRUE(Apply(bold, 7, 0)) << "an empty run";
    EXPECT_FALSE(Apply(bold, 7, 1)) << "the end mark";
    EXPECT_FALSE(Apply(bold, 3, 5));
    EXPECT_FALSE(Apply(bold, -1, 2));
    EXPECT_FALSE(Apply(bold, 0, -1));
    EXPECT_FALSE(Apply(bold, 1, 0x7FFFFFFF));
    EXPECT_EQ(RecordAt(3), CTextAttrRecord::Blank());

    RefusingStyleSheet refusing;
    const HtmlAttributeTarget refused{text, refusing, fonts};
    html::HtmlCharRecord em;
    em.style.em = 1;
    // When the style cannot be made, the call fails before the text's record is changed.
    EXPECT_FALSE(ApplyCharAttrs(refused, em, 1, 0, 1));
    EXPECT_EQ(RecordAt(0), CTextAttrRecord::Blank());
}

TEST_F(HtmlCharAttrs, LongRunsAreWrittenWhole) {
    CTextStore longText(nullptr, 6, false);
    ASSERT_TRUE(ReplaceStoreText(longText, std::u16string(1000, u'x') + u"\n"));
    html::HtmlCharRecord italic;
    italic.style.italic = 1;
    ASSERT_TRUE(ApplyCharAttrs({longText, styles, fonts}, italic, 1, 0, 1000));
    CTextAttrRecord record{};
    // Position 999 is the last letter of the run and 1000 the line feed after it, which checks
    // both sides of the boundary.
    ASSERT_TRUE(longText.GetCharAttr(999, record));
    EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kItalicShift), 1u);
    ASSERT_TRUE(longText.GetCharAttr(1000, record));
    EXPECT_EQ(record, CTextAttrRecord::Blank());
}

}  // namespace
}  // namespace vlk::html_style_test
