/*
 * Checks how a paragraph attribute is resolved through levels that run from the paragraph data
 * over its style, the area record and the page style down to the document page layout.
 * ParagraphLevels owns one record per level and hands the resolvers a view of them, so a test
 * changes a record and resolves again to see the effect. The kAttrs table says how an attribute is
 * written at each level, and one test walks it with every possible winning level. The other tests
 * cover what the table cannot express: indents as a group, the character levels, and line gap and
 * spacing of the paragraph alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "control/areas/paragraph_cascade.h"
#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {
namespace {

// Sets the record's two-bit AreaFlag240 switch, marking the record as not blank.
void SetFlag240Switch(CTextAttrRecord& record, uint32_t value) {
    // Both bits are cleared before the new value goes in, so a second call replaces the old
    // setting; an OR alone would turn 1 followed by 2 into 3.
    record.Flags = (record.Flags & ~(3u << CTextAttrRecord::kAreaFlag240SwitchShift)) |
                   (value << CTextAttrRecord::kAreaFlag240SwitchShift) | CTextAttrRecord::kNotBlank;
}

// One record per level with every field unset (the document page layout at its defaults).
struct ParagraphLevels {
    // Value-initialized zeros are not enough here, because 0 is a real setting at these levels (an
    // indent mode of 0 or an AreaFlag240 of 0 wins the search). Each record must therefore be put
    // into its unset state first.
    ParagraphLevels() {
        FillDefaultAttrs(&charRecord, 1);
        ResetTextLayoutStyle(charStyle);
        data.Reset();
        ResetTextLayoutStyle(style);
        UnsetAreaFormat(area);
        UnsetPageLayoutStyle(page);
        DefaultDocPageLayout(doc);
    }

    // The view points at the members of this object, so it must not outlive it, and later changes
    // to the records show through it. It has no field records; a test that needs them assigns
    // FieldRecords on the returned view.
    AreaLevels Levels() const { return {&charRecord, &charStyle, {}, &data, &style, &area, &page, &doc}; }

    CTextAttrRecord charRecord{};
    CTextLayoutStyle charStyle{};
    CParaAttrData data{};
    CTextLayoutStyle style{};
    CAreaFormat area{};
    CPageLayoutStyle page{};
    CDocPageLayout doc{};
};

// How one attribute is set at each level and read back. The paragraph data sets its own value
// (a switch reads back as 0 or 1); the other levels take the value given.
struct AttrAtLevels {
    const char* Name;
    // A plain function pointer, which fits the functions below and, for the setters, lambdas
    // without captures.
    Resolved<int32_t> (*Resolve)(const AreaLevels&);
    void (*SetData)(CParaAttrData&);  // null: the paragraph data has no such field
    // What the resolver reports after SetData has run, which can differ from what was stored: a
    // hyphenation switch of 1 reads back as 0, a forbidden mode switch of 3 as 1, and a packing
    // mode of 0x1207 as 7.
    int32_t DataValue;
    void (*SetStyle)(CTextLayoutStyle&, int32_t);
    void (*SetFormat)(CAreaFormat&, int32_t);  // the area record and the page style's body
    void (*SetDoc)(CDocPageLayout&, int32_t);
};

// The attribute is a template argument because a function pointer cannot carry it as state; each
// instance then has the signature that Resolve needs.
template <ParaAttr Attr>
Resolved<int32_t> Single(const AreaLevels& levels) {
    return ResolveParaAttr(levels, Attr);
}

// Reduces the group to its head indent but keeps the source of the whole group, so the table can
// treat indents as a single number.
Resolved<int32_t> IndentHeadValue(const AreaLevels& levels) {
    const Resolved<IndentSet> indents = ResolveIndents(levels);
    return {indents.Value.Head, indents.Source};
}

// Drops the absolute or relative mode of the pair, so a row may set either mode without changing
// the expected number.
Resolved<int32_t> TopSpaceValue(const AreaLevels& levels) {
    const Resolved<SpacingPair> space = ResolveParaSpace(levels, ParaSpaceSide::Top);
    return {space.Value.Value, space.Source};
}

// The same attribute can lie under different names: AreaFlag349 is entry 2 of AreaFlags347 in a
// style or format but DocFlag4880 in the document layout, and there the forbidden and packing
// modes lie outside Body. Each row therefore needs a document setter of its own, while one format
// setter serves both the area record and the page style's body.
const std::array<AttrAtLevels, 8> kAttrs{{
    {"Alignment", Single<ParaAttr::Alignment>, [](CParaAttrData& d) { d.Alignment = 2; }, 2,
     [](CTextLayoutStyle& s, int32_t v) { s.Alignment = static_cast<uint8_t>(v); },
     [](CAreaFormat& f, int32_t v) { f.AreaFlag44 = static_cast<uint8_t>(v); },
     [](CDocPageLayout& l, int32_t v) { l.Body.AreaFlag44 = static_cast<uint8_t>(v); }},
    {"Hyphenation",
     Single<ParaAttr::Hyphenation>,
     [](CParaAttrData& d) { CParaAttrData::SetSwitch(d.Switches1, CParaAttrData::kHyphenationShift, 1); },
     0,
     [](CTextLayoutStyle& s, int32_t v) { s.Hyphenation = static_cast<uint8_t>(v); },
     [](CAreaFormat& f, int32_t v) { f.Hyphenation = static_cast<uint8_t>(v); },
     [](CDocPageLayout& l, int32_t v) { l.Body.Hyphenation = static_cast<uint8_t>(v); }},
    {"Wordwrap", Single<ParaAttr::Wordwrap>, nullptr, 0,
     [](CTextLayoutStyle& s, int32_t v) { s.Wordwrap = static_cast<uint8_t>(v); },
     [](CAreaFormat& f, int32_t v) { f.Wordwrap = static_cast<uint8_t>(v); },
     [](CDocPageLayout& l, int32_t v) { l.Body.Wordwrap = static_cast<uint8_t>(v); }},
    {"ForbiddenMode",
     Single<ParaAttr::ForbiddenMode>,
     [](CParaAttrData& d) { CParaAttrData::SetSwitch(d.Switches2, CParaAttrData::kForbiddenModeShift, 3); },
     1,
     [](CTextLayoutStyle& s, int32_t v) { s.ForbiddenMode = static_cast<uint8_t>(v); },
     [](CAreaFormat& f, int32_t v) { f.ForbiddenMode = static_cast<uint8_t>(v); },
     [](CDocPageLayout& l, int32_t v) { l.ForbiddenMode = static_cast<uint8_t>(v); }},
    {"PackingMode", Single<ParaAttr::PackingMode>, [](CParaAttrData& d) { d.PackingMode = 0x1207; }, 7,
     [](CTextLayoutStyle& s, int32_t v) { s.PackingMode = static_cast<uint8_t>(v); },
     [](CAreaFormat& f, int32_t v) { f.PackingMode = static_cast<uint8_t>(v); },
     [](CDocPageLayout& l, int32_t v) { l.PackingMode = static_cast<uint8_t>(v); }},
    {"AreaFlag349", Single<ParaAttr::AreaFlag349>, [](CParaAttrData& d) { d.AreaFlag349 = 9; }, 9,
     [](CTextLayoutStyle& s, int32_t v) { s.AreaFlags347[2] = static_cast<uint8_t>(v); },
     [](CAreaFormat& f, int32_t v) { f.AreaFlags347[2] = static_cast<uint8_t>(v); },
     [](CDocPageLayout& l, int32_t v) { l.DocFlag4880 = static_cast<uint8_t>(v); }},
    {"IndentHead",
     IndentHeadValue,
     [](CParaAttrData& d) {
         // The switch is what makes the paragraph data supply the indents; the value in Indents[0]
         // only fills the group.
         CParaAttrData::SetSwitch(d.Switches1, CParaAttrData::kIndentShift, 2);
         d.Indents[0] = 77;
     },
     77,
     [](CTextLayoutStyle& s, int32_t v) {
         // The mode is set along with the value because the group is taken from the level that
         // sets the mode.
         s.IndentMode = 1;
         s.IndentHead = v;
     },
     [](CAreaFormat& f, int32_t v) {
         f.AreaFlag24 = 1;
         f.AreaValues28[0] = v;
     },
     [](CDocPageLayout& l, int32_t v) {
         l.Body.AreaFlag24 = 1;
         l.Body.AreaValues28[0] = v;
     }},
    {"ParaTopSpace",
     TopSpaceValue,
     [](CParaAttrData& d) {
         CParaAttrData::SetSwitch(d.Switches1, CParaAttrData::kTopSpaceShift, 1);
         d.ParaTopSpace = 55;
     },
     55,
     [](CTextLayoutStyle& s, int32_t v) {
         s.ParaTopSpaceMode = 0;
         s.ParaTopSpace = v;
     },
     [](CAreaFormat& f, int32_t v) {
         f.AreaFlag8 = 0;
         f.AreaValue12 = v;
     },
     [](CDocPageLayout& l, int32_t v) {
         l.Body.AreaFlag8 = 0;
         l.Body.AreaValue12 = v;
     }},
}};

// Filling the levels below the winner is what proves the precedence. With winner 2, the area
// record holds 4, the page style 5 and the document 6, so the result must be 4 from AreaRecord; a
// search from the wrong end would return 6.
TEST(ParagraphCascadeTest, TheNearestLevelThatSetsAnAttributeWinsAndIsReported) {
    struct Level {
        AttrSource Source;
        int32_t Value;  // what the level holds (the paragraph data: the row's own value)
    };
    // Nearest level first, the order the loops rely on. The values 3 to 6 differ, so a wrong level
    // shows in the value as well as in the source.
    constexpr std::array<Level, 5> kLevels{{{AttrSource::ParaData, 0},
                                            {AttrSource::ParaStyle, 3},
                                            {AttrSource::AreaRecord, 4},
                                            {AttrSource::PageStyle, 5},
                                            {AttrSource::DocPageLayout, 6}}};
    for (const AttrAtLevels& attr : kAttrs) {
        for (size_t winner = 0; winner < kLevels.size(); ++winner) {
            // An attribute without a field in the paragraph data cannot win there, so its first
            // winner is the paragraph style.
            if (winner == 0 && attr.SetData == nullptr) {
                continue;
            }
            SCOPED_TRACE(std::string(attr.Name) + " set from level " + std::to_string(winner));
            // The winning level and every level below it hold a value; those above it are unset.
            ParagraphLevels levels;
            for (size_t level = winner; level < kLevels.size(); ++level) {
                const int32_t value = kLevels[level].Value;
                switch (kLevels[level].Source) {
                    case AttrSource::ParaData:
                        if (attr.SetData != nullptr) {
                            attr.SetData(levels.data);
                        }
                        break;
                    case AttrSource::ParaStyle: attr.SetStyle(levels.style, value); break;
                    case AttrSource::AreaRecord: attr.SetFormat(levels.area, value); break;
                    case AttrSource::PageStyle: attr.SetFormat(levels.page.Body, value); break;
                    default: attr.SetDoc(levels.doc, value); break;
                }
            }
            const Resolved<int32_t> resolved = attr.Resolve(levels.Levels());
            EXPECT_EQ(resolved.Source, kLevels[winner].Source);
            EXPECT_EQ(resolved.Value, winner == 0 ? attr.DataValue : kLevels[winner].Value);
        }
    }
}

// The mode and the four indents come from one level together. The numbers 10 to 13 differ so that
// a mixed-up index would show.
TEST(ParagraphCascadeTest, IndentsComeAsAGroupFromTheLevelThatSetsTheMode) {
    ParagraphLevels levels;
    levels.page.Body.AreaFlag24 = 1;
    levels.page.Body.AreaValues28[0] = 10;  // head
    levels.page.Body.AreaValues28[1] = 11;  // end
    levels.page.Body.AreaValues28[2] = 12;  // head shift base
    levels.page.Body.AreaValues28[3] = 13;  // end shift base
    levels.doc.Body.AreaValues28[0] = 99;   // not taken: the page style sets the mode
    const Resolved<IndentSet> indents = ResolveIndents(levels.Levels());
    EXPECT_EQ(indents.Source, AttrSource::PageStyle);
    EXPECT_EQ(indents.Value.Mode, 1);
    EXPECT_EQ(indents.Value.Head, 10);
    EXPECT_EQ(indents.Value.End, 11);
    EXPECT_EQ(indents.Value.HeadShiftBase, 12);
    EXPECT_EQ(indents.Value.EndShiftBase, 13);
    EXPECT_EQ(IndentOf(indents.Value, IndentKind::EndShiftBase), 13);

    // The paragraph data's indent switch: 1 relative (mode 0), 2 absolute (mode 1).
    CParaAttrData::SetSwitch(levels.data.Switches1, CParaAttrData::kIndentShift, 1);
    // The paragraph data takes over although only its switch was set and the page style still
    // holds its mode.
    EXPECT_EQ(ResolveIndents(levels.Levels()).Value.Mode, 0);
    EXPECT_EQ(ResolveIndents(levels.Levels()).Source, AttrSource::ParaData);
}

// Once the style sets the mode, the indents it leaves unset come out as 0 instead of as the unset
// marker.
TEST(ParagraphCascadeTest, AnIndentTheGroupLeavesUnsetCountsAsNone) {
    ParagraphLevels levels;
    levels.style.IndentMode = 0;
    levels.style.IndentHead = 1;  // the other three stay unset
    const Resolved<IndentSet> indents = ResolveIndents(levels.Levels());
    ASSERT_EQ(indents.Source, AttrSource::ParaStyle);
    EXPECT_EQ(indents.Value.Head, 1);
    EXPECT_EQ(indents.Value.End, 0);
    EXPECT_EQ(indents.Value.HeadShiftBase, 0);
    EXPECT_EQ(indents.Value.EndShiftBase, 0);
}

// Levels are switched on from the farthest to the nearest while the earlier ones stay set. The
// expected value changes between 0 and 1 at each new winner, so a level that was passed over would
// be noticed.
TEST(ParagraphCascadeTest, AreaFlag240TakesTheCharacterLevelsFirst) {
    ParagraphLevels levels;
    levels.doc.Body.AreaFlag240 = 0;
    std::array<CTextAttrRecord, 2> fields{};
    FillDefaultAttrs(fields.data(), static_cast<int32_t>(fields.size()));
    AreaLevels view = levels.Levels();
    view.FieldRecords = fields;
    EXPECT_EQ(ResolveAreaFlag240(view).Source, AttrSource::DocPageLayout);

    SetFlag240Switch(fields[0], 2);  // the outer field: on
    EXPECT_EQ(ResolveAreaFlag240(view).Source, AttrSource::EnclosingField);
    EXPECT_EQ(ResolveAreaFlag240(view).Value, 1);

    // The inner field is asked before the outer one, but a switch of 3 does not end the search, so
    // the outer field's 2 still gives 1.
    SetFlag240Switch(fields[1], 3);  // 3 says nothing
    EXPECT_EQ(ResolveAreaFlag240(view).Value, 1);

    // Here 0 is a setting, not a blank, and it overrides the 1 from the field.
    levels.charStyle.StyleFlag268 = 0;
    EXPECT_EQ(ResolveAreaFlag240(view).Source, AttrSource::CharStyle);
    EXPECT_EQ(ResolveAreaFlag240(view).Value, 0);

    SetFlag240Switch(levels.charRecord, 2);
    EXPECT_EQ(ResolveAreaFlag240(view).Source, AttrSource::CharRecord);
    EXPECT_EQ(ResolveAreaFlag240(view).Value, 1);
}

// The result is empty when neither the paragraph data nor its style says anything, even though the
// document layout has its defaults. A caller can thus tell "not set" from a real value.
TEST(ParagraphCascadeTest, LineGapAndLineSpacingOfTheParagraphAlone) {
    ParagraphLevels levels;
    EXPECT_FALSE(ResolveParaLineGap(levels.Levels()).has_value());
    EXPECT_FALSE(ResolveParaLineSpacing(levels.Levels()).has_value());

    levels.style.StyleFlag11 = 0;
    levels.style.StyleValue12 = 500;
    levels.style.LineSpacingType = 8;
    levels.style.LineSpacing = 700;
    ASSERT_TRUE(ResolveParaLineGap(levels.Levels()).has_value());
    EXPECT_EQ(ResolveParaLineGap(levels.Levels())->Value.Value, 500);
    EXPECT_EQ(ResolveParaLineSpacing(levels.Levels())->Value.Type, 8);

    // Switch 2 means an absolute gap. It wins over the relative 500 of the style, which stays set.
    CParaAttrData::SetSwitch(levels.data.Switches1, CParaAttrData::kLineGapShift, 2);
    levels.data.LineGap = 120;
    const auto gap = ResolveParaLineGap(levels.Levels());
    EXPECT_EQ(gap->Source, AttrSource::ParaData);
    EXPECT_EQ(gap->Value.Absolute, 1);
    EXPECT_EQ(gap->Value.Value, 120);
}

}  // namespace
}  // namespace vlk
