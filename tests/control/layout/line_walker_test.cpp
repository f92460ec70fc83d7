// The text walker: which positions stand for line items, how in-text items are passed or
// entered, what the walk records, and that damaged text never makes it read outside the store
// or stand still.

#include <gtest/gtest.h>

#include <random>

#include "tests/control/layout/line_building_fixture.h"
#include "tests/control/textstore/items/item_test_text.h"

namespace vlk::testing {
namespace {

using item_test::FieldItem;
using item_test::Item;
using item_test::Param;
using item_test::Units;

constexpr uint32_t kEnteredField = 0x4000;  // second flag byte 0x40: entered

// Every position the walker answers from -1 to the end of the text.
std::vector<int32_t> WalkAll(CALineTable& table, int32_t flag = 0) {
    std::vector<int32_t> stops;
    for (int32_t p = -1; p < table.TextEnd();) {
        const int32_t next = table.Walk(p, flag);
        EXPECT_GT(next, p);
        if (next <= p) break;
        stops.push_back(next);
        p = next;
    }
    return stops;
}

TEST_F(LineBuildingTest, WalkerAnswersEveryPlainCharacterAndTheEndMark) {
    SetText(u"あいa");
    EXPECT_EQ(WalkAll(table), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(table.Walk(3, 0), 3);  // the end mark
    EXPECT_EQ(table.TextEnd(), 3);
}

// A field shown as a unit is answered at its start (line_building_test.cpp passes it whole).
TEST_F(LineBuildingTest, WalkerPassesItems) {
    const std::u16string hiddenParam = Param(2, 0, u"zz");
    const std::u16string shownParam = Param(2, 1, u"q");
    const std::u16string block = Item(16, Units({1, 2, 3}));
    const std::u16string object = Item(32, Units({0, 5, 0, 0}));
    struct Case {
        const char* name;
        std::u16string item;
        std::vector<int32_t> stops;  // for "a" + item + "b", the end mark last
    };
    const int32_t h = static_cast<int32_t>(hiddenParam.size());
    const int32_t b = static_cast<int32_t>(block.size());
    const int32_t o = static_cast<int32_t>(object.size());
    const std::vector<Case> cases = {
        {"hidden parameter", hiddenParam, {0, 1 + h, 2 + h}},
        // Its item takes no place; its text flows, then its end mark stands as an item.
        {"shown parameter", shownParam, {0, 8, 9, 14, 15}},
        {"attribute block", block, {0, 1 + b, 2 + b}},
        {"object", object, {0, 1 + o, 2 + o}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(u"a" + c.item + u"b");
        EXPECT_EQ(WalkAll(table), c.stops);
    }
}

TEST_F(LineBuildingTest, EnteringAFieldCountsTheDepth) {
    const std::u16string field = FieldItem(3, kEnteredField) + Param(1, 0, u"xy");
    SetText(u"あ" + field + u"い");
    const int32_t endMark = 1 + static_cast<int32_t>(field.size()) - 5;
    EXPECT_EQ(table.Walk(0, 0), endMark);
    EXPECT_EQ(table.DepthChange, 1);
    EXPECT_EQ(table.EnteredField, 1);
    EXPECT_EQ(table.Walk(endMark, 0), endMark + 5);
    EXPECT_EQ(table.DepthChange, -1);
    // Built into a line, the items' RunSum follows the depth.
    EXPECT_EQ(LayOut().size(), 2u);
    EXPECT_EQ(table.ItemArray->RecordOfItem(0)->RunSum, 0);
    EXPECT_EQ(table.ItemArray->RecordOfItem(1)->Code, 0x1E);
    EXPECT_EQ(table.ItemArray->RecordOfItem(1)->RunSum, 1);
    EXPECT_EQ(table.ItemArray->RecordOfItem(2)->RunSum, 0);
}

TEST_F(LineBuildingTest, SoftHyphenIsNeverAnswered) {
    SetText(u"ab\x04" u"cd");
    EXPECT_EQ(table.Walk(1, 0), 3);
    EXPECT_EQ(table.SoftHyphenPos, 2);
    EXPECT_EQ(table.Walk(3, 0), 4);
    EXPECT_EQ(table.SoftHyphenPos, 0);
}

TEST_F(LineBuildingTest, AQuietStepLeavesTheWalkersStateAsItWas) {
    SetText(u"ab\x04" u"cd");
    EXPECT_EQ(table.Walk(3, 0), 4);
    ASSERT_EQ(table.SoftHyphenPos, 0);
    EXPECT_EQ(table.NextPositionQuiet(1), 3);
    EXPECT_EQ(table.SoftHyphenPos, 0);
    EXPECT_EQ(table.Walk(1, 0), 3);
    EXPECT_EQ(table.SoftHyphenPos, 2);
    EXPECT_EQ(table.NextPositionQuiet(3), 4);
    EXPECT_EQ(table.SoftHyphenPos, 2);
}

TEST_F(LineBuildingTest, CellMarkerEndsAWalkOnlyWhenAsked) {
    const std::u16string marker = Item(48, Units({0, 4, 0, 0}));
    SetText(u"a" + marker + u"b");
    EXPECT_EQ(table.Walk(0, 0), 1 + static_cast<int32_t>(marker.size()));
    EXPECT_EQ(table.TableMarkerPos, 1);
    EXPECT_EQ(table.Walk(0, 1), 1);
    EXPECT_EQ(table.TableMarkerPos, 1);
}

TEST_F(LineBuildingTest, NextLineStartLeavesItemsBeforeTheBreakToTheNextLine) {
    const std::u16string block = Item(16, Units({1, 2}));
    SetText(u"ab" + block + u"c");
    const int32_t c = 2 + static_cast<int32_t>(block.size());
    EXPECT_EQ(table.NextLineStart(c), 2);
    EXPECT_EQ(table.NextLineStart(1), 1);
    EXPECT_EQ(table.NextLineStart(c + 5), c + 5);  // beyond the text
}

TEST_F(LineBuildingTest, StepBackVisible) {
    const std::u16string block = Item(16, Units({1, 2}));
    SetText(u"ab" + block + u"\x04" u"c");
    const int32_t c = 3 + static_cast<int32_t>(block.size());
    EXPECT_EQ(table.StepBackVisible(c), 1);
    EXPECT_EQ(table.SoftHyphenPos, c - 1);
    EXPECT_EQ(table.StepBackVisible(0), -1);
}

TEST_F(LineBuildingTest, WalkerOverRandomUnitsAlwaysAdvances) {
    std::mt19937 random(11);
    const char16_t alphabet[] = {u'a', 0x1C, 0x1D, 0x1E, 0x1F, 0, 1, 2, 3, 4, 5, 7, 12, 16, 32, 48, 0xFFFF, 0x7FFF};
    std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
    for (int32_t round = 0; round < 300; ++round) {
        std::u16string text;
        const int32_t n = static_cast<int32_t>(random() % 80);
        for (int32_t i = 0; i < n; ++i) text.push_back(alphabet[pick(random)]);
        SetText(text);
        const std::vector<int32_t> stops = WalkAll(table, round % 2);
        ASSERT_FALSE(stops.empty());
        EXPECT_EQ(stops.back(), table.TextEnd());
        EXPECT_LE(stops.size(), text.size() + 1);
        for (int32_t p = 0; p <= table.TextEnd(); ++p) {
            const int32_t back = table.StepBackVisible(p);
            EXPECT_LT(back, p);
            EXPECT_GE(table.NextLineStart(p), 0);
        }
    }
}

}  // namespace
}  // namespace vlk::testing
