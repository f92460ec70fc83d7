/*
 * Checks how character formatting is built up from the page format, paragraph style, paragraph
 * data, character style and character record. The merge functions change one CCharFormat in place,
 * so the order of the calls decides which value stays: a later level wins where it sets the field.
 * A style that was just reset contributes nothing. Decorations and effects are merged into records
 * of their own, while the format notes that decorations are present. The last test covers
 * ResolveStyledCharAttr, which looks up a single attribute through the record, the character
 * style, the fields and the chain value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "control/styles/style_char_format.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_attr_record.h"
#include "tests/control/textstore/char_format_fixture.h"

namespace vlk {
namespace {

// Top of the chain. The page column of the cases below relies on its values, such as size 20,
// ratio 1000 and font 1.
CCharFormat PageFormat() { return test::UniformCharFormat(); }

// Zeroing alone is not enough, because a zero can be a real setting, such as CharSpaceMode 0 in
// the spacing case below. The reset puts in the unset markers that merging skips.
CTextLayoutStyle UnsetStyle() {
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    return style;
}

// The chain below the page: paragraph style, paragraph data, character style, character
// record. A field set at several levels takes the value of the lowest one.
struct ChainCase {
    const char* name;
    std::function<void(CTextLayoutStyle&)> setParaStyle;
    std::function<void(CParaAttrData&)> setPara;
    std::function<void(CTextLayoutStyle&)> setRunStyle;
    std::function<void(CTextAttrRecord&)> setRecord;
    std::function<int32_t(const CCharFormat&)> get;
    // Expected results of get after the merge of each level. A level that does not set the field
    // repeats the value above it.
    int32_t page, paraStyle, para, runStyle, record;
};

TEST(StyleCharFormatTest, EachLevelOverridesTheLevelsAboveIt) {
    // Ratios and angles are stored at a tenth of the format's scale, so a ratio of 90 becomes 900
    // and an angle of 9 becomes 90. In the bold case slot 1 uses the second hex digit from the
    // right of 0xFF4F, which is 4, or 0100 in binary.
    const ChainCase cases[] = {
        {"size", [](CTextLayoutStyle& s) { s.CharSize = 22; }, [](CParaAttrData& d) { d.CharSize = 24; },
         [](CTextLayoutStyle& s) { s.CharSize = 26; }, [](CTextAttrRecord& r) { r.CharSize = 28; },
         [](const CCharFormat& f) { return f.CharSize; }, 20, 22, 24, 26, 28},
        {"horizontal ratio", [](CTextLayoutStyle& s) { s.CharHRatio = 90; }, [](CParaAttrData& d) { d.CharHRatio = 80; },
         [](CTextLayoutStyle& s) { s.CharHRatio = 70; }, [](CTextAttrRecord& r) { r.CharHRatio = 60; },
         [](const CCharFormat& f) { return f.CharHRatio; }, 1000, 900, 800, 700, 600},
        {"rotation", [](CTextLayoutStyle& s) { s.RotateAngle = 9; }, [](CParaAttrData&) {},
         [](CTextLayoutStyle& s) { s.RotateAngle = 18; }, [](CTextAttrRecord& r) { r.RotateAngle = 27; },
         [](const CCharFormat& f) { return f.RotateAngle; }, 0, 90, 90, 180, 270},
        {"font of slot 1",
         [](CTextLayoutStyle& s) {
             s.FontIds[0] = 3;
             // Slot 1 refers to slot 0, so it resolves to font 3 once the paragraph style is
             // merged.
             s.FontIds[1] = CParaAttrData::kFontSameAsSlot0;
         },
         [](CParaAttrData& d) { d.FontIds[1] = 4; }, [](CTextLayoutStyle& s) { s.FontIds[1] = 5; },
         [](CTextAttrRecord& r) { r.Font = 6; }, [](const CCharFormat& f) { return f.FontIds[1]; }, 1, 3, 4, 5, 6},
        {"bold of slot 1",
         [](CTextLayoutStyle& s) { s.StyleWord2 = 0xFF4F; },  // slot 1: bit 3 clear, bit 2 set
         [](CParaAttrData& d) { d.BoldSwitches[1] = 0; },
         [](CTextLayoutStyle& s) { s.StyleWord2 = 0xFF4F; }, [](CTextAttrRecord& r) { r.SetBold(false); },
         [](const CCharFormat& f) { return f.Bold[1]; }, 255, 1, 0, 1, 0},
        {"close spacing", [](CTextLayoutStyle& s) { s.JESpace = 1; },
         [](CParaAttrData& d) { CParaAttrData::SetSwitch(d.Switches2, CParaAttrData::kJESpaceShift, 1); },
         [](CTextLayoutStyle& s) { s.JESpace = 1; }, [](CTextAttrRecord& r) { r.Flags |= 2u << CTextAttrRecord::kJESpaceShift; },
         [](const CCharFormat& f) { return f.JESpace; }, 0, 1, 0, 1, 0},
        {"character spacing only from a character style", [](CTextLayoutStyle& s) {
             // A paragraph style's character spacing is not taken over, so the getter still gives
             // -1 after this level.
             s.CharSpaceMode = 1;
             s.CharSpace = 11;
         },
         [](CParaAttrData&) {},
         [](CTextLayoutStyle& s) {
             s.CharSpaceMode = 0;
             s.CharSpace = 12;
         },
         [](CTextAttrRecord& r) {
             // The unit value 2 in the record becomes mode 1 in the format. The getter packs
             // spacing and mode into one number: 13 * 10 + 1 = 131 here, and 12 * 10 + 0 = 120 for
             // the character style.
             r.Flags |= 2u << CTextAttrRecord::kCharSpaceUnitShift;
             r.CharSpace = 13;
         },
         [](const CCharFormat& f) { return f.CharSpaceGiven ? f.CharSpace * 10 + f.CharSpaceMode : -1; }, -1, -1, -1,
         120, 131},
    };
    // The styles, data, record and format are built anew for each case, so no setting carries over
    // to the next.
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTextLayoutStyle paraStyle = UnsetStyle();
        c.setParaStyle(paraStyle);
        CParaAttrData data{};
        data.Reset();
        c.setPara(data);
        CTextLayoutStyle runStyle = UnsetStyle();
        c.setRunStyle(runStyle);
        CTextAttrRecord record = CTextAttrRecord::Blank();
        c.setRecord(record);

        CCharFormat format = PageFormat();
        EXPECT_EQ(c.get(format), c.page);
        // The last argument is false for a paragraph style and true for a character style.
        // Character spacing and the changed bit depend on it.
        MergeStyleFormat(format, paraStyle, false);
        EXPECT_EQ(c.get(format), c.paraStyle) << "paragraph style";
        MergeParaDataFormat(format, data);
        EXPECT_EQ(c.get(format), c.para) << "paragraph data";
        MergeStyleFormat(format, runStyle, true);
        EXPECT_EQ(c.get(format), c.runStyle) << "character style";
        MergeCharRecordFormat(format, record);
        EXPECT_EQ(c.get(format), c.record) << "character record";
    }
}

TEST(StyleCharFormatTest, AnUnsetStyleChangesNothing) {
    const CTextLayoutStyle style = UnsetStyle();
    CCharFormat format = PageFormat();
    // Merged as a character style, the kind that can also set spacing and the changed bit, so
    // neither may appear for an unset style.
    MergeStyleFormat(format, style, true);
    CCharFormat expected = PageFormat();
    EXPECT_TRUE(format == expected);
    EXPECT_FALSE(StyleSetsDecorations(style));

    // The eight values all differ, so a field that was overwritten or mixed up with another can be
    // noticed.
    CCharEffects effects{1, 2, 3, 4, 5, 6, 7, 8};
    MergeStyleEffects(effects, style);
    EXPECT_EQ(effects.SlantHAngle, 1);
    EXPECT_EQ(effects.ShadowColor, 8);
}

// The same ratio and size are merged twice, and just the last argument differs. A paragraph style
// may alter the values without marking the format as changed.
TEST(StyleCharFormatTest, ChangedBitOnlyForACharacterStyle) {
    CTextLayoutStyle style = UnsetStyle();
    style.CharHRatio = 75;
    style.CharSize = 30;
    CCharFormat format = PageFormat();
    MergeStyleFormat(format, style, false);
    EXPECT_FALSE(format.Changed());
    // Starts again from the page format, so the second result does not build on the first merge.
    format = PageFormat();
    MergeStyleFormat(format, style, true);
    EXPECT_TRUE(format.Changed());
}

TEST(StyleCharFormatTest, DecorationsAndEffectsFromAStyle) {
    CTextLayoutStyle style = UnsetStyle();
    style.UnderLine = 2;
    // The format side holds the number without the hundred: 120 becomes PatternNumber 20 below.
    style.Pattern = 120;
    style.AsideDot = 1;
    style.OpenFacePattern = 40;
    style.SlantVAngle = -5;
    ASSERT_TRUE(StyleSetsDecorations(style));

    CCharFormat format = PageFormat();
    MergeStyleFormat(format, style, false);
    // MergeStyleFormat merely records that decorations exist; their values come from
    // MergeStyleDecorations, which has to be called separately.
    EXPECT_EQ(format.DecorationsPresent, 1);

    CDecorations decorations{};
    MergeStyleDecorations(decorations, style);
    EXPECT_EQ(decorations.UnderLine, 2);
    EXPECT_EQ(decorations.PatternNumber, 20);
    EXPECT_EQ(decorations.AsideDot, 1);

    CCharEffects effects{};
    MergeStyleEffects(effects, style);
    // Effects are scaled by ten like the ratios, and the sign is kept: 40 becomes 400 and -5
    // becomes -50.
    EXPECT_EQ(effects.OpenFacePattern, 400);
    EXPECT_EQ(effects.SlantVAngle, -50);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

// The sources are filled from the weakest to the strongest, and earlier ones stay set. Each new
// value therefore has to win over those already there.
TEST(StyleCharFormatTest, DecorationGettersTakeRecordThenStyleThenFieldsThenChain) {
    // Differs from the values 1 to 4 set below, so a result of 9 can only come from the fallback.
    constexpr int32_t kChain = 9;
    CTextAttrRecord own = CTextAttrRecord::Blank();
    CTextLayoutStyle style = UnsetStyle();
    CTextAttrRecord fields[2] = {CTextAttrRecord::Blank(), CTextAttrRecord::Blank()};  // innermost first
    // Captures by reference, so each call sees the current state of the record, the style and the
    // fields.
    auto underLine = [&](const CTextLayoutStyle* charStyle) {
        return ResolveStyledCharAttr(own, charStyle, fields, ECharAttr::kUnderLine, kChain);
    };
    EXPECT_EQ(underLine(&style), kChain);
    fields[1].SetUnderLine(1);
    EXPECT_EQ(underLine(&style), 1) << "outer field";
    fields[0].SetUnderLine(2);
    EXPECT_EQ(underLine(&style), 2) << "inner field before outer";
    style.UnderLine = 3;
    EXPECT_EQ(underLine(&style), 3) << "character style before fields";
    EXPECT_EQ(underLine(nullptr), 2) << "no character style";
    own.SetUnderLine(4);
    EXPECT_EQ(underLine(&style), 4) << "own record first";

    // Closeness: none anywhere gives 0.
    EXPECT_EQ(ResolveStyledCharAttr(CTextAttrRecord::Blank(), nullptr, {}, ECharAttr::kCloseness, 0), 0);
    // Closeness is taken from this style flag when the record has none.
    style.StyleFlag272 = 1;
    EXPECT_EQ(ResolveStyledCharAttr(CTextAttrRecord::Blank(), &style, {}, ECharAttr::kCloseness, 0), 1);
}

}  // namespace
}  // namespace vlk
