/*
 * Runs face names through IsVerticalFont and ForFont, so that the vertical check and the device
 * choice agree for each name.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "control/layout/measuring_devices.h"

namespace vlk {
namespace {

TEST(FontDeviceChoiceTest, OnlyFontsMarkedVerticalTakeTheVerticalDevice) {
    struct Case {
        std::u16string_view face;
        bool vertical;
    };
    // Only a leading @ counts, even with no name behind it; one after a letter or a space does
    // not.
    const Case cases[] = {{u"@IPAMincho", true}, {u"@", true},           {u"IPAMincho", false},
                          {u"", false},          {u"IPA@Mincho", false}, {u" @IPAMincho", false}};
    CMeasuringDevice devices;
    for (const Case& c : cases) {
        plat::FontDescription description;
        description.SetFaceName(c.face);
        EXPECT_EQ(IsVerticalFont(description), c.vertical) << (&c - cases);
        CTextMeasuringDevice& expected = c.vertical ? devices.GetVertical() : devices.GetHorizontal();
        // Addresses are compared, as ForFont must return the very device held by devices.
        EXPECT_EQ(&devices.ForFont(description), &expected);
    }
}

}  // namespace
}  // namespace vlk
