/*
 * Checks how a catalogue tidies the faces it is given and how faces and styles are then found.
 * Construction renames and reorders the styles, drops repeated ones and removes faces without a
 * name. Lookups by name, file stem, role or well-known name return a pointer to a face or null.
 * Style matching then works on one face and says which parts of the emphasis have to be simulated.
 */
#include "platform/text/font_catalog.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// The face has a repeated Regular, a bold that is not marked plain, and an italic without a bold
// partner, so each cleaning and matching rule has something to act on. The fifth role entry makes
// it the Roman serif face.
FontCatalog CatalogOfOneRichFace() {
    FontFace face;
    face.names = {u"Rich Sans", u"リッチ"};
    face.fileStems = {u"RichSans-Regular"};
    face.classBits = font_class::kRoman;
    face.styles = {{u"Light", 300, false, true},    {u"Regular", 400, false, true}, {u"Medium", 500, false, true},
                   {u"Regular", 400, false, true},  {u"SemiBold", 600, false, true}, {u"Bold", 700, false, true},
                   {u"Condensed Bold", 700, false, false}, {u"Italic", 400, true, true}};
    return FontCatalog({face}, {u"", u"", u"", u"", u"Rich Sans", u""});
}

std::vector<std::u16string> StyleNamesOf(const FontFace& face) {
    std::vector<std::u16string> names;
    for (const FontFaceStyle& style : face.styles) names.push_back(style.name);
    return names;
}

TEST(FontCatalogTest, PlainStylesTakeTheEmphasisNamesAndComeFirst) {
    const FontCatalog catalog = CatalogOfOneRichFace();
    ASSERT_EQ(catalog.Faces().size(), 1u);
    // Eight styles become seven: Regular, Bold and Italic take the names 標準, 太字 and 斜体 and move to
    // the front, and the second Regular goes. The rest keep their names and order, Condensed Bold
    // too, although its weight is also 700.
    const std::vector<std::u16string> expected = {u"標準", u"太字", u"斜体", u"Light", u"Medium", u"SemiBold", u"Condensed Bold"};
    EXPECT_EQ(StyleNamesOf(catalog.Faces()[0]), expected);
}

TEST(FontCatalogTest, FindsFacesByNameAliasFileAndRole) {
    const FontCatalog catalog = CatalogOfOneRichFace();
    // The lookups return pointers into the catalogue's own list, so the tests compare addresses;
    // such pointers need the catalogue to stay alive.
    const FontFace* face = &catalog.Faces()[0];
    EXPECT_EQ(catalog.FindFace(u"rich sans"), face);
    EXPECT_EQ(catalog.FindFace(u"リッチ"), face);
    // Part of a name is no match.
    EXPECT_EQ(catalog.FindFace(u"Rich"), nullptr);
    EXPECT_EQ(catalog.FindByFileStem(u"richsans-regular"), face);
    EXPECT_EQ(catalog.FaceForRole(FontRole::kRomanSerif), face);
    EXPECT_EQ(catalog.FaceForRole(FontRole::kJapaneseSerif), nullptr);
    EXPECT_EQ(catalog.FindSubstitute(u"Times New Roman"), face);
    EXPECT_EQ(catalog.FindSubstitute(u"ＭＳ 明朝"), nullptr) << "its role has no face";
    EXPECT_EQ(catalog.FindSubstitute(u"Rich Sans"), nullptr) << "not a well-known name";
}

TEST(FontCatalogTest, MatchesEmphasisAndStyleNames) {
    const FontCatalog catalog = CatalogOfOneRichFace();
    const FontFace& face = catalog.Faces()[0];
    struct Case {
        std::u16string_view styleName;
        std::u16string_view matchedName;
        int32_t weight;
        bool italic;
        bool simulatedBold;
        bool simulatedItalic;
    };
    // An empty style name means regular. There is no bold italic style, so the italic one is taken
    // and made bolder: bold is simulated, italic is not. "Oblique" counts as italic.
    const Case cases[] = {
        {u"", u"標準", 400, false, false, false},
        {u"bold", u"太字", 700, false, false, false},
        {u"Condensed Bold", u"Condensed Bold", 700, false, false, false},
        {u"太字 斜体", u"太字 斜体", 700, true, true, false},  // from the italic style
        {u"Bold Oblique", u"太字 斜体", 700, true, true, false},
        {u"Light", u"Light", 300, false, false, false},
    };
    for (const Case& c : cases) {
        FontEmphasisMatch match;
        ASSERT_TRUE(FontCatalog::MatchStyleName(face, c.styleName, match));
        EXPECT_EQ(match.styleName, c.matchedName);
        EXPECT_EQ(match.weight, c.weight);
        EXPECT_EQ(match.italic, c.italic);
        EXPECT_EQ(match.simulatedBold, c.simulatedBold);
        EXPECT_EQ(match.simulatedItalic, c.simulatedItalic);
    }
    FontEmphasisMatch match;
    EXPECT_FALSE(FontCatalog::MatchStyleName(face, u"Black", match));
}

TEST(FontCatalogTest, FacesWithoutNameOrStylesAreMadeUsable) {
    FontFace unnamed;
    FontFace bare;
    bare.names = {u"Bare"};
    const FontCatalog catalog({unnamed, bare}, {});
    // The unnamed face is dropped, since nothing could find it. The bare one stays and is given a
    // style to draw with, from which both bold and italic must be simulated.
    ASSERT_EQ(catalog.Faces().size(), 1u);
    const FontEmphasisMatch match = FontCatalog::MatchEmphasis(catalog.Faces()[0], true, true);
    EXPECT_EQ(match.styleName, u"太字 斜体");
    EXPECT_TRUE(match.simulatedBold);
    EXPECT_TRUE(match.simulatedItalic);
}

}  // namespace
}  // namespace plat
