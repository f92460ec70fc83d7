/*
 * Checks how the size of a page's text area and its characters per line follow from the page
 * layout. Each case starts from the same A4 layout, changes the split, the writing direction and
 * the spacing fields, and compares all three results.
 */
#include "control/html/html_page_metrics.h"

#include <gtest/gtest.h>

#include "control/styles/doc_page_layout.h"

namespace vlk {
namespace {

// A4 with 30 mm margins all round and a 10 mm gap between split halves.
CDocPageLayout A4Layout() {
    CDocPageLayout layout{};
    DefaultDocPageLayout(layout);
    layout.PaperWidth = 21000;
    layout.PaperHeight = 29700;
    layout.LeftMargin = layout.RightMargin = layout.TopMargin = layout.BottomMargin = 3000;
    layout.CenterMargin = 1000;
    layout.DoublePrint = 0;
    layout.TextFlow = 0;
    layout.Body.ColumnType = 0;
    layout.Body.CharCount = 40;
    // Half of 353, cut to 176, is the advance that the counts by size below divide by.
    layout.Body.CharSize = 353;
    layout.Body.CharSpaceMode = 0;
    layout.Body.CharSpace = 0;
    return layout;
}

TEST(HtmlPageMetrics, TextAreaAndCharactersPerLineFollowThePageLayout) {
    struct Case {
        const char* what;
        uint8_t split;
        uint8_t flow;
        uint8_t columnType;
        uint8_t spaceMode;
        int32_t space;
        HtmlPageMetrics expected;
    };
    // Column type 0 takes the layout's own count of 40, even when a split narrows the width to
    // 7000. Type 1 divides the line's length by the advance and drops the remainder: 15000 / 176
    // gives 85. A relative spacing of 1024 adds the advance once more, 352 in all, which gives 42.
    // An advance of 176 - 500 is below one, so the answer is 0 and no division takes place.
    const Case cases[] = {
        {"one column", 0, 0, 0, 0, 0, {40, 15000, 23700}},
        {"split left and right", 1, 0, 0, 0, 0, {40, 7000, 23700}},   // (21000 - 6000 - 1000) / 2
        {"split top and bottom", 2, 0, 0, 0, 0, {40, 15000, 11350}},  // (29700 - 6000 - 1000) / 2
        {"by size, relative spacing 0", 0, 0, 1, 0, 0, {85, 15000, 23700}},  // 15000 / 176
        {"by size, relative spacing", 0, 0, 1, 0, 1024, {42, 15000, 23700}},  // 176 + 176
        {"by size, absolute spacing", 0, 0, 1, 1, 74, {60, 15000, 23700}},    // 176 + 74
        {"vertical writing counts the height", 0, 1, 1, 0, 0, {134, 15000, 23700}},  // 23700 / 176
        {"vertical, split left and right", 1, 1, 1, 0, 0, {134, 7000, 23700}},
        {"an advance below one counts nothing", 0, 0, 1, 1, -500, {0, 15000, 23700}},
    };
    for (const Case& c : cases) {
        CDocPageLayout layout = A4Layout();
        layout.DoublePrint = c.split;
        layout.TextFlow = c.flow;
        layout.Body.ColumnType = c.columnType;
        layout.Body.CharSpaceMode = c.spaceMode;
        layout.Body.CharSpace = c.space;
        const HtmlPageMetrics metrics = PageTextMetrics(&layout);
        EXPECT_EQ(metrics.charsPerLine, c.expected.charsPerLine) << c.what;
        EXPECT_EQ(metrics.textWidth, c.expected.textWidth) << c.what;
        EXPECT_EQ(metrics.textHeight, c.expected.textHeight) << c.what;
    }
}

TEST(HtmlPageMetrics, NoLayoutGivesZeros) {
    // A null layout is allowed and is answered with zeros.
    const HtmlPageMetrics metrics = PageTextMetrics(nullptr);
    EXPECT_EQ(metrics.charsPerLine, 0);
    EXPECT_EQ(metrics.textWidth, 0);
    EXPECT_EQ(metrics.textHeight, 0);
}

}  // namespace
}  // namespace vlk
