/*
 * Checks how the font ids and the bold and italic switches of a character format become ids of
 * styled font variants. FormatOf builds a format whose four slots agree; the tests then change
 * switches and compare the slot ids and the common font from ResolveCharFormat with a variant
 * looked up directly in the font table. ResolveSlotFont is held to the same answers one slot at a
 * time.
 */
#include <gtest/gtest.h>

#include "control/styles/char_format_fonts.h"
#include "font_table_fixture.h"

namespace vlk {
namespace {

using font_test::FontTableTest;

class CharFormatFontsTest : public FontTableTest {
protected:
    CCharFormat FormatOf(int16_t font) {
        CCharFormat format{};
        format.CharSize = 400;
        // Relative to CharSize: 400 * 250 / 1000 gives the 100 expected in the resolved head.
        format.BaseShift = 250;  // per mille
        for (int32_t slot = 0; slot < 4; ++slot) {
            format.FontIds[slot] = font;
            format.Bold[slot] = CCharFormat::kSwitchUnset;
            format.Italic[slot] = CCharFormat::kSwitchUnset;
        }
        format.CommonFont = font;
        format.FormatFlags = CCharFormat::kOneFont | CCharFormat::kOneBold | CCharFormat::kOneItalic;
        return format;
    }
};

TEST_F(CharFormatFontsTest, OneVariantServesAllSlotsWhenTheFormatSaysSo) {
    const int16_t regular = Add(u"DejaVu Serif");
    int16_t bold = CFontTable::kNoFont;
    ASSERT_TRUE(table.ResolveStyledFont(regular, 1, -1, bold));

    CCharFormat format = FormatOf(regular);
    for (uint8_t& slot : format.Bold) slot = 1;
    CShortCharFormat head{};
    int16_t ids[4] = {};
    ResolveCharFormat(table, format, head, ids);
    EXPECT_EQ(head.CommonFont, bold);
    for (int16_t id : ids) EXPECT_EQ(id, bold);
    EXPECT_EQ(head.BaseShift, 100) << "made absolute";

    // Switches that differ: one variant a slot.
    format.Bold[2] = 0;
    // The flag vouches for equal Bold entries, so it is cleared once slot 2 differs; the common
    // font then becomes -1.
    format.FormatFlags &= ~CCharFormat::kOneBold;
    ResolveCharFormat(table, format, head, ids);
    EXPECT_EQ(head.CommonFont, -1);
    EXPECT_EQ(ids[0], bold);
    EXPECT_EQ(ids[2], regular);
    EXPECT_EQ(ResolveSlotFont(table, format, 1), bold);
}

TEST_F(CharFormatFontsTest, AnUnresolvableFontStaysPlain) {
    CCharFormat format = FormatOf(-2);
    format.Bold[0] = 1;
    EXPECT_EQ(ResolveSlotFont(table, format, 0), -2);
    EXPECT_EQ(ResolveSlotFont(table, format, 4), -1) << "no such slot";
}

}  // namespace
}  // namespace vlk
