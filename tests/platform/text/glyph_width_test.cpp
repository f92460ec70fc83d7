/*
 * Checks glyph widths given in 1024ths of the em for proportional fonts. A fixed-pitch font yields
 * no width font, and a code without a usable glyph, such as a lone surrogate or a line feed,
 * yields an empty optional.
 */
#include "platform/text/glyph_width.h"

#include <gtest/gtest.h>

#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "platform/text/measuring_service.h"

namespace plat {
namespace {

TEST(GlyphWidthTest, ProportionalFontsAnswerInThousandTwentyFourths) {
    FixedFontService fonts;
    FixedMeasuringService measuring(fonts);
    // OpenGlyphWidthFont takes no service argument, so the measuring service has to be installed
    // before it is called.
    ScopedMeasuringService scope(measuring);
    FontDescription proportional;
    proportional.SetFaceName(u"IPAPGothic");
    proportional.pitchAndFamily = kVariablePitch;
    FontDescription fixed = proportional;
    fixed.SetFaceName(u"IPAGothic");
    fixed.pitchAndFamily = kFixedPitch;

    EXPECT_EQ(OpenGlyphWidthFont(fixed), nullptr);
    const auto font = OpenGlyphWidthFont(proportional);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GlyphWidth(*font, u'漢'), 1024);
    EXPECT_EQ(GlyphWidth(*font, u'A'), 704);
    EXPECT_EQ(GlyphWidth(*font, u'i'), 256);
    EXPECT_EQ(GlyphWidth(*font, 0xD800), std::nullopt);
    EXPECT_EQ(GlyphWidth(*font, u'\n'), std::nullopt);
}

}  // namespace
}  // namespace plat
