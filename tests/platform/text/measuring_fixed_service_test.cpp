/*
 * Checks the measuring service that works from fixed width rules instead of font files. A font is
 * opened for a face, size and direction, and then answers widths in 1024ths of the font size, line
 * metrics and questions about single characters. An unknown face is replaced and reported as such,
 * while a bad size gives no font. The last test goes through a measuring device, which owns the
 * selected font and hands back the previous one.
 */
#include "platform/text/measuring_fixed_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_device.h"

namespace plat {
namespace {

FontDescription FixedFace(std::u16string_view name, int32_t weight = kRegularWeight) {
    FontDescription description;
    description.SetFaceName(name);
    description.weight = weight;
    return description;
}

class FixedMeasuringServiceTest : public ::testing::Test {
protected:
    // A failed opening leaves the pointer null, so callers assert on it before use.
    std::unique_ptr<MeasuringFont> Open(std::u16string_view face, TextDirection direction = TextDirection::kHorizontal) {
        std::unique_ptr<MeasuringFont> font;
        EXPECT_EQ(measuring_.OpenFont(FixedFace(face), 1000, direction, font), FontOpenResult::kOpened) << "face";
        return font;
    }

    std::vector<int32_t> Widths(const MeasuringFont& font, std::u16string_view text) {
        // Starts at -1, so a width that was not written cannot pass for a measured one.
        std::vector<int32_t> widths(text.size(), -1);
        EXPECT_TRUE(font.GetCharWidths(text, widths));
        return widths;
    }

    FixedFontService fonts_;
    // Must be declared after fonts_: members are built in order of declaration, and this one is
    // constructed from it.
    FixedMeasuringService measuring_{fonts_};
};

TEST_F(FixedMeasuringServiceTest, WidthsByCellAndProportionalTable) {
    const auto gothic = Open(u"IPAGothic");
    const auto proportional = Open(u"IPAPGothic");
    const auto roman = Open(u"DejaVu Sans");
    ASSERT_TRUE(gothic && proportional && roman);
    // In the fixed-pitch face a character takes a full cell of 1024 or a half cell of 512. The
    // proportional face keeps those cells for kanji, kana and half-width kana, but gives Latin
    // letters, digits and the space their own widths.
    EXPECT_EQ(Widths(*gothic, u"漢あｱAi M0"), (std::vector<int32_t>{1024, 1024, 512, 512, 512, 512, 512, 512}));
    EXPECT_EQ(Widths(*proportional, u"漢あｱAi M0"), (std::vector<int32_t>{1024, 1024, 512, 704, 256, 256, 896, 576}));
    EXPECT_EQ(Widths(*roman, u"Wl~"), (std::vector<int32_t>{896, 256, 512}));
    // Ascent and descent add up to the em: 900 + 124 = 1024.
    EXPECT_EQ(gothic->LineMetrics().ascent, 900);
    EXPECT_EQ(gothic->LineMetrics().descent, 124);
}

TEST_F(FixedMeasuringServiceTest, FullWidthAndProportionalTests) {
    const auto gothic = Open(u"IPAGothic");
    const auto proportional = Open(u"IPAPGothic");
    ASSERT_TRUE(gothic && proportional);
    struct Case {
        char32_t code;
        bool fullWidth;
        bool proportionalInVariablePitch;
    };
    // The noncharacter 0xFFFF and the lone surrogate 0xD800 are asked on purpose: they count as
    // not full width and need no special handling by the caller.
    const Case cases[] = {
        {0x6F22, true, false}, {0x3042, true, false}, {0x3000, true, false}, {U'A', false, true},
        {U'0', false, true},   {0xFF71, false, true}, {0xFFFF, false, true}, {0xD800, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.code));
        EXPECT_EQ(gothic->IsFullWidth(c.code), c.fullWidth);
        EXPECT_EQ(proportional->IsFullWidth(c.code), c.fullWidth);
        EXPECT_FALSE(gothic->IsProportional(c.code)) << "a fixed-pitch face has no proportional glyph";
        EXPECT_EQ(proportional->IsProportional(c.code), c.proportionalInVariablePitch);
    }
}

TEST_F(FixedMeasuringServiceTest, VerticalLinesSetFullWidthUpright) {
    const auto vertical = Open(u"IPAPGothic", TextDirection::kVertical);
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->Direction(), TextDirection::kVertical);
    EXPECT_EQ(Widths(*vertical, u"漢ｱA"), (std::vector<int32_t>{1024, 512, 704})) << "half-width glyphs lie on their side";
    // Vertical lines are measured from the centre, so the em splits into two halves of 512.
    EXPECT_EQ(vertical->LineMetrics().ascent, 512);
    EXPECT_EQ(vertical->LineMetrics().descent, 512);
}

