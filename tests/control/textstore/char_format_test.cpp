/*
 * Checks how character formatting is built up in layers. A CCharFormat, CCharEffects or
 * CDecorations holding the upper level's values is changed in place, first by the paragraph data
 * and then by the character record, so the later merge wins and the order of calls matters. The
 * merged format and effects then feed the short format and the CCharLayout, where break characters
 * follow rules of their own. Many expected numbers are ten times the stored ones, because the
 * merges scale ratios, angles, densities and relative shifts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "control/textstore/char_format.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_attr_record.h"
#include "tests/control/textstore/char_format_fixture.h"

namespace vlk {
namespace {

// A document-level format: every switch unset, one font everywhere.
CCharFormat DocumentFormat() {
    CCharFormat format = test::UniformCharFormat();
    format.Adjustment = 1;
    return format;
}

// Reset brings the data to the state in which no field is set, so merging it must leave the level
// above as it was. Tests then set just the fields they are about.
CParaAttrData ResetData() {
    CParaAttrData data{};
    data.Reset();
    return data;
}

// One field set at the paragraph level, the character level, both or neither: the character
// record wins over the paragraph data, which wins over the level above.
struct LevelCase {
    const char* name;
    std::function<void(CParaAttrData&)> setPara;
    std::function<void(CTextAttrRecord&)> setRecord;
    // Reads back the one field under test, so a single loop can serve fields of different types
    // and places.
    std::function<int32_t(const CCharFormat&)> get;
    // Expected results when no level sets the field, when the paragraph does, and when the record
    // is merged on top of that.
    int32_t above, para, record;
};

TEST(CharFormatMergeTest, TheNearestLevelThatSetsAFieldWins) {
    // Ratios and relative shifts come out tenfold, such as 80 to 800. For close spacing the same
    // stored 2 means different things: on in the paragraph data, giving 1, but off in a record,
    // giving 0. The character style entry has a record that sets nothing, so the paragraph's 5 has
    // to survive the last merge.
    const LevelCase cases[] = {
        {"size", [](CParaAttrData& d) { d.CharSize = 30; }, [](CTextAttrRecord& r) { r.CharSize = 40; },
         [](const CCharFormat& f) { return f.CharSize; }, 20, 30, 40},
        {"horizontal ratio", [](CParaAttrData& d) { d.CharHRatio = 80; }, [](CTextAttrRecord& r) { r.CharHRatio = 50; },
         [](const CCharFormat& f) { return f.CharHRatio; }, 1000, 800, 500},
        {"vertical ratio", [](CParaAttrData& d) { d.CharVRatio = 120; }, [](CTextAttrRecord& r) { r.CharVRatio = 90; },
         [](const CCharFormat& f) { return f.CharVRatio; }, 1000, 1200, 900},
        {"base position", [](CParaAttrData& d) { d.BasePosition = 1; }, [](CTextAttrRecord& r) { r.SetBasePosition(2); },
         [](const CCharFormat& f) { return f.BasePosition; }, 0, 1, 2},
        {"relative base shift",
         [](CParaAttrData& d) {
             d.BaseShift = 7;
             // Unit 1 marks the shift as relative, so 7 becomes 70. The getter of this case
             // returns 99999 for an absolute shift, which makes a wrong unit fail even if the
             // number is right.
             CParaAttrData::SetSwitch(d.Switches1, CParaAttrData::kBaseShiftUnitShift, 1);
         },
         [](CTextAttrRecord& r) {
             r.BaseShift = -3;
             r.Flags |= (1u << CTextAttrRecord::kBaseShiftUnitShift) | CTextAttrRecord::kNotBlank;
         },
         [](const CCharFormat& f) { return f.BaseShiftAbsolute != 0 ? 99999 : f.BaseShift; }, 0, 70, -30},
        {"font",
         [](CParaAttrData& d) {
             // Slot 0 holds the real font and the others refer to it. After the references are
             // resolved the four slots agree on 4, which is what lets CommonFont become 4.
             d.FontIds[0] = 4;
             d.FontIds[1] = d.FontIds[2] = d.FontIds[3] = CParaAttrData::kFontSameAsSlot0;
         },
         [](CTextAttrRecord& r) { r.Font = 9; }, [](const CCharFormat& f) { return f.CommonFont; }, 1, 4, 9},
        {"bold of slot 2", [](CParaAttrData& d) { d.BoldSwitches[2] = 1; }, [](CTextAttrRecord& r) { r.SetBold(false); },
         [](const CCharFormat& f) { return f.Bold[2]; }, 255, 1, 0},
        {"close spacing",
         [](CParaAttrData& d) { CParaAttrData::SetSwitch(d.Switches2, CParaAttrData::kJESpaceShift, 2); },
         [](CTextAttrRecord& r) { r.Flags |= (2u << CTextAttrRecord::kJESpaceShift); },
         [](const CCharFormat& f) { return f.JESpace; }, 0, 1, 0},
        {"character style", [](CParaAttrData& d) { d.StyleId = 5; }, [](CTextAttrRecord&) {},
         [](const CCharFormat& f) { return f.StyleFormatId; }, -1, 5, 5},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CParaAttrData unsetData = ResetData();
        CParaAttrData data = ResetData();
        c.setPara(data);
        CTextAttrRecord record = CTextAttrRecord::Blank();
        // Several of these functions assign a field without raising kNotBlank, and the merge is
        // still expected to take the value. The merges look at the fields themselves, unlike
        // RecordCharAttr, which gives nothing without that bit.
        c.setRecord(record);

        // Guards against a merge that writes defaults: unset data and a blank record must both
        // leave the upper level's value in place.
        CCharFormat format = DocumentFormat();
        MergeParaDataFormat(format, unsetData);
        MergeCharRecordFormat(format, CTextAttrRecord::Blank());
        EXPECT_EQ(c.get(format), c.above) << "no level sets it";

        // Starts again from the document level because merging changes the format in place. The
        // three checks below then build on one another, with paragraph data, a blank record and
        // the real record applied in turn.
        format = DocumentFormat();
        MergeParaDataFormat(format, data);
        EXPECT_EQ(c.get(format), c.para) << "the paragraph sets it";
        MergeCharRecordFormat(format, CTextAttrRecord::Blank());
        EXPECT_EQ(c.get(format), c.para) << "a blank record keeps it";
        MergeCharRecordFormat(format, record);
        EXPECT_EQ(c.get(format), c.record) << "the record sets it";
    }
}

TEST(CharFormatMergeTest, FormatFlagsFollowTheSlots) {
    CCharFormat format = DocumentFormat();
    CParaAttrData data = ResetData();
    // Slot 3 refers to slot 2 and so resolves to 7, while slots 0 and 1 keep font 1 from above.
    // The slots now differ, which clears kOneFont. Setting bold in slot 0 alone clears kOneBold in
    // the same way, since the other three stay unset.
    data.FontIds[2] = 7;
    data.FontIds[3] = CParaAttrData::kFontSameAsSlot2;
    data.BoldSwitches[0] = 1;
    MergeParaDataFormat(format, data);
    EXPECT_EQ(format.FontIds[3], 7);
    EXPECT_EQ(format.FormatFlags & CCharFormat::kOneFont, 0u);
    EXPECT_EQ(format.FormatFlags & CCharFormat::kOneBold, 0u);
    // Italic all unset: the flag stays.
    EXPECT_NE(format.FormatFlags & CCharFormat::kOneItalic, 0u);

    // A record's font and bold switch cover all four slots again.
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.Font = 3;
    record.SetBold(true);
    MergeCharRecordFormat(format, record);
    EXPECT_NE(format.FormatFlags & CCharFormat::kOneFont, 0u);
    EXPECT_EQ(format.CommonFont, 3);
    EXPECT_NE(format.FormatFlags & CCharFormat::kOneBold, 0u);
    for (uint8_t bold : format.Bold) EXPECT_EQ(bold, 1);
}

// The bit is not a plain comparison of old and new values. A horizontal ratio of 50 turns 1000
// into 500 and leaves it clear, while 75 sets it. Size is compared with the 20 already in the
// format, so 21 sets the bit and 20 does not.
TEST(CharFormatMergeTest, ChangedBitMarksLayoutChanges) {
    struct Case {
        const char* name;
        std::function<void(CTextAttrRecord&)> set;
        bool changed;
    };
    const Case cases[] = {
        {"ratio 75 is off the grid", [](CTextAttrRecord& r) { r.CharHRatio = 75; }, true},
        {"ratio 50 is on it", [](CTextAttrRecord& r) { r.CharHRatio = 50; }, false},
        {"a vertical ratio is not checked", [](CTextAttrRecord& r) { r.CharVRatio = 75; }, false},
        {"a new size", [](CTextAttrRecord& r) { r.CharSize = 21; }, true},
        {"the same size", [](CTextAttrRecord& r) { r.CharSize = 20; }, false},
        {"closeness on", [](CTextAttrRecord& r) { r.SetCloseness(true, true); }, true},
        {"closeness off", [](CTextAttrRecord& r) { r.SetCloseness(false, false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh format for each case, so that the bit can come only from the merge below and not
        // from an earlier case.
        CCharFormat format = DocumentFormat();
        CTextAttrRecord record = CTextAttrRecord::Blank();
        c.set(record);
        MergeCharRecordFormat(format, record);
        EXPECT_EQ(format.Changed(), c.changed);
    }
}

TEST(CharFormatMergeTest, RecordSwitchesWithOptions) {
    CCharFormat format = DocumentFormat();
    CTextAttrRecord record = CTextAttrRecord::Blank();
    // The second argument decides the option: true gives option 2 here, and false gives option 1
    // for closeness below. The switch itself is 1 in both cases.
    record.SetProhibitDivide(true, true);
    record.SetCloseness(true, false);
    // Unit 2 is absolute, so the 25 stays 25 instead of growing tenfold, and CharSpaceMode becomes
    // 1.
    record.Flags |= 2u << CTextAttrRecord::kCharSpaceUnitShift;
    record.CharSpace = 25;
    MergeCharRecordFormat(format, record);
    EXPECT_EQ(format.ProhibitDivide, 1);
    EXPECT_EQ(format.ProhibitDivideCopy, 1);
    EXPECT_EQ(format.ProhibitDivideOption, 2);
    EXPECT_EQ(format.Closeness, 1);
    EXPECT_EQ(format.ClosenessOption, 1);
    EXPECT_EQ(format.CharSpace, 25);
    EXPECT_EQ(format.CharSpaceGiven, 1);
    EXPECT_EQ(format.CharSpaceMode, 1);
}

TEST(CharFormatMergeTest, DecorationsPresentWhenALevelSetsOne) {
    CCharFormat format = DocumentFormat();
    CParaAttrData data = ResetData();
    MergeParaDataFormat(format, data);
    EXPECT_EQ(format.DecorationsPresent, 0);
    data.StrikeThrough = 1;
    MergeParaDataFormat(format, data);
    EXPECT_EQ(format.DecorationsPresent, 1);

    // Begins anew because the flag is already 1 in the old format, where the check after the
    // record's merge would prove nothing.
    format = DocumentFormat();
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.SetAsideDot(1);
    MergeCharRecordFormat(format, record);
    EXPECT_EQ(format.DecorationsPresent, 1);
}

TEST(CharEffectsTest, PatternValuesAreStoredByTheirRule) {
    const struct {
        int32_t pattern, effects, number, density;
    } cases[] = {{0, 0, 0, 0}, {40, 400, 0, 400}, {100, 1000, 0, 1000}, {150, 1050, 50, 0}, {201, 2001, 101, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(EffectsPatternValue(c.pattern), c.effects);
        // Starting at -1 shows that both outputs are written, including the one that ends up as 0.
        int32_t number = -1;
        int32_t density = -1;
        SplitPattern(c.pattern, number, density);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(density, c.density);
    }
}

TEST(CharEffectsTest, RecordOverridesParagraphDataFieldByField) {
    CCharEffects effects{};
    effects.CharColor = 0x111111;
    CParaAttrData data = ResetData();
    // The field is unsigned, so -15 is stored as 65521. The merge has to read it back as a signed
    // 16-bit number before scaling, or the result would be 655210 and not -150.
    data.SlantHAngle = static_cast<uint16_t>(-15);
    data.OpenFacePattern = 150;
    data.Shadow = 2;
    MergeParaDataEffects(effects, data);
    EXPECT_EQ(effects.SlantHAngle, -150);
    EXPECT_EQ(effects.OpenFacePattern, 1050);
    EXPECT_EQ(effects.Shadow, 2);
    // The paragraph data sets no colour, so the one from above remains.
    EXPECT_EQ(effects.CharColor, 0x111111);

    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.SlantVAngle = 12;
    record.OpenPattern = 40;
    record.CharColor = 0x0000FF;
    MergeCharRecordEffects(effects, record);
    // The record leaves this angle unset and the paragraph's value stays, although the record does
    // set the other angle.
    EXPECT_EQ(effects.SlantHAngle, -150);
    EXPECT_EQ(effects.SlantVAngle, 120);
    EXPECT_EQ(effects.OpenFacePattern, 400);
    EXPECT_EQ(effects.CharColor, 0x0000FF);
    EXPECT_EQ(effects.Shadow, 2);
}

TEST(DecorationsTest, RecordsSetOnlyTheirPresentFields) {
    CDecorations decorations;
    // Fills the structure with non-zero bytes first, so a field that ClearDecorations failed to
    // write would show up below.
    std::memset(&decorations, 0x7F, sizeof(decorations));
    ClearDecorations(decorations);
    EXPECT_EQ(decorations.Mark, 0);
    EXPECT_EQ(decorations.PatternNumber, 0);

    CParaAttrData data = ResetData();
    data.UnderLine = 2;
    data.Pattern = 30;
    data.DecoColor = 0x00FF00;
    MergeParaDataDecorations(decorations, data);
    EXPECT_EQ(decorations.UnderLine, 2);
    EXPECT_EQ(decorations.PatternDensity, 300);
    EXPECT_EQ(decorations.DecoColorCopy, 0x00FF00);

    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.SetStrikeThrough(3);
    // Switches from a density to a number. The merge must write both halves of the pattern, or the
    // paragraph's density of 300 would remain beside number 50.
    record.Pattern = 150;
    record.SetReverse(true);
    record.SetAsideDot(2);
    record.SetMark(3);
    MergeCharRecordDecorations(decorations, record);
    EXPECT_EQ(decorations.UnderLine, 2);
    EXPECT_EQ(decorations.StrikeThrough, 3);
    EXPECT_EQ(decorations.PatternNumber, 50);
    EXPECT_EQ(decorations.PatternDensity, 0);
    EXPECT_EQ(decorations.Reverse, 1);
    EXPECT_EQ(decorations.AsideDot, 2);
    EXPECT_EQ(decorations.Mark, 3);
    EXPECT_EQ(decorations.DecoColor, 0x00FF00);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

TEST(ShortCharFormatTest, RelativeBaseShiftBecomesAbsolute) {
    const struct {
        int32_t size;
        int16_t shift;
        int32_t absolute;
        int16_t expected;
    } cases[] = {{400, 250, 0, 100}, {400, -250, 0, -100}, {400, 37, 1, 37}, {2000000000, 1000, 0, INT16_MAX}};
    for (const auto& c : cases) {
        CCharFormat format{};
        format.CharSize = c.size;
        format.BaseShift = c.shift;
        format.BaseShiftAbsolute = c.absolute;
        const CShortCharFormat head = ShortFormatWithAbsoluteShift(format);
        EXPECT_EQ(head.BaseShift, c.expected);
        EXPECT_EQ(head.CharSize, c.size);
    }
}

TEST(CharLayoutTest, ValuesAtTheirOffsetsAndTheRestZero) {
    CCharFormat format{};
    format.CharSize = 1;
    format.CharHRatio = 2;
    format.CharVRatio = 3;
    format.RotateAngle = 9;
    // The value 9 is left out because RotateAngle uses it, which keeps the numbers distinct and
    // ties each word of the layout to one source field.
    const CCharEffects effects{4, 5, 6, 7, 8, 10, 11, 12};
    const CCharLayout layout = MakeCharLayout(format, effects);
    int32_t words[40];
    // Compares raw words to fix the layout's offsets, which needs CCharLayout to be at least 160
    // bytes long.
    std::memcpy(words, &layout, sizeof(words));
    // The first five effects fill words 7 to 11 and the sixth lands in word 14, after a zero word
    // and the angle. The last two effects, 11 and 12, do not appear in the layout.
    const int32_t expected[15] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10};
    for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(words[i], i < 15 ? expected[i] : 0) << "offset " << 4 * i;
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

// A break character keeps the decorations mark when two things hold together: it has a record of
// its own, and it lies in a field of kind 65 or 66. A field kind of -1 stands for text outside
// fields.
TEST(ShortCharFormatTest, BreakCharactersDropDecorationsOutsideDecoratedFields) {
    CCharFormat chain{};
    chain.DecorationsPresent = 1;
    chain.StyleFormatId = 4;
    const struct {
        const char* name;
        bool breakChar, ownRecord;
        int32_t fieldKind;
        uint8_t present;
    } cases[] = {
        {"ordinary character", false, false, -1, 1},
        {"break character", true, false, -1, 0},
        {"break character with a record outside fields", true, true, -1, 0},
        {"break character with a record in a kind 65 field", true, true, 65, 1},
        {"break character with a record in a kind 66 field", true, true, 66, 1},
        {"break character without a record in a kind 66 field", true, false, 66, 0},
        {"break character with a record in another field", true, true, 64, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A style of -1 keeps the style of the chain, here 4. The call after the loop passes 9,
        // which replaces it.
        const CShortCharFormat head = CharShortFormat(chain, -1, c.breakChar, c.ownRecord, c.fieldKind);
        EXPECT_EQ(head.DecorationsPresent, c.present);
        EXPECT_EQ(head.StyleFormatId, 4);
    }
    EXPECT_EQ(CharShortFormat(chain, 9, false, false, -1).StyleFormatId, 9);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

TEST(CharLayoutTest, BuiltForOrdinaryAndBreakCharacters) {
    CCharFormat charFormat{};
    charFormat.CharSize = 30;
    charFormat.CharHRatio = 500;
    charFormat.CharVRatio = 700;
    charFormat.RotateAngle = 90;
    // Has just a size. Its ratios stay 0, so the 500 and 700 expected for break characters can
    // come only from the character format.
    CCharFormat paraFormat{};
    paraFormat.CharSize = 20;
    const CCharEffects effects{10, 20, 1, 2, 400, 0x11, 3, 0x22};
    CTextAttrRecord own = CTextAttrRecord::Blank();
    own.CharColor = 0x99;
    own.SlantHAngle = 5;
    own.Flags |= CTextAttrRecord::kNotBlank;

    // For an ordinary character the own record is merged over the effects, with the usual scaling:
    // its slant of 5 becomes 50 and replaces 10. With a null record the effects are used as they
    // are, hence colour 0x11 in the later check.
    const CCharLayout ordinary = BuildCharLayout(charFormat, effects, &own, paraFormat, false, -1);
    EXPECT_EQ(ordinary.CharSize, 30);
    EXPECT_EQ(ordinary.RotateAngle, 90);
    EXPECT_EQ(ordinary.SlantHAngle, 50) << "own record over the character level";
    EXPECT_EQ(ordinary.SlantVAngle, 20);
    EXPECT_EQ(ordinary.CharColor, 0x99);
    EXPECT_EQ(BuildCharLayout(charFormat, effects, nullptr, paraFormat, false, -1).CharColor, 0x11);

    const struct {
        const char* name;
        int32_t fieldKind;
        int32_t color;
    } cases[] = {{"outside fields", -1, 0}, {"in a kind 65 field", 65, 0x99}, {"in a kind 66 field", 66, 0}};
    // Break characters take their size from the paragraph, keep the character's ratios, and lose
    // rotation and slant. The record's colour comes through in a kind 65 field but not in kind 66,
    // a narrower rule than the one CharShortFormat has for decorations.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CCharLayout layout = BuildCharLayout(charFormat, effects, &own, paraFormat, true, c.fieldKind);
        EXPECT_EQ(layout.CharSize, 20) << "the paragraph's size";
        EXPECT_EQ(layout.CharHRatio, 500);
        EXPECT_EQ(layout.CharVRatio, 700);
        EXPECT_EQ(layout.RotateAngle, 0);
        EXPECT_EQ(layout.SlantHAngle, 0);
        EXPECT_EQ(layout.CharColor, c.color);
    }
}

}  // namespace
}  // namespace vlk
