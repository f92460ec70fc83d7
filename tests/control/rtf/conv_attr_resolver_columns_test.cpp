/*
 * Checks how a page's line is divided into columns and how many characters fit in one. In the
 * first test a copy of the style sheet's page layout is changed and set back before a resolver is
 * built over that sheet. SetColumns then chooses the count, and the width and character queries
 * answer for it. The second test drives the same calls with no sheet and an extreme setting.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "control/rtf/conv_attr_resolver.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

// Stands for a gap or pitch that the layout leaves open, so that a more general value applies:
// three columns without a gap of their own take 700.
constexpr int32_t kUnset = 0x7FFFFFFF;

// The width and characters of a column on an A4 page with 30 mm margins (15000 across).
TEST(ConvAttrResolverColumns, ColumnWidthAndCharacters) {
    struct Case {
        const char* name;
        uint32_t setting;
        int32_t twoColumnGap;
        int32_t threeColumnGap;
        int32_t columnGap;
        int32_t twoColumnPitch;
        // (15000 - gaps) / columns, rounded down and at least 1. Four columns use the general gap
        // and not the three-column one: (15000 - 3 * 600) / 4 = 3300. A gap of 15050 exceeds the
        // line, so 14950 is used and (15000 - 14950) / 2 = 25 is left.
        int32_t width;
        // Width over pitch, rounded down and at least 1: 7000 / 375 gives 18, and with the
        // set-up's pitch 7000 / 185 gives 37.
        int32_t characters;
    };
    // The page counts 40 characters a line: 375 each. Pitch 0 of the column set-up is half
    // the 370 character: 185.
    const Case cases[] = {
        {"one column", 0, 1000, kUnset, 700, kUnset, 15000, 40},
        {"two columns with their own gap", 1, 1000, kUnset, 700, kUnset, 7000, 18},
        {"three columns take the general gap", 2, 1000, kUnset, 700, kUnset, 4533, 12},
        {"four columns", 3, 1000, 500, 600, kUnset, 3300, 8},
        {"a gap too wide falls back to the gap less 100", 1, 15050, kUnset, 700, kUnset, 25, 1},
        {"a column of nothing is 1", 1, 15000, kUnset, 700, kUnset, 1, 1},
        {"the two-column pitch", 1, 1000, kUnset, 700, 0, 7000, 37},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CLayoutStyleSheet sheet;
        CDocPageLayout layout = sheet.DocPageLayout();
        layout.PaperWidth = 21000;
        layout.LeftMargin = layout.RightMargin = 3000;
        layout.Body.ColumnType = 0;
        layout.Body.CharCount = 40;
        layout.Body.CharSize = 370;
        layout.Body.CharHRatio = 100;
        layout.Block2CharGap = test.twoColumnGap;
        layout.Block3CharGap = test.threeColumnGap;
        layout.ColumnGaps[0] = test.columnGap;
        layout.Block2CharPitch = test.twoColumnPitch;
        ASSERT_EQ(sheet.SetDocPageLayout(layout, 1), 1);
        CTextStore text{nullptr, 2, false};
        CConvAttrResolver resolver(text, &sheet);
        resolver.SetColumns(test.setting);
        EXPECT_EQ(resolver.Columns(), static_cast<int32_t>(test.setting) + 1);
        EXPECT_EQ(resolver.LineWidth(), test.width);
        EXPECT_EQ(resolver.CharsPerLine(CConvAttrResolver::kDefaultCharSize), test.characters);
        if (test.setting > 0) EXPECT_EQ(resolver.ComputedCharsPerLine(), test.characters);
    }
}

// A damaged column setting gives a bounded count of columns, and no style sheet still gives a
// width.
TEST(ConvAttrResolverColumns, ExtremeSettingsStayBounded) {
    CTextStore text{nullptr, 2, false};
    CConvAttrResolver resolver(text, nullptr);
    // The count is the setting plus 1, which would wrap to 0 here in 32 bits. The count must be
    // limited before anything divides by it.
    resolver.SetColumns(0xFFFFFFFF);
    EXPECT_GE(resolver.Columns(), 2);
    EXPECT_LE(resolver.Columns(), 1000);
    EXPECT_GE(resolver.ColumnWidth(), 1);
    EXPECT_GE(resolver.ComputedCharsPerLine(), 1);
}

}  // namespace
}  // namespace vlk
