/*
 * Checks how MergeOverridePair folds paragraph overrides into paragraph data under a selection
 * mask. The tests start from FullData, where the settings under test are already given, so a
 * cleared setting and an untouched one look different afterwards. With a null settings pointer the
 * selected settings are cleared; with a pointer they are copied in. In both cases the mask alone
 * decides what is touched.
 */
#include <gtest/gtest.h>


#include "control/textstore/para_override_pair.h"

namespace vlk {
namespace {

// Reads back 0 for not given, 1 for off or relative, and 2 for on or absolute, as the expectations
// below use it.
uint32_t Switch(const CParaAttrData& data, uint32_t shift) { return CParaAttrData::GetSwitch(data.Switches1, shift); }

// Paragraph data with every setting the pair can touch given.
CParaAttrData FullData() {
    CParaAttrData data{};
    data.Reset();
    data.Alignment = 1;
    data.LineEndType = 1;
    data.BasePosition = 1;
    data.ContentLine = 3;
    data.LineSpacingType = 8;
    data.LineSpaceMode = 8;
    data.Indents[0] = 5;
    data.Indents[1] = 6;
    // Off reads back as 1, so both a cleared switch (0) and one that is turned on (2) show up as a
    // change.
    for (uint32_t shift : {CParaAttrData::kIndentShift, CParaAttrData::kLineGapShift, CParaAttrData::kTopSpaceShift,
                           CParaAttrData::kBottomSpaceShift, CParaAttrData::kChainedLineShift,
                           CParaAttrData::kCommentLineShift, CParaAttrData::kLineLengthShift,
                           CParaAttrData::kTabShift}) {
        CParaAttrData::SetSwitch(data.Switches1, shift, CParaAttrData::kSwitchOff);
    }
    return data;
}

TEST(ParaOverridePairTest, WithoutSettingsTheSelectedSettingsAreCleared) {
    CParaOverrideMask mask{};
    CParaAttrData data = FullData();
    MergeOverridePair(nullptr, data, mask);
    const CParaAttrData untouched = FullData();
    EXPECT_TRUE(data == untouched) << "an empty mask changes nothing";

    mask.Alignment = 1;
    // One selected entry of the four is enough to clear the indent switch that they share.
    mask.RelativeIndents[2] = 1;
    mask.LineGap[1] = 1;
    mask.BottomSpaceAbsolute = 1;
    mask.ContentLine = 1;
    mask.Tabs[0] = 1;
    MergeOverridePair(nullptr, data, mask);
    // 255 marks a byte setting as not given; the 16-bit ContentLine uses 0xFFFF for the same.
    EXPECT_EQ(data.Alignment, 255);
    EXPECT_EQ(data.LineEndType, 1);
    EXPECT_EQ(Switch(data, CParaAttrData::kIndentShift), 0u);
    EXPECT_EQ(Switch(data, CParaAttrData::kLineGapShift), 0u);
    EXPECT_EQ(data.LineSpacingType, 255);
    EXPECT_EQ(data.LineSpaceMode, 255);
    EXPECT_EQ(Switch(data, CParaAttrData::kTopSpaceShift), 1u);
    EXPECT_EQ(Switch(data, CParaAttrData::kBottomSpaceShift), 0u);
    EXPECT_EQ(data.BasePosition, 1);
    EXPECT_EQ(data.ContentLine, 0xFFFF);
    EXPECT_EQ(Switch(data, CParaAttrData::kTabShift), 0u);
    EXPECT_EQ(Switch(data, CParaAttrData::kChainedLineShift), 1u);
}

TEST(ParaOverridePairTest, IndentsChangingKindAreZeroedFirst) {
    CParaOverrideSettings settings{};
    settings.Indents[1] = 40;
    // Given but not selected by the mask, so slot 3 must stay 0 in both cases.
    settings.Indents[3] = 70;
    // FullData has relative indents 5 and 6. A relative override keeps kind 1, so only slot 1
    // changes, from 6 to 40. An absolute one changes the kind to 2, and the old 5 must go, since
    // it was measured the other way.
    const struct {
        const char* name;
        bool absolute;
        int16_t expected[4];
        uint32_t kind;
    } cases[] = {
        {"relative over relative keeps the others", false, {5, 40, 0, 0}, 1},
        {"absolute over relative zeroes them", true, {0, 40, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CParaAttrData data = FullData();
        CParaOverrideMask mask{};
        (c.absolute ? mask.AbsoluteIndents : mask.RelativeIndents)[1] = 1;
        MergeOverridePair(&settings, data, mask);
        EXPECT_EQ(Switch(data, CParaAttrData::kIndentShift), c.kind);
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(data.Indents[i], c.expected[i]) << i;
    }
}

TEST(ParaOverridePairTest, SelectedSettingsAreCopied) {
    CParaOverrideSettings settings{};
    settings.Alignment = 3;
    settings.LineSpacingFlag = 8;
    settings.LineSpacingValue = 450;
    settings.ParaTopSpace = 120;
    settings.ChainedLine = 1;
    settings.LineValue = 35;
    settings.TabMode = 1;
    settings.TabCount = 500;  // more than fit: the first kMaxTabs
    // Slot i holds i + 1, so slot 31 must arrive as 32.
    for (int32_t i = 0; i < CParaAttrData::kMaxTabs; ++i) settings.TabPositions[i] = static_cast<int16_t>(i + 1);
    CParaOverrideMask mask{};
    mask.Alignment = 1;
    // Selecting one of the line gap entries brings over both the spacing type and its value.
    mask.LineGap[0] = 1;
    mask.TopSpace = 1;
    mask.ChainedLine = 1;
    mask.LineValue = 1;
    mask.Tabs[1] = 1;

    CParaAttrData data = FullData();
    MergeOverridePair(&settings, data, mask);
    EXPECT_EQ(data.Alignment, 3);
    EXPECT_EQ(data.LineEndType, 1) << "not selected";
    EXPECT_EQ(Switch(data, CParaAttrData::kLineGapShift), 2u);
    EXPECT_EQ(data.LineSpacingType, 8);
    EXPECT_EQ(data.LineSpace, 450);
    EXPECT_EQ(Switch(data, CParaAttrData::kTopSpaceShift), 1u) << "relative without its absolute word";
    EXPECT_EQ(data.ParaTopSpace, 120);
    EXPECT_EQ(Switch(data, CParaAttrData::kChainedLineShift), 2u);
    EXPECT_EQ(data.LineValue, 35);
    EXPECT_EQ(Switch(data, CParaAttrData::kTabShift), 2u);
    EXPECT_EQ(data.TabCount, CParaAttrData::kMaxTabs);
    EXPECT_EQ(data.TabPositions[31], 32);
}

}  // namespace
}  // namespace vlk
