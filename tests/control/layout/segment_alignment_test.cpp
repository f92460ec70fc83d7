/*
 * Checks how the items of a segment are squeezed or stretched to reach a given width.
 * SegmentFixture turns a short text into items and, along the way, adds up in the table what
 * punctuation and word spaces can give. Most tests go through Align, which derives the overflow
 * from the items' advances and runs a new CSegmentAligner; two tests call single squeezing steps
 * of the aligner instead. A positive overflow means the items are too long, a negative one that
 * room is left.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string_view>
#include <vector>

#include "control/layout/segment_alignment.h"
#include "tests/control/layout/line_break_test_widths.h"

namespace vlk {
namespace {

using line_break_test::kFull;
using line_break_test::kHalf;

// A segment of items built from text: full-width characters, ideographic commas and stops
// with their blank half in reserve, Latin letters, word spaces, '\t' tabs two characters wide
// and '|' stretch points (width 0).
struct SegmentFixture {
    std::vector<CALineItem> Items;
    CALineTableFields Table;
    CALayoutLine Line;
    CALineSegment Segment;
    LineBreakSettings Settings;

    explicit SegmentFixture(std::u16string_view text) {
        for (char16_t c : text) {
            CALineItem item;
            item.Code = c;
            // Tests of character spacing replace this value and fill class 2 of the totals
            // themselves, which the fixture leaves alone.
            item.Squeeze = -1;
            if (c == u'\t') {
                item.Width = 2 * kFull;
            } else if (c == u'|') {
                item.Code = layout_code::kStretchPoint;
                item.Flags = item_flag::kStretchPoint;
                Table.TabSeen = 1;
            } else if (c == u' ') {
                item.Width = kHalf;
                item.Flags = item_flag::kHalfWidth | item_flag::kProportional | item_flag::kWordSpace;
                // Keeps the amount from before this space, so it has to be set ahead of the
                // additions below: after two word spaces it holds 256 while Amount[1] is 512.
                Table.SavedCompress = Table.CompressTotals.Amount[1];
                Table.CompressTotals.Count[1] += 1;
                Table.CompressTotals.Amount[1] += kHalf / 2;
            } else if (c < 0x100) {
                item.Width = kHalf;
                item.Flags = item_flag::kHalfWidth | item_flag::kProportional;
            } else {
                item.Width = kFull;
                item.Flags = item_flag::kFullWidth;
                if (c == u'、' || c == u'。') {
                    item.SqueezeSide = 2;
                    item.SqueezeState = 1;
                    item.SqueezeReserve = kFull / 2;
                    Table.CompressTotals.Count[0] += 1;
                    Table.CompressTotals.Amount[0] += kFull / 2;
                }
            }
            Items.push_back(item);
        }
        Table.LineEndIndex = static_cast<int32_t>(Items.size());
        // A tab may shrink to one pitch and no further: a '\t' of 2048 can give up 1024, enough
        // for an overflow of 500 but not for 1500.
        Line.Pitch = kFull;
        Settings.CharSize = kFull;
    }
    int32_t Used() const {
        return std::accumulate(Items.begin(), Items.end(), 0,
                               [](int32_t sum, const CALineItem& item) { return sum + item.FullAdvance(); });
    }
    // Aligns the segment to width; returns the result, the overflow written back in overflow.
    int32_t Align(int32_t width, int32_t& overflow, int32_t& extra, bool dryRun = false) {
        // Measured anew on each call, so a second call on the same fixture starts from the widths
        // the first one left.
        overflow = Used() - width;
        CSegmentAligner aligner(Table, Items, Settings, dryRun);
        return aligner.AlignSegment(Line, Segment, overflow, extra);
    }
};

struct AlignCase {
    const char* Why;
    std::u16string_view Text;
    // A negative value makes the segment too narrow and reaches the aligner as a positive overflow
    // of the same size.
    int32_t WidthChange;  // segment width minus the width the items use
    int32_t Packing = 0;
    uint16_t Align = 0;
    uint8_t StretchMode = 0;
    bool Hanging = false;
    // In this table -1 marks an overflow that could not be covered and 0 a segment with room left;
    // 1 also covers small differences that are tolerated and the overlong segment of packing mode
    // 0.
    int32_t Result = 0;
    int32_t OverflowAfter = 0;
    int32_t UsedChange = 0;  // change of the width the items use (a hanging mark still counts)
    // Set only where the full stop hangs: it is then a full character, 1024, while the items
    // themselves lose just the 512 of the blank.
    int32_t Extra = 0;
};

TEST(SegmentAlignmentTest, EachModeBringsTheSegmentToItsWidth) {
    // The two commas hold 512 each, so 1024 can be squeezed; an overflow of 1035 would leave 11,
    // beyond the tolerance, and then no item changes. In the last case the trailing space drops
    // out of the used width: 2560 becomes 2048 against a segment of 2055, and the 7 of room counts
    // as full.
    const AlignCase cases[] = {
        {"an overflow within the tolerance is left alone", u"あ、いう", -8, 7, 0, 0, false, 1, 8, 0},
        {"an overflow of 11 is squeezed out of the punctuation", u"あ、いう、え", -11, 7, 0, 0, false, 1, 0, -11},
        {"punctuation cannot cover more than its amount plus the tolerance", u"あ、いう、え", -1035, 7, 0, 0, false,
         -1, 1035, 0},
        {"packing mode 0 leaves an overlong segment as it is", u"あ、いう、え", -300, 0, 0, 0, false, 1, 300, 0},
        {"a tab at the end absorbs the overflow", u"あい\t", -500, 7, 0, 0, false, 1, 0, -500},
        {"a tab is never narrowed below one character pitch", u"あい\t", -1500, 7, 0, 0, false, -1, 1500, 0},
        {"a full stop hangs whole past an open end", u"あいう。", -1024, 7, 0, 0, true, 1, 0, -512, 1024},
        {"a full stop gives up part of its blank when that covers the overflow", u"あいう。", -300, 7, 0, 0, true, 1,
         0, -300},
        {"a short segment stays short without a stretch mode", u"あいう", 1000, 0, 0, 0, false, 0, -1000, 0},
        {"room below 11 counts as full", u"あいう", 10, 0, 0, 0, false, 1, -10, 0},
        {"centre alignment leaves the room to the caller", u"あいう", 1000, 0, 1, 0, false, 0, -1000, 0},
        {"distributed alignment shares the room between the items", u"あいうえ", 300, 0, 3, 0, false, 1, 0, 300},
        {"distributed alignment 4 adds half a share at both ends", u"あいうえ", 300, 0, 4, 0, false, 1, 0, 300},
        {"stretch mode 1 gives the room to the word spaces", u"ab cd", 500, 0, 0, 1, false, 1, 0, 500},
        {"stretch mode 2 does not stretch a line with word spaces", u"ab cd", 500, 0, 0, 2, false, 0, -500, 0},
        {"stretch mode 2 stretches the gaps between Japanese characters", u"あいう", 200, 0, 0, 2, false, 1, 0, 200},
        {"a stretch point takes the whole room", u"あ|い", 600, 0, 0, 0, false, 1, 0, 600},
        {"a word space at the end leaves the used width", u"あい ", -505, 0, 0, 0, false, 1, -7, 0},
    };
    for (const AlignCase& c : cases) {
        SegmentFixture f(c.Text);
        f.Settings.PackingMode = c.Packing;
        f.Settings.HangingMode = c.Hanging ? 1 : 0;
        f.Settings.WordSpaceNormal = 250;
        f.Settings.WordSpaceMaximum = 1000;
        f.Settings.MaxCharGapStretch = 500;
        f.Segment.Align = c.Align;
        f.Segment.Flags = c.Hanging ? segment_flag::kOpenEnd : 0;
        f.Line.StretchMode = c.StretchMode;
        // Taken before Align changes the items, as both the target width and the final change are
        // measured from it.
        const int32_t usedBefore = f.Used();
        int32_t overflow = 0;
        int32_t extra = 0;
        EXPECT_EQ(f.Align(usedBefore + c.WidthChange, overflow, extra), c.Result) << c.Why;
        EXPECT_EQ(overflow, c.OverflowAfter) << c.Why;
        EXPECT_EQ(f.Used() - usedBefore, c.UsedChange) << c.Why;
        EXPECT_EQ(extra, c.Extra) << c.Why;
    }
}

TEST(SegmentAlignmentTest, CentreAndRightMoveTheRoomLeft) {
    struct Case {
        uint16_t Align;
        int32_t Result;
        int32_t Overflow;
        int32_t Shift;
    };
    // Centre shifts by half the room, cut to a whole unit (1001 gives 500), and right by all of
    // it. A result of 1 or a positive overflow gives no shift, and neither does distributed
    // alignment.
    const Case cases[] = {
        {0, 0, -1000, 0}, {1, 0, -1000, 500}, {2, 0, -1000, 1000}, {1, -1, -1001, 500},
        {2, 1, -8, 0},    {2, -1, 300, 0},    {3, 0, -1000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlignmentShift(c.Align, c.Result, c.Overflow), c.Shift) << "align " << c.Align;
    }
}

TEST(SegmentAlignmentTest, DistributedAlignmentFourPutsHalfSharesAtTheEnds) {
    SegmentFixture f(u"あいうえ");
    f.Segment.Align = 4;
    int32_t overflow = 0;
    int32_t extra = 0;
    ASSERT_EQ(f.Align(f.Used() + 300, overflow, extra), 1);
    // Four items make four shares of 75, one of them split between the two ends as 37 and 38, so
    // that 37 + 3 * 75 + 38 is exactly 300.
    EXPECT_EQ(f.Items[0].SpaceBefore, 37);
    EXPECT_EQ(f.Items[0].SpaceAfter, 75);
    EXPECT_EQ(f.Items[2].SpaceAfter, 75);
    EXPECT_EQ(f.Items[3].SpaceAfter, 38);
}

TEST(SegmentAlignmentTest, ALineEndIndexBeyondTheItemsReadsNoFurther) {
    SegmentFixture f(u"あ、い");
    f.Settings.PackingMode = 7;
    f.Table.LineEndIndex = 600;
    int32_t overflow = 0;
    int32_t extra = 0;
    EXPECT_EQ(f.Align(f.Used() + 1000, overflow, extra), -1);
    EXPECT_EQ(overflow, -1000);
    EXPECT_EQ(f.Align(f.Used() - 100, overflow, extra), 1);
    EXPECT_EQ(overflow, 0);
    // The index ends up limited to 513, still far above the three items, so this limit alone does
    // not keep reads within them.
    EXPECT_EQ(f.Table.LineEndIndex, 513);
}

TEST(SegmentAlignmentTest, DryRunChangesNoItem) {
    SegmentFixture f(u"あ、いう、え");
    f.Settings.PackingMode = 7;
    const std::vector<CALineItem> before = f.Items;
    int32_t overflow = 0;
    int32_t extra = 0;
    // A dry run reports the outcome, result 1 and overflow 0, but leaves items and totals alone:
    // the two commas still have 2 * 512 to give.
    EXPECT_EQ(f.Align(f.Used() - 300, overflow, extra, true), 1);
    EXPECT_EQ(overflow, 0);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(f.Items[i].OwnExtent(), before[i].OwnExtent());
    }
    EXPECT_EQ(f.Table.CompressTotals.Amount[0], kFull);
}

// Punctuation (reserve 512), a word space (256 above its minimum) and character spacing
// (Squeeze 200) squeezed by each packing mode.
TEST(SegmentAlignmentTest, PackingModesSqueezeTheirClassesInOrder) {
    struct Case {
        int32_t Mode;
        int32_t Overflow;
        int32_t Punctuation, WordSpace, Spacing, Left;
    };
    // Of 600, mode 1 takes all 512 of the punctuation and then 88 of the word space; mode 2 begins
    // with the word space's 256 and takes the other 344 from the punctuation. Modes 6 to 9 cannot
    // cover 600 and return it whole, with nothing squeezed halfway.
    const Case cases[] = {
        {1, 100, 100, 0, 0, 0},   {2, 100, 0, 100, 0, 0},   {3, 100, 100, 0, 0, 0},   {4, 100, 0, 100, 0, 0},
        {5, 100, 100, 0, 0, 0},   {6, 100, 0, 100, 0, 0},   {7, 100, 100, 0, 0, 0},   {8, 100, 0, 100, 0, 0},
        {9, 100, 0, 0, 100, 0},   {0, 100, 0, 0, 0, 100},   {1, 600, 512, 88, 0, 0},  {2, 600, 344, 256, 0, 0},
        {3, 600, 512, 88, 0, 0},  {4, 600, 344, 256, 0, 0}, {5, 600, 512, 0, 88, 0},  {6, 600, 0, 0, 0, 600},
        {7, 600, 0, 0, 0, 600},   {8, 600, 0, 0, 0, 600},   {9, 600, 0, 0, 0, 600},
    };
    for (const Case& c : cases) {
        SegmentFixture f(u"、a b");
        f.Items[3].Squeeze = 200;
        f.Table.CompressTotals.Count[2] = 1;
        f.Table.CompressTotals.Amount[2] = 200;
        CSegmentAligner aligner(f.Table, f.Items, f.Settings, false);
        EXPECT_EQ(aligner.SqueezeByPackingMode(c.Mode, c.Overflow, 3), c.Left) << "mode " << c.Mode;
        EXPECT_EQ(-f.Items[0].SpaceAfter, c.Punctuation) << "mode " << c.Mode;
        // A word space is squeezed by narrowing its Width, whereas punctuation and character
        // spacing show the squeeze as a negative SpaceAfter.
        EXPECT_EQ(kHalf - f.Items[2].Width, c.WordSpace) << "mode " << c.Mode;
        EXPECT_EQ(-f.Items[3].SpaceAfter, c.Spacing) << "mode " << c.Mode;
    }
}

TEST(SegmentAlignmentTest, CharacterSpacingRestNeverDrivesSqueezeBelowZero) {
    SegmentFixture f(u"abc");
    for (CALineItem& item : f.Items) {
        item.Squeeze = 1;
    }
    // An even split of 101 over three letters would take 33 from each, yet the last two have 1 to
    // give, so the first must supply at least 99.
    f.Items[0].Squeeze = 100;
    f.Table.CompressTotals.Count[2] = 3;
    f.Table.CompressTotals.Amount[2] = 102;
    CSegmentAligner aligner(f.Table, f.Items, f.Settings, false);
    EXPECT_EQ(aligner.SqueezeCharacterSpacing(101, 2), 0);
    for (const CALineItem& item : f.Items) {
        EXPECT_GE(item.Squeeze, 0);
    }
    EXPECT_EQ(-(f.Items[0].SpaceAfter + f.Items[1].SpaceAfter + f.Items[2].SpaceAfter), 101);
}

}  // namespace
}  // namespace vlk
