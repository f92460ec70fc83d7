/*
 * Checks two text helpers: the shared font description for edit marks, and the glyph width
 * measured at a given size. The width test runs on fixed services, so its numbers don't depend on
 * installed fonts.
 */
#include "platform/text/text_services.h"

#include <gtest/gtest.h>

#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"

namespace plat {
namespace {

TEST(TextServicesTest, EditMarkDescriptionNamesTheMarkFace) {
    const FontDescription& marks = EditMarkFontDescription(1);
    EXPECT_EQ(marks.FaceName(), kEditMarkFaceName);
    EXPECT_EQ(marks.weight, kRegularWeight);
    EXPECT_EQ(marks.height, 0);
    EXPECT_EQ(&EditMarkFontDescription(1), &EditMarkFontDescription(2));  // made once
}

TEST(TextServicesTest, GlyphWidthsScaleToTheSizeAndFallBackWhenUnmeasurable) {
    FixedFontService fonts;
    // DefaultTextFontDescription and MeasureGlyphWidth are given no service and use the current
    // ones, so both scopes must be in place before the calls below. They end in reverse order,
    // each before the service it points to is destroyed.
    ScopedFontService useFonts(fonts);
    FixedMeasuringService measures(fonts);
    ScopedMeasuringService useMeasures(measures);
    FontDescription mincho = DefaultTextFontDescription();
    EXPECT_EQ(mincho.FaceName(), u"IPAMincho");
    const struct {
        const char* name;
        char32_t code;
        int32_t size;
        TextDirection direction;
        int32_t expected;
    } cases[] = {
        {"full-width", U'漢', 1000, TextDirection::kHorizontal, 1000},
        {"half-width", U'a', 1000, TextDirection::kHorizontal, 500},
        {"upright in a column", U'漢', 353, TextDirection::kVertical, 353},
        {"no size", U'漢', 0, TextDirection::kHorizontal, kGlyphWidthFallback},
        {"negative size", U'漢', -5, TextDirection::kHorizontal, kGlyphWidthFallback},
    };
    for (const auto& c : cases) EXPECT_EQ(MeasureGlyphWidth(mincho, c.size, c.code, c.direction), c.expected) << c.name;
}

}  // namespace
}  // namespace plat
