/*
 * Checks which code a character is measured as, and how a measuring device holds on to one
 * selected font between calls. The first two tests use fixed services or none, so their numbers do
 * not depend on installed fonts. The last asks the machine's own font service and is skipped where
 * that has no IPAMincho.
 */
#include <gtest/gtest.h>

#include <vector>

#include "control/layout/measuring_devices.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "platform/text/measuring_service.h"

namespace vlk {
namespace {

plat::FontDescription Describe(const plat::FontService& fonts, std::u16string_view face) {
    plat::FontDescription description;
    EXPECT_TRUE(fonts.QueryFont(face, plat::font_style_class::kRegular, description)) << "face";
    return description;
}

TEST(MeasuringDevicesTest, ControlCodesMeasureAsSpacesHyphensAndLineFeeds) {
    struct Case {
        char16_t code, measured;
    };
    // Codes 14, 16 and 18 keep their value while 15, 17 and 19 between and after them become
    // spaces, so treating 14 to 18 as one range would fail here.
    const Case cases[] = {{0, u' '}, {4, u'-'}, {9, u' '}, {10, 10}, {14, 14}, {15, u' '}, {16, 16},
                          {17, u' '}, {18, 18}, {19, u' '}, {31, u' '}, {0xFFFF, 10}, {u'漢', u'漢'}, {u'A', u'A'}};
    for (const Case& c : cases) EXPECT_EQ(MeasuredCodeOf(c.code), c.measured) << static_cast<int>(c.code);
}

TEST(MeasuringDevicesTest, TheSelectedFontIsKeptAndTheFirstOneRestored) {
    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuring(fonts);
    // Declared after the service and before the devices, so the devices are destroyed while the
    // service is still in place.
    plat::ScopedMeasuringService scope(measuring);
    CMeasuringDevice devices;
    CTextMeasuringDevice& device = devices.GetHorizontal();
    EXPECT_EQ(&device, &devices.Get(plat::TextDirection::kHorizontal));
    EXPECT_EQ(devices.GetVertical().Direction(), plat::TextDirection::kVertical);
    int32_t widths[2] = {};
    EXPECT_FALSE(device.MeasureWidths(u"漢m", widths));  // nothing selected yet
    ASSERT_EQ(device.SelectFont(7, Describe(fonts, u"IPAPGothic")), 1);
    ASSERT_TRUE(device.MeasureWidths(u"漢m", widths));
    EXPECT_EQ(widths[1], 896);
    EXPECT_TRUE(device.IsProportional(u'm'));
    // The same id selects nothing new, even with another description.
    ASSERT_EQ(device.SelectFont(7, Describe(fonts, u"IPAMincho")), 1);
    ASSERT_TRUE(device.MeasureWidths(u"m\x01", widths));
    // Still 896, the IPAPGothic width, where IPAMincho gives 512: the id alone decides, so a
    // different font needs a different id.
    EXPECT_EQ(widths[0], 896);
    EXPECT_EQ(widths[1], 256);  // a control code measures as a space
    // Measures with the description passed in and leaves the selection alone, as the id 7 below
    // shows.
    EXPECT_EQ(device.MeasureAlone(Describe(fonts, u"IPAMincho"), u'm'), 512);
    EXPECT_EQ(device.SelectedFontId(), 7);
    device.RestoreFont();
    EXPECT_EQ(device.SelectedFontId(), CTextMeasuringDevice::kNoFontSelected);
    EXPECT_FALSE(device.MeasureWidths(u"漢m", widths));
}

TEST(MeasuringDevicesTest, FullWidthKanjiMeasure1024InTheIpaFonts) {
    const plat::FontService& fonts = plat::MachineFontService();
    plat::FontDescription mincho;
    if (!fonts.QueryFont(u"IPAMincho", plat::font_style_class::kRegular, mincho)) {
        GTEST_SKIP() << "no IPA font on this machine (Debian package fonts-ipafont)";
    }
    CMeasuringDevice devices;
    for (const plat::TextDirection direction : {plat::TextDirection::kHorizontal, plat::TextDirection::kVertical}) {
        CTextMeasuringDevice& device = devices.Get(direction);
        // Each direction has a device of its own, and each needs its own selection before it
        // measures.
        ASSERT_EQ(device.SelectFont(1, mincho), 1);
        const std::u16string_view kanji = u"漢字文書組版";
        std::vector<int32_t> widths(kanji.size());
        ASSERT_TRUE(device.MeasureWidths(kanji, widths));
        for (const int32_t width : widths) EXPECT_EQ(width, 1024);
    }
}

}  // namespace
}  // namespace vlk
