/*
 * Checks which format a plain character takes while footnote mode is on. A page layout with a body
 * format and a footnote area format goes into the style sheet, and a resolver over that sheet is
 * asked for the same character before, during and after the mode. The lookup runs from the
 * character's own record to the footnote area and then to the body, separately for size and font.
 * Without a style sheet the mode can't be switched on.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "control/rtf/conv_attr_resolver.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

// As a footnote area size this means that the area sets none, so the body's 370 is used.
constexpr int32_t kUnsetSize = 0x7FFFFFFF;

// Footnote text takes the footnote area's size and fonts where that area sets them, the body's
// elsewhere; the page's geometry is the same in both modes.
TEST(ConvAttrResolverFootnote, TheFootnoteAreaFormatComesBeforeTheBodys) {
    struct Case {
        const char* name;
        int32_t areaSize;
        // -1 means the area sets no font. It is independent of the size: in the second case the
        // size comes from the area and the font from the body.
        int16_t areaFont;
        int32_t size;  // of a plain character in footnote mode
        int16_t font;
    };
    const Case cases[] = {
        {"the area sets both", 250, 4, 250, 4},
        {"the area sets the size only", 250, -1, 250, 2},
        {"the area sets nothing", kUnsetSize, -1, 370, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CLayoutStyleSheet sheet;
        CDocPageLayout layout = sheet.DocPageLayout();
        layout.Body.CharSize = 370;
        // Every font slot gets the same number, so the result doesn't depend on which slot the
        // Japanese lookup reads.
        for (int16_t& font : layout.Body.FontIds) font = 2;
        layout.FootnoteArea.CharSize = test.areaSize;
        for (int16_t& font : layout.FootnoteArea.FontIds) font = test.areaFont;
        ASSERT_EQ(sheet.SetDocPageLayout(layout, 1), 1);
        CTextStore text{nullptr, 2, false};
        CConvAttrResolver resolver(text, &sheet);
        const CTextAttrRecord plain = CTextAttrRecord::Blank();
        // Taken before the mode changes, to compare with the width in footnote mode.
        const int32_t width = resolver.TextWidth();
        EXPECT_FALSE(resolver.FootnoteMode());
        EXPECT_EQ(resolver.CharSize(plain), 370);
        EXPECT_EQ(resolver.Font(plain, CConvAttrResolver::kJapanese), 2);

        resolver.SetFootnoteMode(true);
        EXPECT_TRUE(resolver.FootnoteMode());
        EXPECT_EQ(resolver.CharSize(plain), test.size);
        EXPECT_EQ(resolver.Font(plain, CConvAttrResolver::kJapanese), test.font);
        EXPECT_EQ(resolver.TextWidth(), width);
        // A character's own size still comes first.
        CTextAttrRecord sized = plain;
        // The record's own 500 wins over both the area's 250 and the body's 370, so the mode
        // changes only the fallback.
        sized.CharSize = 500;
        EXPECT_EQ(resolver.CharSize(sized), 500);

        // The body's size must come back, so nothing resolved in footnote mode may stick to the
        // resolver.
        resolver.SetFootnoteMode(false);
        EXPECT_EQ(resolver.CharSize(plain), 370);
    }
}

TEST(ConvAttrResolverFootnote, WithoutAStyleSheetFootnoteModeChangesNothing) {
    CTextStore text{nullptr, 2, false};
    CConvAttrResolver resolver(text, nullptr);
    resolver.SetFootnoteMode(true);
    // The request is refused, not stored: the mode reads back as off and sizes come from the
    // built-in default.
    EXPECT_FALSE(resolver.FootnoteMode());
    const CTextAttrRecord plain = CTextAttrRecord::Blank();
    EXPECT_EQ(resolver.CharSize(plain), CConvAttrResolver::kDefaultCharSize);
}

}  // namespace
}  // namespace vlk
