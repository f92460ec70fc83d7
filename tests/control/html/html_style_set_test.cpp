/*
 * Checks the styles that stand for HTML elements in a document: the tables between element names
 * and codes, the whole set made at once, and single styles made when first wanted. Both ways of
 * making reuse a style that is already there, with the user's changes in it. Each test starts with
 * an empty sheet and font table, and the counts of styles show that nothing was added twice or
 * without need.
 */
#include "control/html/html_style_set.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/control/html/html_style_fixture.h"

namespace vlk::html_style_test {
namespace {

TEST(HtmlStyleNames, ElementCodesAndNamesMatchBothWays) {
    struct Case {
        std::u16string_view name;
        int32_t para;
        int32_t character;
    };
    // Names match in either case, but only in plain letters, so the full-width spelling of EM
    // gives 0. Paragraph and character elements are separate tables, and a name from one answers 0
    // in the other. P is found in neither, although code 1 has that name, which is why the round
    // trip below starts at 3.
    const Case cases[] = {
        {u"H1", 3, 0},      {u"h6", 8, 0},    {u"ADDRESS", 9, 0}, {u"Dd", 10, 0},   {u"DT", 11, 0},
        {u"P", 0, 0},       {u"H7", 0, 0},    {u"", 0, 0},        {u"CITE", 0, 1},  {u"code", 0, 2},
        {u"DFN", 0, 3},     {u"EM", 0, 4},    {u"KBD", 0, 5},     {u"SAMP", 0, 6},  {u"STRONG", 0, 7},
        {u"TT", 0, 8},      {u"VAR", 0, 9},   {u"B", 0, 0},       {u"ＥＭ", 0, 0},
    };
    for (const Case& c : cases) {
        const std::string shown(c.name.begin(), c.name.end());
        EXPECT_EQ(ParaElementOf(c.name), c.para) << shown;
        EXPECT_EQ(CharElementOf(c.name), c.character) << shown;
    }
    for (int32_t code = 3; code <= 11; ++code) EXPECT_EQ(ParaElementOf(ParaElementName(code)), code);
    for (int32_t code = 1; code <= 9; ++code) EXPECT_EQ(CharElementOf(CharElementName(code)), code);
    EXPECT_EQ(ParaElementName(1), u"P");
    EXPECT_EQ(ParaElementName(2), u"");
    EXPECT_EQ(ParaElementName(12), u"");
    EXPECT_EQ(CharElementName(0), u"");
    EXPECT_EQ(CharElementName(10), u"");
}

TEST(HtmlStyleNames, SizesAndPlainParagraphKinds) {
    // Sizes outside 1 to 7 are treated as size 3, which is 370 units.
    const std::pair<int32_t, int32_t> sizes[] = {{1, 222}, {2, 296}, {3, 370},  {4, 494}, {5, 617},
                                                 {6, 741}, {7, 1111}, {0, 370}, {8, 370}, {-1, 370}};
    for (const auto& [size, units] : sizes) EXPECT_EQ(SizeOfHtml(size), units) << size;
    for (int32_t code = 0; code <= 21; ++code) {
        // The answer is 0 for the plain codes, 1 and 12 to 19, and 1 for all others, even for
        // codes such as 0 and 20 that have no style.
        const bool plain = code == 1 || (code >= 12 && code <= 19);
        EXPECT_EQ(IsPlainParaKind(code), plain ? 0 : 1) << code;
    }
}

TEST_F(HtmlStyleTest, TheSetIsMadeOnceAndKeepsAUsersChangedStyle) {
    ASSERT_EQ(CreateHtmlStyleSet(styles, fonts), 1);
    // Nine paragraph elements, codes 3 to 11, and nine character elements, codes 1 to 9. P is not
    // among them; EnsureParaStyle makes it when asked.
    EXPECT_EQ(styles.GetTextStyleCount(), 18u);

    const CTextLayoutStyle h1 = StyleNamed(u"H1");
    EXPECT_EQ(h1.Kind, CTextLayoutStyle::kListedStyle);
    EXPECT_EQ(h1.CharSize, 741);
    EXPECT_EQ(FontKey(h1.FontIds[0]), u"ＭＳ ゴシック,太字");
    EXPECT_EQ(h1.FontIds[1], -2);
    EXPECT_EQ(h1.FontIds[3], -2);
    EXPECT_EQ(h1.LineLengthMode, 1);
    EXPECT_EQ(h1.CharSpaceMode, 0);
    EXPECT_EQ(h1.CharSpace, 0);
    EXPECT_EQ(StyleNamed(u"H6").CharSize, 222);
    const CTextLayoutStyle address = StyleNamed(u"ADDRESS");
    EXPECT_EQ(FontKey(address.FontIds[0]), u"ＭＳ 明朝,斜体");
    EXPECT_EQ(address.LineLengthMode, 1);
    EXPECT_EQ(address.CharSize, static_cast<int32_t>(0x7FFFFFFF)) << "unset";
    CTextLayoutStyle unset{};
    ResetTextLayoutStyle(unset);
    const CTextLayoutStyle dd = StyleNamed(u"DD");
    EXPECT_TRUE(EqualTextLayoutStyle(dd, unset, fonts));
    const CTextLayoutStyle strong = StyleNamed(u"STRONG");
    EXPECT_EQ(strong.Kind, CTextLayoutStyle::kUnlistedStyle);
    EXPECT_EQ(FontKey(strong.FontIds[0]), u"ＭＳ 明朝,太字");
    EXPECT_EQ(FontKey(StyleNamed(u"TT").FontIds[0]), u"ＭＳ ゴシック,標準");

    // The user makes H1 smaller; a second import adds nothing and leaves it so.
    uint16_t h1Id = 0;
    CTextLayoutStyle changed = StyleNamed(u"H1", &h1Id);
    changed.CharSize = 400;
    // Without a new name the style stays H1, and under that name the second import finds it.
    ASSERT_NE(styles.ModifyTextStyle(h1Id, &changed, std::nullopt, 1), 0);
    ASSERT_EQ(CreateHtmlStyleSet(styles, fonts), 1);
    EXPECT_EQ(styles.GetTextStyleCount(), 18u);
    uint16_t againId = 0;
    EXPECT_EQ(StyleNamed(u"H1", &againId).CharSize, 400);
    EXPECT_EQ(againId, h1Id);
    uint16_t ensured = 0;
    ASSERT_TRUE(EnsureParaStyle(styles, fonts, 3, ensured));
    EXPECT_EQ(ensured, h1Id);
}

TEST_F(HtmlStyleTest, StylesMadeOnDemandCarryTheirParagraphSettings) {
    uint16_t p = kNoHtmlStyle;
    // Code 1 makes P here, with a space of 71 above and below; asking again gives the same id.
    ASSERT_TRUE(EnsureParaStyle(styles, fonts, 1, p));
    const CTextLayoutStyle record = StyleNamed(u"P");
    EXPECT_EQ(record.ParaTopSpaceMode, 1);
    EXPECT_EQ(record.ParaBottomSpaceMode, 1);
    EXPECT_EQ(record.ParaTopSpace, 71);
    EXPECT_EQ(record.ParaBottomSpace, 71);
    uint16_t again = kNoHtmlStyle;
    ASSERT_TRUE(EnsureParaStyle(styles, fonts, 1, again));
    EXPECT_EQ(again, p);

    uint16_t h2 = kNoHtmlStyle;
    ASSERT_TRUE(ParaStyleIdOf(styles, fonts, 4, h2));
    const CTextLayoutStyle heading = StyleNamed(u"H2");
    EXPECT_EQ(heading.CharSize, 617);
    EXPECT_EQ(heading.ParaTopSpace, 71);
    EXPECT_EQ(heading.LineLengthMode, 1);
    uint16_t dd = kNoHtmlStyle;
    ASSERT_TRUE(EnsureParaStyle(styles, fonts, 10, dd));
    const CTextLayoutStyle definition = StyleNamed(u"DD");
    EXPECT_EQ(definition.IndentMode, 0);
    EXPECT_EQ(definition.IndentHead, 0);
    EXPECT_EQ(definition.IndentEnd, 0);
    EXPECT_EQ(definition.IndentHeadShiftBase, 4);
    EXPECT_EQ(definition.IndentEndShiftBase, 4);
    uint16_t em = kNoHtmlStyle;
    ASSERT_TRUE(EnsureCharStyle(styles, fonts, 4, em));
    EXPECT_EQ(FontKey(StyleNamed(u"EM").FontIds[0]), u"ＭＳ 明朝,斜体");
    // P, H2, DD and EM: each request added just its own style.
    EXPECT_EQ(styles.GetTextStyleCount(), 4u);

    // Plain paragraphs, list items and codes without a style take none and add nothing.
    for (const int32_t code : {1, 12, 19}) {
        // ParaStyleIdOf answers no style for code 1 although P now exists in the sheet, whereas
        // EnsureParaStyle would return it. The id starts at 0, so the expected value must have
        // been written by the call.
        uint16_t id = 0;
        ASSERT_TRUE(ParaStyleIdOf(styles, fonts, code, id));
        EXPECT_EQ(id, kNoHtmlStyle) << code;
    }
    for (const int32_t code : {0, 2, 20}) {
        uint16_t id = 0;
        ASSERT_TRUE(EnsureParaStyle(styles, fonts, code, id));
        EXPECT_EQ(id, kNoHtmlStyle) << code;
    }
    uint16_t none = 0;
    ASSERT_TRUE(EnsureCharStyle(styles, fonts, 10, none));
    EXPECT_EQ(none, kNoHtmlStyle);
    EXPECT_EQ(styles.GetTextStyleCount(), 4u);
}

TEST_F(HtmlStyleTest, AStyleThatCannotBeAddedFails) {
    RefusingStyleSheet refusing;
    EXPECT_EQ(CreateHtmlStyleSet(refusing, fonts), 0);
    // A failed call must not leave the old id behind: it is set to kNoHtmlStyle, so a caller
    // cannot use 0 as a style by mistake.
    uint16_t id = 0;
    EXPECT_FALSE(EnsureParaStyle(refusing, fonts, 3, id));
    EXPECT_EQ(id, kNoHtmlStyle);
    EXPECT_FALSE(EnsureCharStyle(refusing, fonts, 7, id));
    EXPECT_FALSE(ParaStyleIdOf(refusing, fonts, 9, id));
    EXPECT_EQ(refusing.GetTextStyleCount(), 0u);
}

TEST_F(HtmlStyleTest, FacesTheFontServiceDoesNotKnowAddNoFont) {
    // An unknown face is refused before anything is added, so the table stays empty.
    EXPECT_EQ(HtmlFontId(fonts, u"No Such Face", u"標準"), CFontTable::kNoFont);
    EXPECT_EQ(fonts.GetCount(), 0u);
    // An empty style name stands for the regular style, so the explicit name below finds the same
    // entry and returns its id.
    const int16_t mincho = HtmlFontId(fonts, u"ＭＳ 明朝", u"");
    EXPECT_EQ(FontKey(mincho), u"ＭＳ 明朝,標準");
    EXPECT_EQ(HtmlFontId(fonts, u"ＭＳ 明朝", u"標準"), mincho);
}

}  // namespace
}  // namespace vlk::html_style_test
