/*
 * Checks how a character format and its effects are built up level by level. The Make functions
 * fill them from the body format of the document layout, and the Merge functions then lay page,
 * paragraph, run and record levels over that, each replacing only the fields it sets. The order of
 * the merges therefore decides which value wins. Sub-areas such as layout boxes and footnotes have
 * merges of their own, which take different fields by kind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "control/styles/layout_char_format.h"
#include "control/styles/style_char_format.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {
namespace {

// Gives each test its own filled-in layout, owned by the caller, in which it changes just the
// fields it is about.
std::unique_ptr<CDocPageLayout> DefaultLayout() {
    auto layout = std::make_unique<CDocPageLayout>();
    DefaultDocPageLayout(*layout);
    return layout;
}

// Ratio, angles and the shift in mode 0 come out ten times as large: 75 becomes 750, 9 becomes 90
// and 12 becomes 120. OpenFacePattern does not follow that rule, as 150 becomes 1050.
TEST(LayoutCharFormatTest, DocumentLevelComesFromTheBodyFormat) {
    auto layout = DefaultLayout();
    layout->Body.CharSize = 400;
    layout->Body.CharHRatio = 75;
    layout->Body.FontIds[0] = 3;
    // The value -2 is no font id but a reference to slot 0, so the four slots end up with font 3.
    // That makes them equal, which sets kOneFont and CommonFont. Bold is unset in each slot, and
    // that too counts as one common value.
    layout->Body.FontIds[1] = layout->Body.FontIds[2] = layout->Body.FontIds[3] = -2;
    layout->Body.BaseShiftMode = 0;
    layout->Body.BaseShift = 12;
    layout->Body.RotateAngle = 9;
    layout->Body.SlantHAngle = -4;
    layout->Body.OpenFacePattern = 150;
    layout->JESpace = 1;

    const CCharFormat format = MakeDocCharFormat(*layout);
    EXPECT_EQ(format.CharSize, 400);
    EXPECT_EQ(format.CharHRatio, 750);
    EXPECT_EQ(format.StyleFormatId, -1);
    EXPECT_EQ(format.Adjustment, 1);
    EXPECT_EQ(format.JESpace, 1);
    EXPECT_EQ(format.BaseShift, 120);
    EXPECT_EQ(format.BaseShiftAbsolute, 0);
    EXPECT_EQ(format.RotateAngle, 90);
    for (int32_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(format.FontIds[slot], 3);
        EXPECT_EQ(format.Bold[slot], CCharFormat::kSwitchUnset);
    }
    EXPECT_EQ(format.CommonFont, 3);
    EXPECT_EQ(format.FormatFlags, CCharFormat::kOneFont | CCharFormat::kOneBold | CCharFormat::kOneItalic);

    const CCharEffects effects = MakeDocCharEffects(*layout);
    EXPECT_EQ(effects.SlantHAngle, -40);
    EXPECT_EQ(effects.OpenFacePattern, 1050);
    EXPECT_EQ(effects.CharColor, 0);
}

TEST(LayoutCharFormatTest, PageLevelResolvesSharedSlotsAgainstItsOwnSlots) {
    auto layout = DefaultLayout();
    CCharFormat format = MakeDocCharFormat(*layout);
    CAreaFormat body{};
    UnsetAreaFormat(body);
    const CCharFormat before = format;
    MergePageCharFormat(format, body);
    EXPECT_TRUE(format == before) << "an unset body changes nothing";

    // Slots 1 and 3 refer to slots of this same level: -2 takes slot 0's 8 and -3 takes slot 2's
    // 9. The result 8, 8, 9, 9 is no longer one font, so kOneFont must be cleared.
    body.FontIds[0] = 8;
    body.FontIds[2] = 9;
    body.FontIds[1] = -2;
    body.FontIds[3] = -3;
    // In mode 1 the shift is absolute and taken unscaled, so 30 stays 30, unlike the tenfold value
    // of mode 0.
    body.BaseShiftMode = 1;
    body.BaseShift = 30;
    body.CharColor = 0x123;
    MergePageCharFormat(format, body);
    EXPECT_EQ(format.FontIds[1], 8);
    EXPECT_EQ(format.FontIds[3], 9);
    EXPECT_EQ(format.FormatFlags & CCharFormat::kOneFont, 0u);
    EXPECT_EQ(format.BaseShift, 30);
    EXPECT_EQ(format.BaseShiftAbsolute, 1);

    CCharEffects effects = MakeDocCharEffects(*layout);
    MergePageCharEffects(effects, body);
    EXPECT_EQ(effects.CharColor, 0) << "the page level takes no colour";
}

// The character size set at any combination of the levels below the document: the lowest
// level that sets it wins.
TEST(LayoutCharFormatTest, TheLowestLevelThatSetsTheSizeWins) {
    // Listed from the highest level to the lowest, in the order of the merges below. The values
    // serve as bit numbers in the mask, so five levels give 32 combinations.
    enum Level { kPage, kParaStyle, kParaData, kRunStyle, kRecord, kLevelCount };
    auto layout = DefaultLayout();
    layout->Body.CharSize = 100;
    for (uint32_t mask = 0; mask < (1u << kLevelCount); ++mask) {
        SCOPED_TRACE(mask);
        auto sets = [&](Level level) { return (mask & (1u << level)) != 0; };
        // Gives each level a size of its own, 200 to 240, so the result tells which level won.
        // With mask 10, the paragraph style sets 210 and the run style 230, and 230 is expected.
        const auto sizeOf = [](Level level) { return 200 + 10 * static_cast<int32_t>(level); };
        CAreaFormat page{};
        UnsetAreaFormat(page);
        if (sets(kPage)) page.CharSize = sizeOf(kPage);
        CTextLayoutStyle paraStyle{};
        ResetTextLayoutStyle(paraStyle);
        if (sets(kParaStyle)) paraStyle.CharSize = sizeOf(kParaStyle);
        CParaAttrData data{};
        data.Reset();
        if (sets(kParaData)) data.CharSize = static_cast<uint16_t>(sizeOf(kParaData));
        CTextLayoutStyle runStyle{};
        ResetTextLayoutStyle(runStyle);
        if (sets(kRunStyle)) runStyle.CharSize = sizeOf(kRunStyle);
        CTextAttrRecord record = CTextAttrRecord::Blank();
        if (sets(kRecord)) record.CharSize = static_cast<uint16_t>(sizeOf(kRecord));

        // Each merge overwrites what the levels before it set, so these calls must run from the
        // document down to the record. The last argument of MergeStyleFormat separates the run
        // style from the paragraph style.
        CCharFormat format = MakeDocCharFormat(*layout);
        MergePageCharFormat(format, page);
        MergeStyleFormat(format, paraStyle, false);
        MergeParaDataFormat(format, data);
        MergeStyleFormat(format, runStyle, true);
        MergeCharRecordFormat(format, record);

        int32_t expected = 100;
        // Walks the levels in the same order and keeps the last size set; with an empty mask the
        // document's 100 remains.
        for (int32_t level = kPage; level < kLevelCount; ++level) {
            if (sets(static_cast<Level>(level))) expected = sizeOf(static_cast<Level>(level));
        }
        EXPECT_EQ(format.CharSize, expected);
    }
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

TEST(LayoutCharFormatTest, SubAreaLevelsTakeTheirOwnFields) {
    CAreaFormat area{};
    UnsetAreaFormat(area);
    area.CharSize = 300;
    area.RotateAngle = 9;
    area.UnderLine = 1;
    area.SlantHAngle = 3;
    area.BoldEdge = 4;
    area.CharColor = 0x55;
    area.Shadow = 2;

    // Both formats start zeroed, so a 0 after the merge means the field was not taken. Only the
    // layout box takes the angle, ten times 9, and marks the underline as a decoration.
    CCharFormat plain{};
    MergeSubAreaCharFormat(plain, area, SubAreaKind::kArea);
    EXPECT_EQ(plain.CharSize, 300);
    EXPECT_EQ(plain.RotateAngle, 0) << "rotation only from a layout box";
    EXPECT_EQ(plain.DecorationsPresent, 0);
    CCharFormat box{};
    MergeSubAreaCharFormat(box, area, SubAreaKind::kLayoutBox);
    EXPECT_EQ(box.RotateAngle, 90);
    EXPECT_EQ(box.DecorationsPresent, 1);

    // The slant of 3 becomes 30 and the shadow passes for each kind. Colour comes only from a
    // layout box, and a footnote leaves out the bold edge as well.
    const struct {
        SubAreaEffects kind;
        int32_t slant, boldEdge, color, shadow;
    } cases[] = {{SubAreaEffects::kLayoutBox, 30, 4, 0x55, 2},
                 {SubAreaEffects::kDecoration, 30, 4, -1, 2},
                 {SubAreaEffects::kFootnote, 30, -1, -1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Starts with -1 in each field, so a -1 afterwards shows that the merge left the field
        // alone.
        CCharEffects effects{-1, -1, -1, -1, -1, -1, -1, -1};
        MergeSubAreaCharEffects(effects, area, c.kind);
        EXPECT_EQ(effects.SlantHAngle, c.slant);
        EXPECT_EQ(effects.BoldEdge, c.boldEdge);
        EXPECT_EQ(effects.CharColor, c.color);
        EXPECT_EQ(effects.Shadow, c.shadow);
        EXPECT_EQ(effects.SlantVAngle, -1) << "unset in the area";
    }
}

}  // namespace
}  // namespace vlk
