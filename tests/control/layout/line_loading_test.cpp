// Loading a laid-out line's items: reuse of a loaded line, placing by alignment, what the
// buffer counts as text items, and the iterators.

#include <gtest/gtest.h>

#include "tests/control/layout/line_building_fixture.h"

namespace vlk::testing {
namespace {

TEST_F(LineBuildingTest, ReloadWithTheSameFlagsKeepsTheBuffer) {
    SetText(Kana(15));
    ASSERT_EQ(LayOut().size(), 3u);
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    EXPECT_EQ(table.ItemArray->ItemCount, 10);
    table.ItemArray->GetItem(0)->Width = 777;  // would be measured again by a rebuild
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    EXPECT_EQ(table.ItemArray->GetItem(0)->Width, 777);
    ASSERT_EQ(table.LoadLine(0, 2, 0x200), 1);
    EXPECT_EQ(table.ItemArray->GetItem(0)->Width, kCharSize);
    EXPECT_EQ(table.ItemArray->LoadedFlags, 0x200);
    // Mode 1 loads for display (with the field refresh flag) and ignores 0x100 for reuse.
    ASSERT_EQ(table.LoadLine(1, 1, 0), 1);
    EXPECT_EQ(table.ItemArray->LoadedFlags, CALineTable::kLoadRefreshFields);
    table.ItemArray->GetItem(0)->Width = 5;
    ASSERT_EQ(table.LoadLine(1, 1, 0x100), 1);
    EXPECT_EQ(table.ItemArray->GetItem(0)->Width, 5);
    // The end mark and lines beyond it are not loaded.
    EXPECT_EQ(table.LoadLine(2, 2, 0), 0);
    EXPECT_EQ(table.LoadLine(-1, 2, 0), 0);
}

TEST_F(LineBuildingTest, ALineLoadedForOneModeIsLoadedAgainForAnother) {
    SetText(Kana(15));
    ASSERT_EQ(LayOut().size(), 3u);
    // Flags that match once the display mode has added its own: the mode still tells them apart.
    ASSERT_EQ(table.LoadLine(0, 2, CALineTable::kLoadRefreshFields), 1);
    table.ItemArray->GetItem(0)->Width = 777;  // would be measured again by a rebuild
    ASSERT_EQ(table.LoadLine(0, 1, 0), 1);
    EXPECT_EQ(table.ItemArray->GetItem(0)->Width, kCharSize);
    EXPECT_EQ(table.ItemArray->LoadedMode, 1);
    table.ItemArray->GetItem(0)->Width = 777;
    ASSERT_EQ(table.LoadLine(0, 2, CALineTable::kLoadRefreshFields), 1);
    EXPECT_EQ(table.ItemArray->GetItem(0)->Width, kCharSize);
    EXPECT_EQ(table.ItemArray->LoadedMode, 2);
    // The same mode and flags still reuse the buffer; a failed load leaves no mode behind.
    table.ItemArray->GetItem(0)->Width = 777;
    ASSERT_EQ(table.LoadLine(0, 2, CALineTable::kLoadRefreshFields), 1);
    EXPECT_EQ(table.ItemArray->GetItem(0)->Width, 777);
    EXPECT_EQ(table.LoadLine(2, 2, 0), 0);
    EXPECT_EQ(table.ItemArray->LoadedMode, -1);
}

// The text is read through a window sized by the line before (building) or the line itself
// (loading): a line far longer than the one before, and one after a line longer than the
// window, still read every unit where it stands.
TEST_F(LineBuildingTest, LinesOfVeryDifferentLengthsReadEveryUnit) {
    const std::u16string text = u"あ\n" + Kana(600);
    SetText(text, 500 * kCharSize);
    ASSERT_EQ(LayOut(), (std::vector<int32_t>{0, 2, 502, 603}));
    struct Case {
        int32_t line;
        int32_t textItems;
    };
    for (const Case c : {Case{1, 500}, Case{2, 100}, Case{0, 2}, Case{1, 500}}) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(table.LoadLine(c.line, 2, 0x200 + c.line), 1);
        CALineItemArray& items = *table.ItemArray;
        const int32_t start = table.GetLine(c.line)->StartPos();
        ASSERT_EQ(items.TextItemCount, c.textItems);
        for (int32_t i = 0; i < items.TextItemCount; ++i) {
            EXPECT_EQ(items.GetItem(i)->Pos, start + i);
            EXPECT_EQ(items.GetItem(i)->Code, text[static_cast<size_t>(start + i)]);
        }
    }
}

TEST_F(LineBuildingTest, LoadedItemsArePlacedByTheSegmentsAlignment) {
    struct Case {
        uint16_t align;
        int32_t firstX;
    };
    // 950 of 990 used: 40 units of room.
    for (const Case c : {Case{0, 0}, Case{1, 20}, Case{2, 40}}) {
        SCOPED_TRACE(c.align);
        SetText(Kana(9) + u"a", 990);
        context->Settings().Alignment = c.align;
        ASSERT_EQ(LayOut().size(), 2u);
        ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
        CALineItemArray& items = *table.ItemArray;
        ASSERT_EQ(items.ItemCount, 11);
        EXPECT_EQ(items.GetItem(0)->X, c.firstX);
        EXPECT_EQ(items.GetItem(9)->X, c.firstX + 900);
        EXPECT_EQ(items.GetItem(3)->Segment, 0);
        EXPECT_EQ(table.GetLine(0)->Segments[0].TextLeft, c.firstX);
        EXPECT_TRUE(table.GetLine(0)->Segments[0].Flags & segment_flag::kPlaced);
        EXPECT_EQ(table.GetLine(0)->UsedWidth, c.firstX + 950);
    }
}

TEST_F(LineBuildingTest, BreakItemsCountAsTextAndTheEndMarkDoesNot) {
    SetText(u"あい\nう");
    ASSERT_EQ(LayOut(), (std::vector<int32_t>{0, 3, 5}));
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    EXPECT_EQ(table.ItemArray->ItemCount, 3);
    EXPECT_EQ(table.ItemArray->TextItemCount, 3);
    EXPECT_EQ(table.ItemArray->GetItem(2)->Code, 10);
    EXPECT_EQ(table.GetLine(0)->UsedWidth, 200);
    ASSERT_EQ(table.LoadLine(1, 2, 0), 1);
    EXPECT_EQ(table.ItemArray->ItemCount, 2);
    EXPECT_EQ(table.ItemArray->TextItemCount, 1);
    EXPECT_EQ(table.ItemArray->RecordOfItem(2)->Pos, -1);  // the terminator
}

TEST_F(LineBuildingTest, SegmentsWithInlineObjectsArePlacedWhenBuilt) {
    SetText(u"あ\x02い");  // code 2: an inline object, no width of its own here
    context->Settings().Alignment = 1;
    ASSERT_EQ(LayOut(), (std::vector<int32_t>{0, 4}));
    const CALineSegment& segment = table.GetLine(0)->Segments[0];
    EXPECT_TRUE(segment.Flags & segment_flag::kHasCode2);
    EXPECT_TRUE(segment.Flags & segment_flag::kPlaced);
    EXPECT_EQ(segment.TextLeft, 400);  // 200 used of 1000, centred
    EXPECT_EQ(table.ItemArray->RecordOfItem(1)->Code, 2);
    EXPECT_EQ(table.ItemArray->RecordOfItem(1)->X, 500);
}

TEST_F(LineBuildingTest, ALineBrokenAtASoftHyphenShowsAHyphen) {
    SetText(u"ab\x04" u"cd");
    ASSERT_EQ(LayOut().size(), 2u);
    // The line as a break at the soft hyphen leaves it: "ab" with "cd" on the next line.
    CALayoutLine& line = *table.GetLine(0);
    line.NextStart = 3;
    line.Segments[0].Flags = (line.Segments[0].Flags & ~segment_flag::kEndsParagraph) | segment_flag::kHyphenated;
    line.Segments[0].Flags &= ~segment_flag::kPlaced;
    line.UsedWidth = 0;
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    CALineItemArray& items = *table.ItemArray;
    ASSERT_EQ(items.ItemCount, 3);
    const CALineItem& hyphen = *items.GetItem(2);
    EXPECT_EQ(hyphen.Pos, 2);
    EXPECT_EQ(hyphen.Code, layout_code::kHyphen);
    EXPECT_GT(hyphen.Width, 0);
    EXPECT_EQ(hyphen.X, items.GetItem(1)->X + items.GetItem(1)->FullAdvance());
    EXPECT_EQ(line.UsedWidth, hyphen.X + hyphen.FullAdvance());
    // Without the hyphenation mark the line shows no hyphen.
    line.Segments[0].Flags &= ~segment_flag::kHyphenated;
    ASSERT_EQ(table.LoadLine(0, 2, 0x200), 1);
    EXPECT_EQ(items.ItemCount, 2);
}

TEST_F(LineBuildingTest, Iterators) {
    SetText(u"あいう");
    ASSERT_EQ(LayOut().size(), 2u);
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    CALineItemArray& items = *table.ItemArray;
    std::vector<int32_t> all;
    for (int ok = items.MoveFirst(); ok; ok = items.MoveNext()) all.push_back(items.Current()->Pos);
    EXPECT_EQ(all, (std::vector<int32_t>{0, 1, 2, 3}));
    std::vector<int32_t> shown;
    for (int ok = items.MoveFirstVisible(); ok; ok = items.MoveNextVisible()) shown.push_back(items.Current()->Pos);
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2}));
    // Filler items without the cell-column flag are hidden.
    for (int32_t i = 0; i < 3; ++i) items.GetItem(i)->Pos = -1;
    EXPECT_EQ(items.MoveFirstVisible(), 0);
    items.GetItem(1)->Flags |= item_flag::kCellColumn;
    ASSERT_EQ(items.MoveFirstVisible(), 1);
    EXPECT_EQ(items.CurrentIndex, 1);
}

}  // namespace
}  // namespace vlk::testing
