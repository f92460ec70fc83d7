/*
 * Checks how ResolveCharAttrs fills the unset fields of a character record from a layout style.
 * The character picks one of the style's four slots, which decides font and bold, while size,
 * ratios, underline, colour and the remaining switches come from the style as a whole. Both tests
 * start from the same style, and the second shows that a field already set in the record wins.
 */
#include "control/recordstreams/char_attrs_from_style.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

CTextLayoutStyle CharacterStyle() {
    CTextLayoutStyle style;
    ResetTextLayoutStyle(style);
    style.CharSize = 500;
    style.FontIds[0] = 10;
    style.FontIds[1] = 11;
    style.FontIds[2] = 12;
    style.FontIds[3] = -3;             // digits as the roman slot
    style.StyleWord2 = 0xF6FF;         // roman slot: bold on, italic unset; other slots unset
    style.CharHRatio = 200;
    style.UnderLine = 3;
    style.CharColor = 0x0000FF;
    style.Reverse = 0;                 // off
    style.ProhibitDivide = 1;          // on
    return style;
}

TEST(CharAttrsFromStyle, UnsetFieldsTakeTheStyleBySlot) {
    const CTextLayoutStyle style = CharacterStyle();
    struct Case {
        char16_t unit;
        uint16_t font;
        uint32_t bold;  // the record's bold switch
    };
    // The digit follows the -3 of its slot to font 12, but its bold comes from its own group in
    // StyleWord2 and so stays unset. A zero unit is handled like the kanji, by slot 0.
    const Case cases[] = {{u'A', 12, 1}, {u'5', 12, 0}, {u'あ', 11, 0}, {u'漢', 10, 0}, {0, 10, 0}};
    for (const Case& c : cases) {
        CTextAttrRecord record = CTextAttrRecord::Blank();
        ResolveCharAttrs(c.unit, style, record);
        EXPECT_EQ(record.Font, c.font) << int{c.unit};
        EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kBoldShift), c.bold) << int{c.unit};
        EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kItalicShift), 0u) << int{c.unit};
        EXPECT_EQ(record.CharSize, 500);
        EXPECT_EQ(record.CharHRatio, 200);
        EXPECT_EQ(record.CharVRatio, 0);  // unset in the style
        EXPECT_EQ(record.LineKinds & 0xF, 3);
        EXPECT_NE(record.Flags & CTextAttrRecord::kUnderLinePresent, 0u);
        EXPECT_EQ(record.CharColor, 0x0000FFu);
        // These two switches hold the style's value plus one, so that 0 can still mean unset:
        // Reverse 0 gives 1 and ProhibitDivide 1 gives 2.
        EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kReverseShift), 1u);
        EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kProhibitDivideShift), 2u);
        EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kAdjustmentShift), 0u);
        EXPECT_EQ(record.RotateAngle, 0xFFFF);
    }
}

TEST(CharAttrsFromStyle, FieldsTheRecordSetsStay) {
    CTextLayoutStyle style = CharacterStyle();
    style.FontIds[2] = static_cast<int16_t>(0x8000);  // no font for the roman slot
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.CharSize = 300;
    record.CharHRatio = 50;
    record.SetBold(false);
    record.SetUnderLine(1);
    // Zero is a colour that has been set, and it must survive the style's red.
    record.CharColor = 0;
    ResolveCharAttrs(u'A', style, record);
    EXPECT_EQ(record.CharSize, 300);
    EXPECT_EQ(record.CharHRatio, 50);
    // 3 is an explicit off, unlike the 0 of a record that says nothing, so the style's bold does
    // not replace it.
    EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kBoldShift), 3u);
    EXPECT_EQ(record.LineKinds & 0xF, 1);
    EXPECT_EQ(record.CharColor, 0u);
    EXPECT_EQ(record.Font, 0xFFFF);
}

}  // namespace
}  // namespace vlk
