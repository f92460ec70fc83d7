/*
 * Pins down what a text layout style holds after a reset and how it is compared, copied and turned
 * into a byte image. These operations differ in the fields they cover: comparison skips some,
 * copying leaves one of the target's alone, and the image carries those too. Code that picks one
 * of them has to know which fields it leaves out.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "control/styles/text_layout_style.h"
#include "tests/control/styles/page_layout_test_support.h"

namespace vlk {
namespace {

CTextLayoutStyle ResetStyle() {
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    return style;
}

TEST(TextLayoutStyleTest, AResetStyleIsUnsetButForItsKindAndUnits) {
    const CTextLayoutStyle style = ResetStyle();
    EXPECT_EQ(style.Kind, CTextLayoutStyle::kListedStyle);
    // The unset value depends on the field: 0xFF, 0xFFFF, -0x8000, 0x7FFFFFFF, or -1 for font ids.
    // The last elements of the tab arrays are read to show that the whole array is filled.
    EXPECT_EQ(style.StyleWord2, 0xFFFF);
    const std::array<uint8_t, 7> units = {style.CharSizeUnit,    style.CharSpaceUnit, style.BaseShiftUnit,
                                          style.IndentUnit,      style.LineSpacingUnit, style.ParaSpaceUnit,
                                          style.TabUnitCode};
    EXPECT_EQ(units, (std::array<uint8_t, 7>{2, 4, 4, 4, 0, 4, 4}));
    EXPECT_EQ(style.StyleFlag11, 0xFF);
    EXPECT_EQ(style.LineLength, -0x8000);
    EXPECT_EQ(style.IndentEndShiftBase, 0x7FFFFFFF);
    EXPECT_EQ(style.TabKinds[31], 0xFF);
    EXPECT_EQ(style.TabPositions[31], 0x7FFFFFFF);
    EXPECT_EQ(style.FontIds[2], -1);
    EXPECT_EQ(style.BaseShift, -0x8000);
    EXPECT_EQ(style.CharHRatio, 0xFFFF);
    EXPECT_EQ(style.OpenFacePattern, 0xFFFFFFFFu);
    EXPECT_EQ(style.AreaFlags347[4], 0xFF);

    // Preparing for a read is not the same as a reset: the character size unit starts at 0 instead
    // of 2, while the tab unit is 4 in both.
    CTextLayoutStyle prepared{};
    PrepareReadTextLayoutStyle(prepared);
    EXPECT_EQ(prepared.CharSizeUnit, 0);
    EXPECT_EQ(prepared.TabUnitCode, 4);
}

TEST(TextLayoutStyleTest, ComparisonIgnoresFontsDecorationValuesAndTwoSwitches) {
    using T = CTextLayoutStyle;
    struct Change {
        const char* what;
        std::function<void(T&)> apply;
        bool stillEqual;
    };
    // With a TabCount of 3, indexes 0 to 2 count. A change at index 2 makes the styles differ, but
    // one at index 3 or 31 goes unnoticed.
    const Change changes[] = {
        {"ParenOverlap", [](T& t) { t.ParenOverlap = 1; }, true},
        {"LineBreakFlag", [](T& t) { t.LineBreakFlag = 1; }, true},
        {"UnderLineValue", [](T& t) { t.UnderLineValue = 1; }, true},
        {"CharBorderValue", [](T& t) { t.CharBorderValue = 1; }, true},
        {"tab stop 4 with TabCount 3", [](T& t) { t.TabPositions[3] = 1; }, true},
        {"tab kind 32 with TabCount 3", [](T& t) { t.TabKinds[31] = 1; }, true},
        {"tab stop 3 with TabCount 3", [](T& t) { t.TabPositions[2] = 1; }, false},
        {"UnderLine", [](T& t) { t.UnderLine = 1; }, false},
        {"RankLevel", [](T& t) { t.RankLevel = 1; }, false},
        {"Kind", [](T& t) { t.Kind = 1; }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        CTextLayoutStyle a = ResetStyle();
        a.TabCount = 3;
        CTextLayoutStyle b = a;
        change.apply(b);
        EXPECT_EQ(EqualTextLayoutStyleFields(a, b), change.stillEqual);
    }

    test::FakeFontRecords fonts;
    fonts.SetRecord(8, 0x40);
    fonts.SetRecord(9, 0x40);
    CTextLayoutStyle a = ResetStyle();
    a.FontIds[0] = 8;
    CTextLayoutStyle b = a;
    b.FontIds[0] = 9;
    // Fonts are compared by record, not by id: 8 and 9 share the record 0x40 and are equal, while
    // 10 was given none and is not.
    EXPECT_TRUE(EqualTextLayoutStyle(a, b, fonts));
    b.FontIds[0] = 10;
    EXPECT_FALSE(EqualTextLayoutStyle(a, b, fonts));
}

TEST(TextLayoutStyleTest, CopyKeepsTheTargetsParenOverlap) {
    CTextLayoutStyle source = ResetStyle();
    source.ParenOverlap = 1;
    source.CharSize = 500;
    source.TabPositions[31] = 77;
    CTextLayoutStyle target = ResetStyle();
    target.ParenOverlap = 0;
    CopyTextLayoutStyle(target, source);
    EXPECT_EQ(target.ParenOverlap, 0);
    EXPECT_EQ(target.CharSize, 500);
    EXPECT_EQ(target.TabPositions[31], 77);

    // Copying a style onto itself must change nothing, ParenOverlap included.
    CopyTextLayoutStyle(source, source);
    EXPECT_EQ(source.ParenOverlap, 1);
    EXPECT_EQ(source.CharSize, 500);
}

TEST(TextLayoutStyleTest, TheImageCarriesEveryField) {
    CTextLayoutStyle style = ResetStyle();
    style.IndentHead = -300;
    style.FontIds[3] = 12;
    style.ParenOverlap = 1;
    std::array<uint8_t, CTextLayoutStyle::kSize> image{};
    ASSERT_TRUE(style.WriteTo(image));
    CTextLayoutStyle loaded{};
    ASSERT_TRUE(loaded.ReadFrom(image));
    EXPECT_EQ(loaded.IndentHead, -300);
    EXPECT_EQ(loaded.FontIds[3], 12);
    // Checked by itself, since the field comparison below ignores ParenOverlap and would pass
    // without it.
    EXPECT_EQ(loaded.ParenOverlap, 1);
    EXPECT_TRUE(EqualTextLayoutStyleFields(loaded, style));
}

}  // namespace
}  // namespace vlk
