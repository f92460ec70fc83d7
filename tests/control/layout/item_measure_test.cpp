/*
 * Measures single items and short lines and checks their sizes, spaces and flags together with the
 * running state that measuring leaves in the table. A test sets the format, pitch or settings in
 * table_ and context_ first and then calls MeasureOne for the last item of a text or MeasureLine
 * for its items in order. Class, spread, compression totals and pending space carry over from item
 * to item in table_, so the two tests that loop over many setups begin each round with SetUp. The
 * last two tests feed zero and extreme values and check bounds rather than exact layouts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>

#include "control/layout/item_measure.h"
#include "measure_fixture.h"

namespace vlk::testing {
namespace {

using ItemMeasureTest = MeasureFixture;

// Items carry other flags too, such as kStdHeight, so the table test masks with these four before
// it compares.
constexpr uint32_t kShapeFlags =
    item_flag::kFullWidth | item_flag::kHalfWidth | item_flag::kProportional | item_flag::kWordSpace;

// A leading character in a case's text is there for context: the same space is 500 wide after a
// kanji but 300 after a Latin letter, because the class of the item before it decides.
TEST_F(ItemMeasureTest, WidthsHeightsClassesAndFlagsOfOneItem) {
    struct Case {
        const char* what;
        std::u16string text;  // the last item is the one measured
        int16_t latinFont;
        uint16_t widthScale, heightScale;
        // With scales 500 and 1000 at rotation 900 the swap comes first: the width takes 1000 and
        // the height 500, so the kanji still counts as full width. Unrotated, the same scales give
        // a width of 500 and no full-width flag.
        int16_t rotation;
        int32_t width, height, charClass;
        uint32_t flags;  // of kShapeFlags
    };
    // A proportional letter carries the half-width flag as well, even when it is 875 wide, so
    // kHalfWidth alone does not tell that an item measures half the size.
    constexpr uint32_t kFull = item_flag::kFullWidth, kHalf = item_flag::kHalfWidth;
    constexpr uint32_t kLatin = item_flag::kProportional | item_flag::kHalfWidth;
    const Case cases[] = {
        {"full-width kanji", u"漢", kMincho, 1000, 1000, 0, 1000, 1000, 2, kFull},
        {"half-width digit", u"5", kMincho, 1000, 1000, 0, 500, 1000, 3, kHalf},
        {"half-width letter in a fixed-pitch face", u"A", kMincho, 1000, 1000, 0, 500, 1000, 4, kHalf},
        {"half-width katakana stays Japanese", u"ｱ", kMincho, 1000, 1000, 0, 500, 1000, 2, kHalf},
        {"proportional letter: 896 of 1024", u"m", kPGothic, 1000, 1000, 0, 875, 1000, 1, kLatin},
        {"proportional punctuation has no class", u",", kPGothic, 1000, 1000, 0, 250, 1000, 0, kLatin},
        {"space after a kanji is half the size", u"漢 ", kPGothic, 1000, 1000, 0, 500, 1000, 0, kHalf},
        {"space after a Latin letter is a word space", u"m ", kPGothic, 1000, 1000, 0, 300, 1000, 0,
         kLatin | item_flag::kWordSpace},
        {"a second space is no word space", u"m  ", kPGothic, 1000, 1000, 0, 500, 1000, 0, kHalf},
        {"ideographic space", u"　", kMincho, 1000, 1000, 0, 1000, 1000, 0, kFull},
        {"control code measures as a space", u"\x01", kMincho, 1000, 1000, 0, 500, 1000, 4, kHalf},
        {"paragraph break", u"\n", kMincho, 1000, 1000, 0, 1000, 1000, 0, 0},
        {"end mark", u"\xFFFF", kMincho, 1000, 1000, 0, 500, 1000, 0, kHalf},
        {"tab: to the next stop", u"\t", kMincho, 1000, 1000, 0, 4000, 1000, 0, kHalf},
        {"width scale 500 is no longer full width", u"漢", kMincho, 500, 1000, 0, 500, 1000, 2, 0},
        {"width scale 2000 stays full width", u"漢", kMincho, 2000, 1000, 0, 2000, 1000, 2, kFull},
        {"height scale", u"漢", kMincho, 1000, 1500, 0, 1000, 1500, 2, kFull},
        {"rotated square glyph keeps its sides", u"漢", kMincho, 1000, 1000, 900, 1000, 1000, 2, kFull},
        {"rotated: scales swap before they apply", u"漢", kMincho, 500, 1000, 900, 1000, 500, 2, kFull},
        {"rotated proportional glyph swaps", u"m", kPGothic, 1000, 1000, 2700, 1000, 875, 1, kLatin},
    };
    for (const Case& c : cases) {
        // Without a new start the class left by one case would reach the next and could turn a
        // plain space into a word space.
        SetUp();
        *table_.CharFormat = BaseFormat(c.latinFont);
        table_.CharFormat->WidthScale = c.widthScale;
        table_.CharFormat->HeightScale = c.heightScale;
        table_.CharFormat->Rotation = c.rotation;
        table_.CharFormat->UseForAll = 1;
        // 300 differs from the half size of 500, so a word space can be told from an ordinary one
        // by its width.
        context_.settings.WordSpaceWidth = 300;
        const CALineItem item = MeasureOne(c.text);
        EXPECT_EQ(item.Width, c.width) << c.what;
        EXPECT_EQ(item.Height, c.height) << c.what;
        // After the call PrevClass holds the class of the measured item itself, ready for the item
        // that would follow.
        EXPECT_EQ(table_.PrevClass, c.charClass) << c.what;
        EXPECT_EQ(item.Flags & kShapeFlags, c.flags) << c.what;
        EXPECT_EQ(item.Pos, static_cast<int32_t>(c.text.size()) - 1) << c.what;
    }
}

TEST_F(ItemMeasureTest, AFontInForceMeasuresOnlyTheScriptsItsRecordCovers) {
    CALineCharFormat format = BaseFormat(kMincho);
    format.FontId = kPGothic;  // in force over the slots
    table_.ActiveFormat = &format;
    // The ratio is in parts of a full cell, before any size or scale applies.
    const int32_t own = GlyphWidthRatio(table_, context_, devices_, u'i');
    EXPECT_LT(own, plat::kHalfCell);  // the proportional face's own narrow letter
    context_.japaneseOnlyFonts.insert(kPGothic);
    // A letter its record leaves out is measured in the format's Latin font.
    EXPECT_EQ(GlyphWidthRatio(table_, context_, devices_, u'i'), plat::kHalfCell);
    EXPECT_EQ(GlyphWidthRatio(table_, context_, devices_, u'字'), plat::kFullCell);
    // format lives on this test's stack, while table_ belongs to the fixture and outlives it, so
    // the pointer must not stay behind.
    table_.ActiveFormat = nullptr;
}

TEST_F(ItemMeasureTest, FormatBytesGiveTheirItemFlags) {
    CALineCharFormat format = BaseFormat();
    format.FixedChar = 1;
    format.NoBreak = 2;
    format.NoOwnHeight = 1;
    format.Metrics = 1;
    // The whole flag word is compared, so a flag too many fails as well. NoBreak 2 records that
    // the setting was made without forbidding the break, and NoOwnHeight takes kStdHeight away.
    EXPECT_EQ(FormatItemFlags(format), item_flag::kFixedChar | item_flag::kFixed | item_flag::kFixedCharSet |
                                           item_flag::kNoBreakSet | item_flag::kMetrics);
    format = BaseFormat();
    format.NoBreak = 1;
    format.LatinSpace = format.DigitSpace = 1;
    format.SecondValue = 5;
    // NoBreak 1 gives both the record and the ban on a break. A nonzero SecondValue shows only as
    // a flag; the 5 itself is not in the word.
    EXPECT_EQ(FormatItemFlags(format), item_flag::kNoBreakAfter | item_flag::kNoBreakSet | item_flag::kStdHeight |
                                           item_flag::kLatinSpace | item_flag::kDigitSpace | item_flag::kSecondValue);
}

TEST_F(ItemMeasureTest, SpacesBetweenJapaneseTextAndLatinLettersOrDigits) {
    *table_.CharFormat = BaseFormat(kPGothic);
    table_.CharFormat->LatinSpace = table_.CharFormat->DigitSpace = 1;
    table_.CharFormat->UseForAll = 1;
    context_.settings.LatinSpacing = 250;
    context_.settings.DigitSpacing = 125;
    // PGothic's digits are proportional: measure the digits in Mincho through a local format.
    const std::vector<CALineItem> latin = MeasureLine(u"漢mm漢");
    EXPECT_EQ(latin[0].SpaceBefore, 0);
    // The space belongs to the later item of a pair, in both directions: 250 before the first m
    // and 250 before the kanji after the second, with nothing between the two letters.
    EXPECT_EQ(latin[1].SpaceBefore, 250);
    EXPECT_TRUE(latin[1].Flags & item_flag::kClassSpaceAdded);
    EXPECT_EQ(latin[2].SpaceBefore, 0);
    EXPECT_EQ(latin[3].SpaceBefore, 250);

    *table_.CharFormat = BaseFormat(kMincho);
    // The fresh base format has LatinSpace off, so the 250 still in the settings must not appear
    // in this line.
    table_.CharFormat->DigitSpace = 1;
    table_.CharFormat->UseForAll = 1;
    const std::vector<CALineItem> digits = MeasureLine(u"漢5漢m");
    EXPECT_EQ(digits[1].SpaceBefore, 125);
    EXPECT_EQ(digits[2].SpaceBefore, 125);
    EXPECT_EQ(digits[3].SpaceBefore, 0);  // class 4 after Japanese: no space of either kind
}

TEST_F(ItemMeasureTest, GridSpacingAndTheSpreadShare) {
    context_.spacing = 20;
    table_.PitchBase = 1000;
    table_.PitchExtra = 100;
    const std::vector<CALineItem> items = MeasureLine(u"漢漢");
    EXPECT_EQ(items[0].SpaceAfter, 20);
    EXPECT_EQ(items[0].Squeeze, 20);
    EXPECT_EQ(items[0].Extra, 102);  // 100 x 1020 / 1000
    EXPECT_EQ(items[1].Extra, 102);
    // The accumulator is the sum of the shares handed out so far, 102 + 102.
    EXPECT_EQ(table_.SpreadAccumulator, 204);
    // Index 2 is the class a kanji gets; two items with 20 each make the amount 40.
    EXPECT_EQ(table_.CompressTotals.Count[2], 2);
    EXPECT_EQ(table_.CompressTotals.Amount[2], 40);
}

TEST_F(ItemMeasureTest, FixedCharactersTakeNoSpacingAndProportionalSpacingCanBeDeferred) {
    context_.spacing = 30;
    table_.CharFormat->FixedChar = 1;
    const CALineItem fixed = MeasureOne(u"漢");
    EXPECT_EQ(fixed.SpaceAfter, 0);
    // A fixed character is also left out of the compression totals, since it has no spacing to
    // give back.
    EXPECT_EQ(table_.CompressTotals.Count[2], 0);

    // Clears the fixed-character setting and the totals before the second half.
    SetUp();
    *table_.CharFormat = BaseFormat(kPGothic);
    context_.spacing = 30;
    context_.settings.DefersLatinSpacing = true;
    const std::vector<CALineItem> items = MeasureLine(u"mm");
    EXPECT_EQ(items[0].SpaceAfter, 0);
    EXPECT_EQ(items[1].SpaceBefore, 30);
    // The first letter's 30 moved to the front of the second. The second letter has no follower,
    // so its own 30 is still waiting when the line ends.
    EXPECT_EQ(table_.PendingClassSpace, 30);
}

TEST_F(ItemMeasureTest, SoftHyphenEndMarksAndObjects) {
    const std::vector<CALineItem> hyphen = MeasureLine(u"m\x04");
    EXPECT_EQ(hyphen[1].Code, layout_code::kHyphen);
    // The hyphen has no font of its own and takes that of the item before it.
    EXPECT_EQ(hyphen[1].FormatId, hyphen[0].FormatId);

    table_.CharFormat->NoBreak = 1;
    const CALineItem endMark = MeasureOne(u"漢\x1E");
    // The mark keeps its place as an item but has no width, and its flags tie it to the kanji so
    // that no break can part them.
    EXPECT_EQ(endMark.Width, 0);
    EXPECT_EQ(endMark.Code, layout_code::kSpace);
    EXPECT_EQ(endMark.Flags & (item_flag::kNoBreakAfter | item_flag::kJoinedToPrevious),
              item_flag::kNoBreakAfter | item_flag::kJoinedToPrevious);

    context_.objectExtent = InlineExtent{300, 400, 3};
    const CALineItem object = MeasureOne(u"漢\x02");
    EXPECT_EQ(object.Width, 300);
    EXPECT_EQ(object.Height, 400);
    EXPECT_EQ(object.VerticalAlign, 0);
    // An object brings its own height, here 400, and must not be treated as having the standard
    // one.
    EXPECT_FALSE(object.Flags & item_flag::kStdHeight);
    EXPECT_EQ(table_.FirstCode2Pos, 1);
}

TEST_F(ItemMeasureTest, LocalFormatsAreRecordedInTheContentSummary) {
    CALineCharFormat local = BaseFormat();
    local.FontId = kPGothic;
    local.Size = 2000;
    // The key is the text position: only the second m uses this format, and the third is back at
    // 500.
    context_.localFormats[1] = local;
    const std::vector<CALineItem> items = MeasureLine(u"mmm");
    EXPECT_EQ(items[0].Width, 500);
    EXPECT_EQ(items[1].Width, 1750);  // 2000 x 896 / 1024 in the local font
    EXPECT_EQ(items[1].FormatId, kPGothic);
    // Font and size both differ from the line's format, and both pairs name position 1 as the
    // place where a difference first appears.
    EXPECT_EQ(table_.ContentSummary.Pairs[0].FirstPos, 1);
    EXPECT_EQ(table_.ContentSummary.Pairs[1].FirstPos, 1);
    EXPECT_EQ(items[2].Width, 500);
}

TEST_F(ItemMeasureTest, ZeroSizesAndSpreadsFromDataDivideByNothing) {
    table_.CharFormat->Size = 0;
    table_.CharFormat->WidthScale = 0;
    // The spread share is the extra times the advance divided by this base. With the extra left at
    // 100, an Extra of 0 shows that a zero base turns the spread off.
    table_.PitchBase = 0;
    table_.PitchExtra = 100;
    context_.settings = MeasureSettings{};
    context_.settings.ProportionalFactor = 0;
    const std::vector<CALineItem> items = MeasureLine(u"漢m 5\t\xFFFF");
    for (const CALineItem& item : items) {
        EXPECT_EQ(item.Extra, 0);
        // 4000 is the tab's width in the table of cases above, the widest item there.
        EXPECT_LE(item.Width, 4000);
    }
}

TEST_F(ItemMeasureTest, ExtremeFormatAndSpreadValuesFromDataStayDefined) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const int32_t sizes[] = {kMin, -1000, 0, 1, 1000, kMax};
    const std::u16string codes = u"漢m 5\t\x02\x03\x05\x06\x1E\n\xFFFF　ｱ";
    // A fixed seed gives the same 300 rounds on every run, so the round number in a failure is
    // enough to find its values again.
    std::mt19937 random(20261213);
    for (int round = 0; round < 300; ++round) {
        SetUp();
        *table_.CharFormat = BaseFormat(round % 2 ? kPGothic : kMincho);
        table_.CharFormat->Size = sizes[random() % std::size(sizes)];
        table_.CharFormat->WidthScale = static_cast<uint16_t>(random());
        table_.CharFormat->HeightScale = static_cast<uint16_t>(random());
        table_.CharFormat->Rotation = static_cast<int16_t>(random());
        table_.CharFormat->LatinSpace = table_.CharFormat->DigitSpace = 1;
        table_.PitchBase = sizes[random() % std::size(sizes)];
        table_.PitchExtra = sizes[random() % std::size(sizes)];
        // Faces alternate by two and half size by three, so the first four rounds already cover
        // each pairing of the two.
        table_.ModeFlags.HalfSize = round % 3 == 0;
        context_.spacing = sizes[random() % std::size(sizes)];
        context_.settings.BaseCharSize = sizes[random() % std::size(sizes)];
        context_.settings.WordSpaceWidth = sizes[random() % std::size(sizes)];
        context_.settings.LatinSpacing = context_.settings.DigitSpacing = sizes[random() % std::size(sizes)];
        context_.settings.ProportionalFactor = static_cast<int32_t>(random());
        // Braces evaluate their values from left to right, which keeps the order of the random
        // draws fixed; plain call arguments would not.
        context_.objectExtent = InlineExtent{sizes[random() % std::size(sizes)], kMax, static_cast<int32_t>(random())};
        std::u16string text;
        for (int i = 0; i < 12; ++i) text += codes[random() % codes.size()];
        const std::vector<CALineItem> items = MeasureLine(text);
        // Each code must give exactly one item, whatever the format, breaks and marks included.
        ASSERT_EQ(items.size(), text.size());
        for (const CALineItem& item : items) {
            for (const int32_t term : {item.Width, item.Height, item.SpaceBefore, item.SpaceAfter, item.Extra}) {
                // The limit is 16777216, so even 127 such terms add up within 32 bits when a line
                // sums its items.
                EXPECT_LE(std::abs(term), 1 << 24) << round;
            }
        }
    }
}

}  // namespace
}  // namespace vlk::testing
