/*
 * Runs the font service that asks fontconfig for the fonts installed on the machine. Its results
 * depend on that machine, so the fixture first looks for an IPA font and skips the tests when
 * there is none. The checks then hold the service to the same face names, attributes and defaults
 * that the fixed service gives for the IPA faces, while allowing for other installed fonts.
 */
#include "platform/text/font_fontconfig_service.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace plat {
namespace {

class FontconfigFontServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontDescription probe;
        // A skip in SetUp also keeps the test body from running, so the tests may rely on
        // IPAGothic being found.
        if (!MachineFontService().QueryFont(u"IPAGothic", font_style_class::kAsNamed, probe)) {
            GTEST_SKIP() << "fontconfig finds no IPA font (Debian package fonts-ipafont)";
        }
    }

    // A failed lookup is reported here but does not stop the test; the caller then compares an
    // empty description.
    FontDescription Normalized(std::u16string_view face) {
        FontDescription requested;
        requested.SetFaceName(face);
        FontDescription normalized;
        EXPECT_TRUE(MachineFontService().NormalizeFont(requested, normalized));
        return normalized;
    }
};

TEST_F(FontconfigFontServiceTest, IpaFacesAreJapanese) {
    const FontDescription gothic = Normalized(u"IPAGothic");
    EXPECT_EQ(gothic.FaceName(), u"IPAGothic");
    EXPECT_EQ(gothic.StyleName(), u"標準");
    EXPECT_EQ(gothic.classBits, font_class::kJapanese);
    EXPECT_EQ(gothic.charSet, kShiftJisCharSet);
    EXPECT_EQ(gothic.pitchAndFamily, kFixedPitch | kModernFamily);
    EXPECT_EQ(Normalized(u"IPAPMincho").pitchAndFamily, kVariablePitch);
    EXPECT_EQ(Normalized(u"IPAゴシック").FaceName(), u"IPAGothic") << "the localized family name";
    EXPECT_EQ(Normalized(u"ＭＳ 明朝").classBits, font_class::kJapanese);

    FontDescription bold;
    ASSERT_TRUE(MachineFontService().QueryFont(u"IPAGothic,標準", font_style_class::kBold, bold));
    EXPECT_EQ(bold.weight, 700);
    // The IPA face has no bold style of its own, so the weight is 700 and the bold is simulated.
    EXPECT_EQ(bold.flags, font_flag::kSimulatedBold);
}

TEST_F(FontconfigFontServiceTest, FontconfigFallbackIsNoMatch) {
    FontDescription requested;
    // Fontconfig itself offers some nearest font for an unknown name. The service must see that
    // this is not the requested face and report failure.
    requested.SetFaceName(u"No Such Face Anywhere");
    FontDescription normalized;
    EXPECT_FALSE(MachineFontService().NormalizeFont(requested, normalized));
}

TEST_F(FontconfigFontServiceTest, InstalledFontsAndDefaults) {
    const std::vector<FontDescription> japanese =
        MachineFontService().InstalledFonts(font_filter::kJapaneseFaces | font_filter::kRegularOnly);
    // Looks for the four faces one by one, since the machine may have more Japanese fonts. Finding
    // them also shows the list is not empty, which the check on the whole list below would not
    // notice.
    for (const std::u16string_view face : {u"IPAGothic", u"IPAMincho", u"IPAPGothic", u"IPAPMincho"}) {
        EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(),
                                [&](const FontDescription& font) { return font.FaceName() == face; }));
    }
    EXPECT_TRUE(std::all_of(japanese.begin(), japanese.end(),
                            [](const FontDescription& font) { return font.classBits == font_class::kJapanese; }));
    const std::vector<FontDescription> roman = MachineFontService().InstalledFonts(font_filter::kRomanFaces);
    // Tests the Japanese bit alone, so faces with other class bits are allowed.
    EXPECT_TRUE(std::none_of(roman.begin(), roman.end(),
                             [](const FontDescription& font) { return font.classBits & font_class::kJapanese; }));

    EXPECT_EQ(MachineFontService().DefaultDescription(DefaultFont::kA).FaceName(), u"IPAGothic");
    EXPECT_EQ(MachineFontService().DefaultDescription(DefaultFont::kB).FaceName(), u"IPAMincho");
    EXPECT_EQ(MachineFontService().DefaultFaceName(FontScript::kJapanese), u"IPAMincho");
}

}  // namespace
}  // namespace plat
