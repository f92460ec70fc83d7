/*
 * Tests the attribute cascade, in which nested levels, from a character's own record out to the
 * document's page layout, may each give a value and the nearest one that does so answers. A test
 * starts from a LevelRecords, writes values that differ from level to level, and passes the
 * pointers from Levels() to a resolver. It then checks the resolved value and in most cases the
 * reported source, since a right value alone does not show where it came from.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "control/areas/attribute_cascade.h"
#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {
namespace {

// One record per level, every field unset; a test sets the levels it needs.
struct LevelRecords {
    LevelRecords() {
        FillDefaultAttrs(&charRecord, 1);
        FillDefaultAttrs(fields.data(), static_cast<int32_t>(fields.size()));
        ResetTextLayoutStyle(charStyle);
        paraData.Reset();
        // The line-length and tab switches start cleared, so the paragraph data gives neither
        // until a test calls SetSwitch; a set switch would hide the paragraph style, page and
        // document behind it.
        paraData.Switches1 = 0;
        ResetTextLayoutStyle(paraStyle);
        UnsetAreaFormat(area);
        UnsetPageLayoutStyle(page);
        DefaultDocPageLayout(doc);
    }

    // The result holds pointers into this object, so it must not outlive the LevelRecords it came
    // from.
    AreaLevels Levels() const {
        return {&charRecord, &charStyle, fields, &paraData, &paraStyle, &area, &page, &doc, true};
    }

    CTextAttrRecord charRecord{};
    CTextLayoutStyle charStyle{};
    std::array<CTextAttrRecord, 2> fields{};  // outermost first
    CParaAttrData paraData{};
    CTextLayoutStyle paraStyle{};
    CAreaFormat area{};
    CPageLayoutStyle page{};
    CDocPageLayout doc{};
};

// Both flags go with the colour: a record without kNotBlank counts as blank and is passed over
// whatever its CharColor holds.
void SetRecordColor(CTextAttrRecord& record, uint32_t color) {
    record.CharColor = color;
    record.Flags |= CTextAttrRecord::kNotBlank | CTextAttrRecord::kCharColorBit;
}

// The levels in cascade order, nearest first; each test row sets a colour at `from` and at
// every farther level, and expects the nearest of them to win.
enum Level { kRecord, kCharStyle, kInnerField, kOuterField, kParaData, kParaStyle, kArea, kPage, kDoc };

// The colour encodes its level, 0x100 plus the enum value, so a wrong answer shows which level it
// came from: kParaStyle is 5 and writes 0x105.
void SetColorAt(LevelRecords& r, Level level) {
    const uint32_t color = 0x100u + level;
    switch (level) {
        case kRecord: SetRecordColor(r.charRecord, color); break;
        case kCharStyle: r.charStyle.CharColor = color; break;
        // The array runs outermost first while the cascade runs nearest first, so the outer field
        // is index 0 although it is asked after index 1.
        case kOuterField: SetRecordColor(r.fields[0], color); break;
        case kInnerField: SetRecordColor(r.fields[1], color); break;
        case kParaData: r.paraData.CharColor = color; break;
        case kParaStyle: r.paraStyle.CharColor = color; break;
        case kArea: r.area.CharColor = color; break;
        case kPage: r.page.Body.CharColor = color; break;
        case kDoc: r.doc.Body.CharColor = color; break;
    }
}

TEST(AttributeCascadeTest, NearestLevelThatSetsTheCharColorWins) {
    struct Case {
        Level nearestSet;
        AttrSource source;
    };
    const Case cases[] = {
        {kRecord, AttrSource::CharRecord},        {kCharStyle, AttrSource::CharStyle},
        {kInnerField, AttrSource::EnclosingField}, {kOuterField, AttrSource::EnclosingField},
        {kParaData, AttrSource::ParaData},        {kParaStyle, AttrSource::ParaStyle},
        {kArea, AttrSource::AreaRecord},
        // The page style and the document give no colour: the default 0.
        {kPage, AttrSource::DocPageLayout},       {kDoc, AttrSource::DocPageLayout},
    };
    for (const Case& c : cases) {
        LevelRecords records;
        // With kInnerField as the nearest, levels 2 to 8 receive 0x102 to 0x108 and the two nearer
        // ones stay unset; the answer must be 0x102 from EnclosingField.
        for (int level = c.nearestSet; level <= kDoc; ++level) {
            SetColorAt(records, static_cast<Level>(level));
        }
        const Resolved<uint32_t> color = ResolveCharColor(records.Levels());
        EXPECT_EQ(color.Source, c.source) << "nearest set level " << c.nearestSet;
        // Colours written to the page style and the document, 0x107 and 0x108, must not come back:
        // once only those are set the value is 0.
        const uint32_t expected = c.nearestSet >= kPage ? 0u : 0x100u + c.nearestSet;
        // Both field rows report EnclosingField, so only the value, 0x102 or 0x103, shows that the
        // inner field goes before the outer one.
        EXPECT_EQ(color.Value, expected) << "nearest set level " << c.nearestSet;
    }
}

TEST(AttributeCascadeTest, AbsentAndBlankLevelsAreSkipped) {
    LevelRecords records;
    records.charRecord.CharColor = 0x11;  // NotBlank clear: the record counts as blank
    SetColorAt(records, kDoc);
    AreaLevels levels = records.Levels();
    levels.CharStyle = nullptr;
    levels.ParaData = nullptr;
    levels.ParaStyle = nullptr;
    levels.AreaRecord = nullptr;
    levels.PageStyle = nullptr;  // an unknown page style: the document answers
    EXPECT_EQ(ResolveCharColor(levels).Source, AttrSource::DocPageLayout);
    EXPECT_EQ(ResolveCharColor(levels).Value, 0u);
}

TEST(AttributeCascadeTest, NearestParagraphLevelGivesTheCharsPerLine) {
    enum ParaLevel { kData, kStyle, kAreaLevel, kPageLevel, kDocLevel };
    const AttrSource sources[] = {AttrSource::ParaData, AttrSource::ParaStyle, AttrSource::AreaRecord,
                                  AttrSource::PageStyle, AttrSource::DocPageLayout};
    for (int nearest = kData; nearest <= kDocLevel; ++nearest) {
        LevelRecords r;
        for (int level = nearest; level <= kDocLevel; ++level) {
            const int16_t count = static_cast<int16_t>(40 + level);
            switch (level) {
                case kData:
                    r.paraData.LineValue = static_cast<uint16_t>(count);
                    // The switch decides how LineValue is read: kSwitchOff makes it a count of
                    // characters per line, kSwitchOn a character spacing, as the spacing test
                    // below uses it.
                    CParaAttrData::SetSwitch(r.paraData.Switches1, CParaAttrData::kLineLengthShift,
                                             CParaAttrData::kSwitchOff);
                    break;
                case kStyle:
                    r.paraStyle.LineLengthMode = 0;
                    r.paraStyle.LineLength = count;
                    break;
                case kAreaLevel: r.area.CharCount = count; break;
                case kPageLevel: r.page.Body.CharCount = count; break;
                default: r.doc.Body.CharCount = count; break;
            }
        }
        const Resolved<int32_t> count = ResolveCharsPerLine(r.Levels());
        EXPECT_EQ(count.Source, sources[nearest]) << nearest;
        EXPECT_EQ(count.Value, 40 + nearest) << nearest;
    }
}

TEST(AttributeCascadeTest, PitchModeFollowsTheLineLengthSwitchThenTheColumnType) {
    LevelRecords r;
    r.doc.Body.ColumnType = 0;
    EXPECT_EQ(ResolvePitchMode(r.Levels()).Value, 0);
    r.page.Body.ColumnType = 1;
    EXPECT_EQ(ResolvePitchMode(r.Levels()).Value, 1);
    EXPECT_EQ(ResolvePitchMode(r.Levels()).Source, AttrSource::PageStyle);
    // The page style still says 1, but a paragraph that fixes its characters per line overrides
    // the column type and gives 0.
    CParaAttrData::SetSwitch(r.paraData.Switches1, CParaAttrData::kLineLengthShift, CParaAttrData::kSwitchOff);
    EXPECT_EQ(ResolvePitchMode(r.Levels()).Value, 0);
    EXPECT_EQ(ResolvePitchMode(r.Levels()).Source, AttrSource::ParaData);
}

TEST(AttributeCascadeTest, ParagraphSpacingComesFromDataThenStyleElseNone) {
    LevelRecords r;
    // With neither paragraph data nor style setting a spacing the result is empty; the document's
    // layout is not used as a fallback here.
    EXPECT_FALSE(ResolveParaCharSpace(r.Levels()).has_value());
    r.paraStyle.CharSpaceMode = 1;
    r.paraStyle.CharSpace = 150;
    ASSERT_TRUE(ResolveParaCharSpace(r.Levels()).has_value());
    EXPECT_EQ(ResolveParaCharSpace(r.Levels())->Value.Value, 150);
    EXPECT_EQ(ResolveParaCharSpace(r.Levels())->Value.Absolute, 1);
    // The style's absolute 150 stays in place, so the results below show that the paragraph data
    // wins, and that its spacing of 64 is relative.
    CParaAttrData::SetSwitch(r.paraData.Switches1, CParaAttrData::kLineLengthShift, CParaAttrData::kSwitchOn);
    r.paraData.LineValue = 64;
    EXPECT_EQ(ResolveParaCharSpace(r.Levels())->Source, AttrSource::ParaData);
    EXPECT_EQ(ResolveParaCharSpace(r.Levels())->Value.Absolute, 0);
    EXPECT_EQ(ResolveParaCharSpace(r.Levels())->Value.Value, 64);
}

TEST(AttributeCascadeTest, TabStopsComeFromDataThenStyleThenDocument) {
    LevelRecords r;
    r.doc.Body.TabCount = 2;
    r.doc.Body.TabPosMode = 0;
    r.doc.Body.TabPositions[0] = 8;
    r.doc.Body.TabPositions[1] = 16;
    Resolved<TabStops> stops = ResolveTabStops(r.Levels());
    EXPECT_EQ(stops.Source, AttrSource::DocPageLayout);
    EXPECT_EQ(stops.Value.Count, 2);
    EXPECT_FALSE(stops.Value.Absolute);
    EXPECT_EQ(stops.Value.Positions[1], 16);

    r.paraStyle.TabPosMode = 1;
    r.paraStyle.TabCount = 1;
    r.paraStyle.TabPositions[0] = 2500;
    stops = ResolveTabStops(r.Levels());
    EXPECT_EQ(stops.Source, AttrSource::ParaStyle);
    EXPECT_TRUE(stops.Value.Absolute);
    EXPECT_EQ(stops.Value.Positions[0], 2500);

    // A count beyond the capacity, as damaged data may hold, is cut to it.
    CParaAttrData::SetSwitch(r.paraData.Switches1, CParaAttrData::kTabShift, CParaAttrData::kSwitchOff);
    r.paraData.TabCount = 500;
    // Index 31 must survive the cut, so the clamp may drop only entries beyond it.
    r.paraData.TabPositions[31] = 99;
    stops = ResolveTabStops(r.Levels());
    EXPECT_EQ(stops.Source, AttrSource::ParaData);
    EXPECT_EQ(stops.Value.Count, TabStops::kMax);
    EXPECT_EQ(stops.Value.Positions[31], 99);
}

}  // namespace
}  // namespace vlk
