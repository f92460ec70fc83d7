/*
 * Checks how a font service turns a requested description or a "face,style" key into a complete
 * description with face, style name, weight, class, character set and pitch. The lookups report
 * success as a bool and leave the output untouched on failure, which several tests prove by
 * comparing with an earlier copy. The fixture uses the built-in faces of the fixed service, while
 * the catalogue tests build their own small or empty catalogues. The last test covers the scoped
 * choice of the current service.
 */
#include "platform/text/font_catalog_service.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/font_fixed_service.h"

namespace plat {
namespace {

constexpr uint8_t kFixedModern = kFixedPitch | kModernFamily;
// Used as a mask to look at the simulation bits apart from other flags.
constexpr uint32_t kSimulatedBoth = font_flag::kSimulatedBold | font_flag::kSimulatedItalic;

// With the default weight of 0 the request states no weight, and the tests expect the regular 400
// back.
FontDescription RequestedFont(std::u16string_view face, int32_t weight = 0, uint8_t italic = 0, std::u16string_view style = {}) {
    FontDescription description;
    description.SetFaceName(face);
    description.SetStyleName(style);
    description.weight = weight;
    description.italic = italic;
    return description;
}

std::vector<std::u16string> FaceNamesOf(const std::vector<FontDescription>& fonts) {
    std::vector<std::u16string> names;
    for (const FontDescription& font : fonts) names.emplace_back(font.FaceName());
    return names;
}

class FixedFontServiceTest : public ::testing::Test {
protected:
    FixedFontService service_;
};

TEST_F(FixedFontServiceTest, NormalizeResolvesFaceAndStyle) {
    struct Case {
        FontDescription requested;
        std::u16string_view face;
        std::u16string_view style;
        int32_t weight;
        uint32_t classBits;
        uint8_t charSet;
        uint8_t pitchAndFamily;
        uint32_t simulation;
    };
    // The style name and the weight add up: "Bold" raises a request of 400 to 700, and 斜体 with
    // weight 700 gives bold italic. An unknown style name does not fail but leaves the choice to
    // the weight, and a requested 900 is kept although the style found is 太字. IPAGothic gets bold
    // and italic by simulation, while the DejaVu faces have real styles and set no such bits.
    const Case cases[] = {
        {RequestedFont(u"IPAMincho"), u"IPAMincho", u"標準", 400, font_class::kJapanese, kShiftJisCharSet, kFixedModern, 0},
        {RequestedFont(u"ipa明朝"), u"IPAMincho", u"標準", 400, font_class::kJapanese, kShiftJisCharSet, kFixedModern, 0},
        {RequestedFont(u"IPAPGothic", 400), u"IPAPGothic", u"標準", 400, font_class::kJapanese, kShiftJisCharSet, kVariablePitch, 0},
        // A well-known name of other systems keeps its name and takes the face that stands in for it.
        {RequestedFont(u"ＭＳ 明朝"), u"ＭＳ 明朝", u"標準", 400, font_class::kJapanese, kShiftJisCharSet, kFixedModern, 0},
        {RequestedFont(u"Times New Roman", 700), u"Times New Roman", u"太字", 700, font_class::kRoman, kAnsiCharSet, kVariablePitch, 0},
        {RequestedFont(u"DejaVu Serif", 700), u"DejaVu Serif", u"太字", 700, font_class::kRoman, kAnsiCharSet, kVariablePitch, 0},
        {RequestedFont(u"DejaVu Serif", 400, 0, u"Bold"), u"DejaVu Serif", u"太字", 700, font_class::kRoman, kAnsiCharSet, kVariablePitch, 0},
        {RequestedFont(u"DejaVu Serif", 700, 0, u"斜体"), u"DejaVu Serif", u"太字 斜体", 700, font_class::kRoman, kAnsiCharSet, kVariablePitch, 0},
        {RequestedFont(u"IPAGothic", 700, 1), u"IPAGothic", u"太字 斜体", 700, font_class::kJapanese, kShiftJisCharSet, kFixedModern, kSimulatedBoth},
        {RequestedFont(u"DejaVu Sans", 900, 0, u"No Such Style"), u"DejaVu Sans", u"太字", 900, font_class::kRoman, kAnsiCharSet, kVariablePitch, 0},
    };
    for (const Case& c : cases) {
        FontDescription normalized;
        ASSERT_TRUE(service_.NormalizeFont(c.requested, normalized));
        EXPECT_EQ(normalized.FaceName(), c.face);
        EXPECT_EQ(normalized.StyleName(), c.style);
        EXPECT_EQ(normalized.weight, c.weight);
        EXPECT_EQ(normalized.classBits, c.classBits);
        EXPECT_EQ(normalized.charSet, c.charSet);
        EXPECT_EQ(normalized.pitchAndFamily, c.pitchAndFamily);
        EXPECT_EQ(normalized.flags & kSimulatedBoth, c.simulation);
    }
}

TEST_F(FixedFontServiceTest, NormalizeKeepsTheRequestedFields) {
    FontDescription requested = RequestedFont(u"DejaVu Sans", 400);
    requested.height = -353;
    requested.escapement = 900;
    requested.underline = 1;
    requested.quality = 2;
    requested.extra = 77;
    // The request carries one unrelated bit and the bold bit. At weight 400 nothing is simulated,
    // so 0x00100000 alone must come back.
    requested.flags = 0x00100000 | font_flag::kSimulatedBold;  // a stale simulation bit goes
    FontDescription normalized;
    ASSERT_TRUE(service_.NormalizeFont(requested, normalized));
    EXPECT_EQ(normalized.height, -353);
    EXPECT_EQ(normalized.escapement, 900);
    EXPECT_EQ(normalized.underline, 1);
    EXPECT_EQ(normalized.quality, 2);
    EXPECT_EQ(normalized.extra, 77u);
    EXPECT_EQ(normalized.flags, 0x00100000u);
}

TEST_F(FixedFontServiceTest, UnknownFacesFailAndLeaveTheOutputAlone) {
    FontDescription unterminated;
    // Fills every unit, so the field has no terminator and the name lookup has to stop at the
    // field's end.
    std::fill(std::begin(unterminated.faceName), std::end(unterminated.faceName), u'I');
    FontDescription out = RequestedFont(u"untouched");
    // The copy is compared after five failing calls, so a partial write by one of them shows up at
    // the end.
    const FontDescription before = out;
    EXPECT_FALSE(service_.NormalizeFont(RequestedFont(u"No Such Face"), out));
    EXPECT_FALSE(service_.NormalizeFont(unterminated, out));
    EXPECT_FALSE(service_.QueryFont(u"No Such Face,標準", font_style_class::kAsNamed, out));
    // The face exists, but a style of 300 units cannot fit the name field, and the whole query
    // fails instead of being cut.
    EXPECT_FALSE(service_.QueryFont(u"IPAMincho," + std::u16string(300, u'x'), font_style_class::kAsNamed, out));
    EXPECT_FALSE(service_.QueryFont(u"IPAMincho", 0x80000, out)) << "not a style class";
    EXPECT_EQ(out, before);
}

TEST_F(FixedFontServiceTest, QueryByNameAndStyleClass) {
    struct Case {
        std::u16string_view name;
        uint32_t styleClass;
        std::u16string_view face;
        std::u16string_view style;
        int32_t weight;
        uint8_t italic;
        uint32_t simulation;
    };
    using namespace font_style_class;
    // A style class other than kAsNamed overrides the style in the key: "DejaVu Serif,太字" with
    // kRegular gives 標準 at 400. A key without a style means the regular one. English style names
    // are accepted, but the answer carries the Japanese name.
    const Case cases[] = {
        {u"IPAMincho,標準", kAsNamed, u"IPAMincho", u"標準", 400, 0, 0},
        {u"IPAMincho", kAsNamed, u"IPAMincho", u"標準", 400, 0, 0},
        {u"IPAMincho,標準", kBold, u"IPAMincho", u"太字", 700, 0, font_flag::kSimulatedBold},
        {u"DejaVu Serif,Bold Italic", kAsNamed, u"DejaVu Serif", u"太字 斜体", 700, 1, 0},
        {u"DejaVu Serif,太字", kRegular, u"DejaVu Serif", u"標準", 400, 0, 0},
        {u"DejaVu Serif,標準", kBold | kItalic, u"DejaVu Serif", u"太字 斜体", 700, 1, 0},
        {u"DejaVu Sans,標準", kItalic, u"DejaVu Sans", u"斜体", 400, 1, 0},
        {u"ＭＳ ゴシック,標準", kAsNamed, u"ＭＳ ゴシック", u"標準", 400, 0, 0},
    };
    for (const Case& c : cases) {
        FontDescription out;
        ASSERT_TRUE(service_.QueryFont(c.name, c.styleClass, out));
        EXPECT_EQ(out.FaceName(), c.face);
        EXPECT_EQ(out.StyleName(), c.style);
        EXPECT_EQ(out.weight, c.weight);
        EXPECT_EQ(out.italic, c.italic);
        // Compares the whole flag word, so no bit besides the expected simulation may be set.
        EXPECT_EQ(out.flags, c.simulation);
        // A key says nothing about size, so the height stays 0 for the caller to fill in.
        EXPECT_EQ(out.height, 0);
    }
}

TEST_F(FixedFontServiceTest, InstalledFontsFollowTheFilter) {
    using namespace font_filter;
    // Vector comparison also fixes the order, so these lists must stay in the order the service
    // returns.
    const std::vector<std::u16string> japanese = {u"IPAGothic", u"IPAMincho", u"IPAPGothic", u"IPAPMincho"};
    EXPECT_EQ(FaceNamesOf(service_.InstalledFonts(kJapaneseFaces | kRegularOnly)), japanese);
    const std::vector<std::u16string> roman = {u"DejaVu Sans", u"DejaVu Serif"};
    EXPECT_EQ(FaceNamesOf(service_.InstalledFonts(kRomanFaces | kRegularOnly)), roman);

    const std::vector<FontDescription> romanStyles = service_.InstalledFonts(kRomanFaces);
    // Without kRegularOnly a face is listed once per style: two faces with four styles make 8
    // entries, and index 3 is the last style of the first face.
    ASSERT_EQ(romanStyles.size(), 8u);
    EXPECT_EQ(romanStyles[3].FaceName(), u"DejaVu Sans");
    EXPECT_EQ(romanStyles[3].StyleName(), u"太字 斜体");
    EXPECT_TRUE(std::all_of(romanStyles.begin(), romanStyles.end(),
                            [](const FontDescription& font) { return font.classBits == font_class::kRoman; }));

    // The four Japanese and two Roman faces above make 6, so two further faces belong to neither
    // script filter.
    EXPECT_EQ(service_.InstalledFonts(kRegularOnly).size(), 8u) << "without a script bit every face";
}

TEST_F(FixedFontServiceTest, Defaults) {
    const FontDescription a = service_.DefaultDescription(DefaultFont::kA);
    const FontDescription b = service_.DefaultDescription(DefaultFont::kB);
    EXPECT_EQ(a.FaceName(), u"IPAGothic");
    EXPECT_EQ(b.FaceName(), u"IPAMincho");
    for (const FontDescription& font : {a, b}) {
        EXPECT_EQ(font.StyleName(), u"標準");
        EXPECT_EQ(font.weight, 400);
        EXPECT_EQ(font.classBits, font_class::kJapanese);
    }
    // The Japanese default name agrees with default B, the Mincho face, and not with default A.
    EXPECT_EQ(service_.DefaultFaceName(FontScript::kJapanese), u"IPAMincho");
    EXPECT_EQ(service_.DefaultFaceName(FontScript::kRoman), u"DejaVu Serif");
}

TEST_F(FixedFontServiceTest, ExternalCharFonts) {
    FontDescription out;
    // The first argument accepts 0 and 1 here and rejects 2. Names match without regard to case,
    // and the answer takes the catalogue's spelling, so "qfhgaij" comes back as QFHGAIJ.
    ASSERT_TRUE(service_.ExternalCharFont(0, u"QFGAIJ", out));
    EXPECT_EQ(out.FaceName(), u"QFGAIJ");
    EXPECT_EQ(out.classBits, 0u);
    ASSERT_TRUE(service_.ExternalCharFont(1, u"qfhgaij", out));
    EXPECT_EQ(out.FaceName(), u"QFHGAIJ");
    ASSERT_TRUE(service_.ExternalCharFont(1, u"ipam", out)) << "by the name of its file";
    EXPECT_EQ(out.FaceName(), u"IPAMincho");
    // Taken after the successful calls, so the two failures below must leave IPAMincho in place.
    const FontDescription before = out;
    EXPECT_FALSE(service_.ExternalCharFont(2, u"QFGAIJ", out));
    EXPECT_FALSE(service_.ExternalCharFont(0, u"NOGAIJ", out));
    EXPECT_EQ(out, before);
}

// With no faces, defaults still carry usable Japanese attributes but an empty face name, so a
// caller cannot take a default as proof that a face exists. Well-known names fail as well, because
// nothing can stand in for them.
TEST(CatalogFontServiceTest, EmptyCatalogueStillGivesDefaults) {
    const CatalogFontService service{FontCatalog{}};
    const FontDescription b = service.DefaultDescription(DefaultFont::kB);
    EXPECT_EQ(b.FaceName(), u"");
    EXPECT_EQ(b.classBits, font_class::kJapanese);
    EXPECT_EQ(b.charSet, kShiftJisCharSet);
    EXPECT_EQ(b.weight, 400);
    EXPECT_EQ(service.DefaultFaceName(FontScript::kRoman), u"");
    FontDescription out;
    EXPECT_FALSE(service.NormalizeFont(RequestedFont(u"ＭＳ 明朝"), out));
    EXPECT_TRUE(service.InstalledFonts(0).empty());
}

TEST(CatalogFontServiceTest, FontFileOfTheStyleThatDraws) {
    FontFace face;
    face.names = {u"Sample Sans", u"Alias"};
    face.classBits = font_class::kRoman;
    face.styles = {{u"Regular", 400, false, true, "/fonts/sample.ttf", 0},
                   {u"Bold", 700, false, true, "/fonts/sample.ttc", 2}};
    // The second argument names a face per role. Just the last role is filled, and it is the one
    // through which "Arial" below reaches Sample Sans.
    const CatalogFontService service(FontCatalog({face}, {u"", u"", u"", u"", u"", u"Sample Sans"}));
    struct Case {
        FontDescription requested;
        bool found;
        std::string_view path;
        int32_t index;
    };
    // The file has to be that of the style actually drawn. Bold sits at index 2 of a collection,
    // and italic, which this face lacks, is simulated on the upright style and so keeps that
    // style's file.
    const Case cases[] = {
        {RequestedFont(u"Sample Sans"), true, "/fonts/sample.ttf", 0},
        {RequestedFont(u"alias", 700), true, "/fonts/sample.ttc", 2},
        {RequestedFont(u"Sample Sans", 400, 0, u"Bold"), true, "/fonts/sample.ttc", 2},
        {RequestedFont(u"Sample Sans", 400, 1), true, "/fonts/sample.ttf", 0},  // italic simulated on regular
        {RequestedFont(u"Arial", 700, 1), true, "/fonts/sample.ttc", 2},        // the well-known name's face
        {RequestedFont(u"Missing"), false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        // Values no lookup would produce, so a failed search that still wrote to the output is
        // noticed.
        FontFileLocation file{"untouched", -1};
        EXPECT_EQ(service.FindFontFile(c.requested, file), c.found);
        EXPECT_EQ(file.path, c.found ? c.path : "untouched");
        EXPECT_EQ(file.index, c.found ? c.index : -1);
    }
    FontFileLocation file;
    EXPECT_FALSE(FixedFontService().FindFontFile(RequestedFont(u"IPAGothic"), file)) << "built-in faces have no files";
}

TEST(CurrentFontServiceTest, ScopedServiceIsCurrentAndRestored) {
    FixedFontService outer;
    FixedFontService inner;
    const ScopedFontService installOuter(outer);
    EXPECT_EQ(&CurrentFontService(), &outer);
    {
        // The inner scope ends before the outer one, and leaving it must bring back the service
        // that was current before, not clear it.
        const ScopedFontService installInner(inner);
        EXPECT_EQ(&CurrentFontService(), &inner);
    }
    EXPECT_EQ(&CurrentFontService(), &outer);
}

}  // namespace
}  // namespace plat
