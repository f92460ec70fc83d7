/*
 * Gives font table tests a known set of fonts in place of the system's, so that metrics and
 * default descriptions do not depend on the machine. A test asks for a font by face, style and
 * weight, and gets the id under which the table found or added it.
 */
#pragma once
// A font table over the fixed-metrics font service, with the default descriptions taken from
// that service.

#include <gtest/gtest.h>

#include <string_view>

#include "control/styles/font_default_records.h"
#include "control/styles/font_table.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"

namespace vlk::font_test {

inline CFontDescription RequestedFont(std::u16string_view face, std::u16string_view style = {},
                                      int32_t weight = plat::kRegularWeight) {
    CFontDescription description;
    description.SetFaceName(face);
    description.SetStyleName(style);
    description.weight = weight;
    return description;
}

// The member order matters: the service must exist before it is installed and stay until it is
// uninstalled, and the table is built after both. The constructor body runs last, so the default
// descriptions are read from the installed service.
class FontTableTest : public ::testing::Test {
protected:
    FontTableTest() { LoadDefaultFontDescriptions(); }

    // The id of the font, added when new.
    int16_t Add(std::u16string_view face, std::u16string_view style = {}, int32_t weight = plat::kRegularWeight) {
        return AddTo(table, face, style, weight);
    }
    static int16_t AddTo(CFontTable& target, std::u16string_view face, std::u16string_view style = {},
                         int32_t weight = plat::kRegularWeight) {
        CFontDescription description = RequestedFont(face, style, weight);
        // Starting from kNoFont keeps a failed lookup from returning an undefined id.
        int16_t id = CFontTable::kNoFont;
        EXPECT_TRUE(target.FindOrAddFont(id, description));
        return id;
    }

    plat::FixedFontService service_;
    plat::ScopedFontService installed_{service_};
    CFontTable table{nullptr};
};

}  // namespace vlk::font_test