TEST_F(FixedMeasuringServiceTest, UnknownFaceFallsBackToDefaultB) {
    std::unique_ptr<MeasuringFont> font;
    // The font pointer is reused, so the second round replaces the font of the first. An empty
    // name is treated like an unknown one.
    for (const std::u16string_view name : {u"No Such Face", u""}) {
        ASSERT_EQ(measuring_.OpenFont(FixedFace(name, kBoldWeight), 500, TextDirection::kHorizontal, font),
                  FontOpenResult::kSubstituted);
        EXPECT_EQ(font->Description().FaceName(), u"IPAMincho");
        EXPECT_EQ(font->Description().weight, kBoldWeight) << "the requested emphasis stays";
        EXPECT_EQ(font->Size(), 500);
    }
    ASSERT_EQ(measuring_.OpenFont(FixedFace(u"ＭＳ Ｐゴシック"), 500, TextDirection::kHorizontal, font), FontOpenResult::kOpened)
        << "a well-known name measures with the face that stands in for it";
    EXPECT_TRUE(font->IsProportional(U'A'));
}

TEST_F(FixedMeasuringServiceTest, BadInputGivesErrorsNotCrashes) {
    std::unique_ptr<MeasuringFont> font;
    // The smallest integer is included because it cannot be negated without overflow.
    for (const int32_t size : {0, -1, INT32_MIN}) {
        EXPECT_EQ(measuring_.OpenFont(FixedFace(u"IPAGothic"), size, TextDirection::kHorizontal, font), FontOpenResult::kBadSize);
        EXPECT_EQ(font, nullptr);
    }
    const auto gothic = Open(u"IPAGothic");
    ASSERT_TRUE(gothic);
    std::vector<int32_t> widths(2, -1);
    EXPECT_FALSE(gothic->GetCharWidths(u"abc", widths)) << "lengths differ";
    EXPECT_EQ(widths, (std::vector<int32_t>{-1, -1}));
    // D842 DFB7 is the pair for U+20BB7, which gives 1024 on its first unit and 0 on its second.
    // DC00 has no high half before it, the first D800 is followed by a NUL and the last one by
    // nothing, so these take 512 each.
    const std::u16string odd = {0xFFFF, 0xDC00, 0xD800, 0x0000, 0xD842, 0xDFB7, 0xD800};
    EXPECT_EQ(Widths(*gothic, odd), (std::vector<int32_t>{512, 512, 512, 512, 1024, 0, 512}))
        << "a pair measures as its character on its first unit; lone surrogates as half cells";
}

TEST_F(FixedMeasuringServiceTest, DeviceKeepsTheSelectedFont) {
    // The device is given no service, so the one to use has to be installed first.
    ScopedMeasuringService installed(measuring_);
    MeasuringDevice device(TextDirection::kVertical);
    std::vector<int32_t> widths(1);
    EXPECT_FALSE(device.GetCharWidths(u"A", widths)) << "no font selected";

    std::unique_ptr<MeasuringFont> gothic;
    std::unique_ptr<MeasuringFont> proportional;
    ASSERT_TRUE(Opened(device.CreateFont(FixedFace(u"IPAGothic"), 1000, gothic)));
    ASSERT_TRUE(Opened(device.CreateFont(FixedFace(u"IPAPGothic"), 1000, proportional)));
    EXPECT_EQ(gothic->Direction(), TextDirection::kVertical);

    // Selecting moves the font into the device and returns the one it replaces, which is null the
    // first time.
    EXPECT_EQ(device.SelectFont(std::move(gothic)), nullptr);
    std::unique_ptr<MeasuringFont> previous = device.SelectFont(std::move(proportional));
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->Description().FaceName(), u"IPAGothic");
    ASSERT_TRUE(device.GetCharWidths(u"A", widths));
    EXPECT_EQ(widths[0], 704);

    // The earlier font goes back in, and the returned proportional one is discarded and so
    // destroyed. The width of "A" falls from 704 to 512 again, which shows that measuring follows
    // the selection.
    device.SelectFont(std::move(previous));
    ASSERT_TRUE(device.GetCharWidths(u"A", widths));
    EXPECT_EQ(widths[0], 512);
    EXPECT_EQ(device.SelectedFont()->Description().FaceName(), u"IPAGothic");
}

}  // namespace
}  // namespace plat
