/*
 * Overlays several decoration sources on the slots of a chain and checks which source wins.
 * ChainSlots gives the base, and each case fills a CDecorationSources whose pointers refer to
 * local records, so those records must outlive the call to BuildCharDecorations. The first test
 * stacks a run record, two nested fields, a character style and an own record. The second takes
 * the route for break characters, where the kind of the innermost field decides whether the own
 * record shows at all.
 */
#include <gtest/gtest.h>

#include "control/styles/char_decorations.h"

namespace vlk {
namespace {

CDecorations ChainSlots() {
    CDecorations slots;
    ClearDecorations(slots);
    slots.UnderLine = 1;
    slots.StrikeThrough = 1;
    slots.PatternDensity = 100;
    slots.DecoColor = slots.DecoColorCopy = 0x10;
    // No source in these tests sets a mark of 2, so one that leaked from here would show.
    slots.Mark = 2;  // never taken from the chain
    return slots;
}

CTextLayoutStyle StyleWithoutSettings() {
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    return style;
}

TEST(CharDecorationsTest, LaterSourcesOverrideEarlierOnes) {
    CTextAttrRecord run = CTextAttrRecord::Blank();
    // 150 comes out as pattern number 50 with density 0, which also replaces the chain's density
    // of 100.
    run.Pattern = 150;
    run.SetUnderLine(9);  // the run record gives only pattern and colour
    CTextAttrRecord fields[2] = {CTextAttrRecord::Blank(), CTextAttrRecord::Blank()};
    // Both fields set the underline but only the outer one sets a mark: 3 must replace 2, while
    // mark 1 survives an inner field that leaves it unset.
    fields[0].SetUnderLine(2);
    fields[0].SetMark(1);
    fields[1].SetUnderLine(3);
    CTextLayoutStyle style = StyleWithoutSettings();
    style.StrikeThrough = 4;
    CTextAttrRecord own = CTextAttrRecord::Blank();
    own.DecoColor = 0x20;
    own.Flags |= CTextAttrRecord::kNotBlank;  // the colour is set directly, not by a setter

    CDecorationSources sources;
    sources.RunRecord = &run;
    sources.FieldsOutermostFirst = fields;
    sources.InnermostFieldKind = 7;
    sources.CharStyle = &style;
    sources.Own = &own;

    const CDecorations d = BuildCharDecorations(ChainSlots(), sources);
    EXPECT_EQ(d.PatternNumber, 50);
    EXPECT_EQ(d.PatternDensity, 0);
    EXPECT_EQ(d.UnderLine, 3) << "innermost field last";
    EXPECT_EQ(d.Mark, 1) << "from the outer field";
    EXPECT_EQ(d.StrikeThrough, 4) << "character style";
    EXPECT_EQ(d.DecoColor, 0x20) << "own record";
    EXPECT_EQ(d.DecoColorCopy, 0x20);

    // Nothing over the chain: its slots, without its mark.
    const CDecorations plain = BuildCharDecorations(ChainSlots(), CDecorationSources{});
    EXPECT_EQ(plain.UnderLine, 1);
    EXPECT_EQ(plain.PatternDensity, 100);
    EXPECT_EQ(plain.Mark, 0);
}

TEST(CharDecorationsTest, BreakCharactersHaveNoneExceptInDecoratedFields) {
    CTextAttrRecord own = CTextAttrRecord::Blank();
    own.SetUnderLine(2);
    own.SetUpperLine(5);
    own.DecoColor = 0x30;
    const struct {
        const char* name;
        int32_t fieldKind;
        bool withOwn;
        int32_t underLine, upperLine, decoColor;
    } cases[] = {
        {"outside fields", -1, true, 0, 0, 0},
        {"in a plain field", 12, true, 0, 0, 0},
        {"in a kind 65 field", 65, true, 2, 0, 0x30},
        {"in a kind 66 field", 66, true, 2, 0, 0x30},
        {"in a kind 65 field without a record", 65, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDecorationSources sources;
        sources.BreakChar = true;
        sources.InnermostFieldKind = c.fieldKind;
        sources.Own = c.withOwn ? &own : nullptr;
        const CDecorations d = BuildCharDecorations(ChainSlots(), sources);
        EXPECT_EQ(d.UnderLine, c.underLine);
        EXPECT_EQ(d.UpperLine, c.upperLine);
        // The chain's strikethrough of 1 is dropped for a break character, even in kinds 65 and
        // 66, where the own record still counts.
        EXPECT_EQ(d.StrikeThrough, 0);
        EXPECT_EQ(d.DecoColor, c.decoColor);
        EXPECT_EQ(d.PatternDensity, 0);
    }
}

}  // namespace
}  // namespace vlk
