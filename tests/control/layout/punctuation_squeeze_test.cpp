/*
 * Checks how full-width punctuation gives up its blank half when marks meet on a line. The table
 * test feeds a text item by item to ClassifyPunctuation and hands each call the item before,
 * because a mark can shrink its predecessor as well as itself; extents and totals are compared
 * only after the whole text has passed. The other tests use up a reserve in steps, and run
 * ClassifyFillItemPunctuation over a line table with a tracker in place of an explicit neighbour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "control/layout/punctuation_squeeze.h"
#include "tests/control/layout/line_break_test_widths.h"

namespace vlk {
namespace {

using line_break_test::kFull;

struct SqueezeCase {
    const char* Why;
    std::u16string_view Text;  // full-width punctuation measured in order, the first at line start
    int32_t Adjacency;
    // Decides the outcome in mode 3: for 、」 kind 0 leaves both marks at 1024, kind 12 brings both
    // to 512.
    int32_t StyleKind = 0;
    int32_t MiddleDot = 0;
    int32_t LineStartTreatment = 0;
    uint32_t Flags = 0;  // given to every item
    // In tenths of a degree: 900 is a quarter turn, 1800 a half turn.
    int16_t Rotation = 0;
    // Needs one entry for each character of Text, since the check indexes it by item.
    std::vector<int32_t> Extents;  // own extent of each item afterwards
    // What can still be squeezed at the end: in 」」 the first mark has already given its 512, so
    // only the second is counted.
    int32_t Count = 0;             // punctuation class of the totals afterwards
    int32_t Amount = 0;
};

TEST(PunctuationSqueezeTest, NeighbouringPunctuationIsSqueezedByTheAdjacencyMode) {
    const SqueezeCase cases[] = {
        {"two closing brackets: the first loses its blank", u"」」", 0, 0, 0, 0, 0, 0, {512, 1024}, 1, 512},
        {"two opening brackets: the second loses its blank", u"「「", 0, 0, 0, 0, 0, 0, {1024, 512}, 1, 512},
        {"a comma before an opening bracket loses its blank", u"、「", 0, 0, 0, 0, 0, 0, {512, 1024}, 1, 512},
        {"an opening then a closing bracket keep full width", u"「」", 0, 0, 0, 0, 0, 0, {1024, 1024}, 2, 1024},
        {"mode 1: comma and closing bracket both lose their blanks", u"、」", 1, 0, 0, 0, 0, 0, {512, 512}, 0, 0},
        {"mode 1 leaves commas alone", u"、、", 1, 0, 0, 0, 0, 0, {1024, 1024}, 2, 1024},
        {"mode 2 squeezes every mark at once", u"「、", 2, 0, 0, 0, 0, 0, {512, 512}, 0, 0},
        {"mode 3 in an ordinary style keeps full width and counts nothing", u"、」", 3, 0, 0, 0, 0, 0,
         {1024, 1024}, 0, 0},
        {"mode 3 in a wide style squeezes comma and closing bracket", u"、」", 3, 12, 0, 0, 0, 0, {512, 512}, 0, 0},
        {"a middle dot with the switch on is never counted", u"・", 0, 0, 1, 0, 0, 0, {1024}, 0, 0},
        {"a middle dot with the switch on is squeezed on both sides in mode 2", u"・", 2, 0, 1, 0, 0, 0, {512}, 0, 0},
        {"a middle dot with the switch off loses a quarter on each side in mode 1", u"・", 1, 0, 0, 0, 0, 0, {512},
         0, 0},
        {"a colon with the switch off is no punctuation", u"：", 1, 0, 0, 0, 0, 0, {1024}, 0, 0},
        {"line-start treatment 1 squeezes the first mark to half", u"「「", 0, 0, 0, 1, 0, 0, {512, 512}, 0, 0},
        {"line-start treatment 2 keeps the first mark whole", u"「", 0, 0, 0, 2, 0, 0, {1024}, 0, 0},
        {"a fixed item keeps its width", u"、", 0, 0, 0, 0, item_flag::kFixed, 0, {1024}, 0, 0},
        {"a character turned a quarter is not squeezed", u"」」", 0, 0, 0, 0, 0, 900, {1024, 1024}, 0, 0},
        {"a quarter turn the other way is not squeezed either", u"」」", 0, 0, 0, 0, 0, -900, {1024, 1024}, 0, 0},
        {"a half turn is squeezed", u"」」", 0, 0, 0, 0, 0, 1800, {512, 1024}, 1, 512},
    };
    for (const SqueezeCase& c : cases) {
        LineBreakSettings settings;
        settings.AdjacencyMode = c.Adjacency;
        settings.StyleKind = c.StyleKind;
        settings.MiddleDotSwitch = c.MiddleDot;
        settings.LineStartTreatment = c.LineStartTreatment;
        CACompressTotals totals;
        // Sized once before the loop, because previous keeps a pointer to an element and a growing
        // vector could move the items.
        std::vector<CALineItem> items(c.Text.size());
        PunctuationNeighbour previous;
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].Code = c.Text[i];
            items[i].Width = kFull;
            items[i].Flags = c.Flags | item_flag::kFullWidth;
            items[i].Rotation = c.Rotation;
            const PunctuationPlace place = i == 0 ? PunctuationPlace::LineStart : PunctuationPlace::Middle;
            int32_t cls = 0;
            // Read before the call, which may shrink the previous item. The return value must be
            // that item's change: for 」」 the second call returns 512 - 1024 = -512. A squeeze of
            // the new item itself is not reported, so 「「 returns 0.
            const int32_t before = previous.Item != nullptr ? previous.Item->OwnExtent() : 0;
            const int32_t squeezed = ClassifyPunctuation(items[i], previous, place, false, settings, totals, cls);
            if (previous.Item != nullptr) {
                EXPECT_EQ(squeezed, previous.Item->OwnExtent() - before) << c.Why << ": reported squeeze";
            }
            previous = {&items[i], cls};
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].OwnExtent(), c.Extents[i]) << c.Why << ": item " << i;
        }
        EXPECT_EQ(totals.Count[0], c.Count) << c.Why;
        EXPECT_EQ(totals.Amount[0], c.Amount) << c.Why;
    }
}

TEST(PunctuationSqueezeTest, PartialSqueezeNeverPassesTheReserve) {
    CALineItem item;
    item.Width = kFull;
    item.SqueezeSide = 3;
    item.SqueezeState = 1;
    // The reserve is the most the item can give: 512 - 100 leaves 412, so a request for 1000
    // yields 412 and the full squeeze after it 0.
    item.SqueezeReserve = 512;
    EXPECT_EQ(SqueezePartly(item, 100), 100);
    EXPECT_EQ(item.SpaceBefore + item.SpaceAfter, -100);
    EXPECT_EQ(item.SqueezeState, 2);
    EXPECT_EQ(SqueezePartly(item, 1000), 412);
    EXPECT_EQ(item.SqueezeReserve, 0);
    EXPECT_EQ(SqueezeFully(item), 0);
    EXPECT_EQ(item.OwnExtent(), 512);
}

TEST(PunctuationSqueezeTest, TheFillItemsNeighbourIsTheItemClassifiedJustBeforeOnTheLine) {
    CALineTableFields table;
    table.ItemArray = std::make_unique<CALineItemArray>(nullptr, 2);
    ASSERT_EQ(table.ItemArray->Allocate(), 1);
    table.LineStartIndex = 1;
    LineBreakSettings settings;
    PunctuationTracker tracker;
    // Item 0 ends the line before; item 4 is no punctuation, so item 5 has no neighbour.
    const std::u16string_view text = u"」」」」あ」」";
    std::vector<int32_t> squeezed;
    for (int32_t i = 0; i < static_cast<int32_t>(text.size()); ++i) {
        CALineItem& item = *table.ItemArray->RecordOfItem(i);
        item.Code = text[i];
        item.Width = kFull;
        if (text[i] == u'あ') {
            // Item 4 is never passed on, so item 3 is the last one classified when item 5 arrives;
            // the gap between their indices must keep them from counting as neighbours.
            continue;
        }
        int32_t cls = 0;
        squeezed.push_back(ClassifyFillItemPunctuation(table, item, i, i == 1 ? 1 : 0, false, settings, tracker, cls));
    }
    // Items 2, 3 and 6 each take 512 from the item before. Item 1 opens the line and leaves item 0
    // untouched.
    EXPECT_EQ(squeezed, (std::vector<int32_t>{0, 0, -512, -512, 0, -512}));
    EXPECT_EQ(table.ItemArray->RecordOfItem(0)->OwnExtent(), kFull);
    EXPECT_EQ(table.ItemArray->RecordOfItem(3)->OwnExtent(), kFull);
    EXPECT_EQ(table.ItemArray->RecordOfItem(5)->OwnExtent(), kFull / 2);
}

}  // namespace
}  // namespace vlk
