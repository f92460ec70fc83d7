// The text walker: which positions stand for line items, how in-text items are passed or
// entered, what the walk records, what it passes in the hidden-text mode, and that damaged text
// never makes it read outside the store or stand still.

#include <gtest/gtest.h>

#include <random>

#include "control/textstore/text_item_codes.h"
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
    // Starting from -1 lets position 0 be answered too. The loop ends once the end mark is
    // reached, so a complete walk has TextEnd() as its last stop.
    for (int32_t p = -1; p < table.TextEnd();) {
        const int32_t next = table.Walk(p, flag);
        EXPECT_GT(next, p);
        // EXPECT_GT reports a failure but goes on, so this break is what keeps a walk that stands
        // still from looping without end.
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
    // The item starts at 1, right after "a", so "b" stands at 1 plus the item's length and the end
    // mark one further. The shown parameter has its stops written out: "q" at 8, its own five-unit
    // end mark at 9, "b" at 14 and the end of the text at 15.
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
    // The end mark of an item takes five units, so it begins five before the end of the field. The
    // parameter is not shown, so the walk from 0 passes "xy" and lands here.
    const int32_t endMark = 1 + static_cast<int32_t>(field.size()) - 5;
    EXPECT_EQ(table.Walk(0, 0), endMark);
    EXPECT_EQ(table.DepthChange, 1);
    EXPECT_EQ(table.EnteredField, 1);
    EXPECT_EQ(table.Walk(endMark, 0), endMark + 5);
    EXPECT_EQ(table.DepthChange, -1);
    // Built into a line, the items' RunSum follows the depth.
    EXPECT_EQ(LayOut().size(), 2u);
    EXPECT_EQ(table.ItemArray->RecordOfItem(0)->RunSum, 0);
    // The field's end mark still counts as inside the field, with RunSum 1; only the character
    // after it is back at 0.
    EXPECT_EQ(table.ItemArray->RecordOfItem(1)->Code, 0x1E);
    EXPECT_EQ(table.ItemArray->RecordOfItem(1)->RunSum, 1);
    EXPECT_EQ(table.ItemArray->RecordOfItem(2)->RunSum, 0);
}

TEST_F(LineBuildingTest, SoftHyphenIsNeverAnswered) {
    // The literal is split because a hex escape takes in the hex digits that follow, so "c" and
    // "d" would become part of it. The text is a, b, 0x04, c, d at positions 0 to 4.
    SetText(u"ab\x04" u"cd");
    EXPECT_EQ(table.Walk(1, 0), 3);
    EXPECT_EQ(table.SoftHyphenPos, 2);
    // SoftHyphenPos speaks of the latest walk only: a step that passes no soft hyphen puts it back
    // to 0.
    EXPECT_EQ(table.Walk(3, 0), 4);
    EXPECT_EQ(table.SoftHyphenPos, 0);
}

TEST_F(LineBuildingTest, AQuietStepLeavesTheWalkersStateAsItWas) {
    SetText(u"ab\x04" u"cd");
    EXPECT_EQ(table.Walk(3, 0), 4);
    ASSERT_EQ(table.SoftHyphenPos, 0);
    // The quiet step finds the same position as Walk but leaves the record alone in both
    // directions: here the 0 does not become 2, and further down the 2 is not cleared.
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
    // With the flag at 1 the marker itself is the answer. With 0 the walk goes on to "b", yet
    // TableMarkerPos names the marker in both cases.
    EXPECT_EQ(table.Walk(0, 1), 1);
    EXPECT_EQ(table.TableMarkerPos, 1);
}

TEST_F(LineBuildingTest, NextLineStartLeavesItemsBeforeTheBreakToTheNextLine) {
    const std::u16string block = Item(16, Units({1, 2}));
    SetText(u"ab" + block + u"c");
    const int32_t c = 2 + static_cast<int32_t>(block.size());
    // The block between "b" and "c" goes to the line of "c", so the start moves back to 2. Before
    // position 1 there is only the plain "a", so nothing moves.
    EXPECT_EQ(table.NextLineStart(c), 2);
    EXPECT_EQ(table.NextLineStart(1), 1);
    EXPECT_EQ(table.NextLineStart(c + 5), c + 5);  // beyond the text
}

TEST_F(LineBuildingTest, StepBackVisible) {
    const std::u16string block = Item(16, Units({1, 2}));
    SetText(u"ab" + block + u"\x04" u"c");
    const int32_t c = 3 + static_cast<int32_t>(block.size());
    // The way back from "c" passes the soft hyphen and the block and stops at "b", position 1. The
    // hyphen is recorded as in a forward walk, and -1 says that nothing visible lies before.
    EXPECT_EQ(table.StepBackVisible(c), 1);
    EXPECT_EQ(table.SoftHyphenPos, c - 1);
    EXPECT_EQ(table.StepBackVisible(0), -1);
}

TEST_F(LineBuildingTest, WalkerOverRandomUnitsAlwaysAdvances) {
    // The fixed seed makes a failing round repeatable. Mixing control codes with small and very
    // large values makes malformed items turn up often.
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
        // A position is answered at most once, so the units plus the end mark bound the count. An
        // empty text still gives the one stop at 0.
        EXPECT_LE(stops.size(), text.size() + 1);
        for (int32_t p = 0; p <= table.TextEnd(); ++p) {
            const int32_t back = table.StepBackVisible(p);
            EXPECT_LT(back, p);
            EXPECT_GE(table.NextLineStart(p), 0);
        }
    }
}

// A context that draws neither "x" nor the codes 10 and 16.
class HidingContext : public CFixedLineContext {
public:
    // The table is kept by reference because visibility is looked up by position at each call, so
    // the table has to outlive the context.
    explicit HidingContext(const CALineTable& table) : CFixedLineContext(1000, kCharSize), table_(table) {}
    bool IsVisibleCode(int32_t pos) override {
        const char16_t code = table_.CodeAt(pos);
        return code != u'x' && code != 10 && code != 16;
    }

private:
    const CALineTable& table_;
};

class HiddenTextWalkTest : public LineBuildingTest {
protected:
    void SetHiddenText(const std::u16string& text, bool hidden = true) {
        SetText(text);
        // The hiding context is bound even when hidden is false, so those cases show that the mode
        // flag decides whether undrawn codes are passed.
        table.BindBuilding(&hiding, &measure, &rules);
        table.ModeFlags.Hidden = hidden ? 1 : 0;
    }
    HidingContext hiding{table};
};

TEST_F(HiddenTextWalkTest, WhatTheContextDoesNotDrawIsPassed) {
    // One code, two letters and a five-unit end mark make eight units, so "b" stands at 9. A
    // single drawn letter makes the whole group stand, answered at its start 1 and not at the
    // letter.
    const std::u16string group = u"\x06" u"xx" + item_test::kEndMark;  // 1..8 after "a"
    const std::u16string drawnGroup = u"\x06" u"xa" + item_test::kEndMark;
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<int32_t> stops;
    };
    const Case cases[] = {
        {"hidden character", u"axb", {0, 2, 3}},
        {"a paragraph break stands though not drawn", u"a\nb", {0, 1, 2, 3}},
        {"a line break not drawn", u"a\x10" u"b", {0, 2, 3}},
        {"a group with nothing drawn", u"a" + group + u"b", {0, 9, 10}},
        {"a group with a drawn code", u"a" + drawnGroup + u"b", {0, 1, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetHiddenText(c.text);
        EXPECT_EQ(WalkAll(table), c.stops);
    }
    // Backwards: the last visible character before a position, and where the line after a
    // break starts (hidden characters before the break go with it).
    struct BackCase {
        const char* name;
        std::u16string text;
        bool hidden;
        int32_t from;
        int32_t visibleBefore;
        int32_t nextLineStart;
    };
    // In the first case the way back passes both x to "a" at 0, and the next line starts at 1,
    // taking the hidden characters along. A paragraph break stops the way back though it is not
    // drawn: from 3 the answer is 1, and the line starts at 2.
    const BackCase backCases[] = {
        {"hidden characters", u"axxb", true, 3, 0, 1},
        {"without the mode", u"axxb", false, 3, 2, 3},
        {"a paragraph break stands", u"a\nxb", true, 3, 1, 2},
        {"nothing visible before", u"xxb", true, 2, -1, 0},
    };
    for (const BackCase& c : backCases) {
        SCOPED_TRACE(c.name);
        SetHiddenText(c.text, c.hidden);
        EXPECT_EQ(table.StepBackVisible(c.from), c.visibleBefore);
        EXPECT_EQ(table.NextLineStart(c.from), c.nextLineStart);
    }
    // Without the mode every code stands.
    SetHiddenText(u"axb", false);
    EXPECT_EQ(WalkAll(table), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(HiddenTextWalkTest, AUnitFieldWhoseShownTextIsAllHiddenIsPassed) {
    constexpr uint32_t kUnit = 0x1 | 0x4;
    const std::u16string nestedDrawn = FieldItem(54, 0) + Param(0, 1, u"a");
    const std::u16string nestedHidden = FieldItem(54, 0) + Param(0, 1, u"x");
    struct Case {
        const char* name;
        std::u16string params;  // of a field shown as a unit between "a" and "b"
        bool stands;            // the walk from "a" answers the field, else "b"
    };
    // The field is passed only when its shown text holds something and none of it stands; empty
    // text leaves the field standing. Shown text in nested fields counts too, but text in a
    // parameter that is not shown does not.
    const Case cases[] = {
        {"hidden text", Param(0, 1, u"xx"), false},
        {"a drawn character", Param(0, 1, u"xa"), true},
        {"no text at all", Param(0, 1, u""), true},
        {"drawn text only in a parameter not shown", Param(0, 0, u"ab") + Param(1, 1, u"x"), false},
        {"drawn text in a nested field", Param(0, 1, u"x" + nestedDrawn), true},
        {"hidden text in a nested field", Param(0, 1, u"x" + nestedHidden + u"x"), false},
        {"a paragraph break", Param(0, 1, u"x\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string text = u"a" + FieldItem(54, kUnit) + c.params + u"b";
        const int32_t b = static_cast<int32_t>(text.size()) - 1;
        SetHiddenText(text);
        EXPECT_EQ(table.Walk(0, 0), c.stands ? 1 : b);
        // FirstItemPos confirms the choice: the field's start when it is answered, -1 when it is
        // passed.
        EXPECT_EQ(table.FirstItemPos, c.stands ? 1 : -1);
        // Without the mode the field always stands.
        SetHiddenText(text, false);
        EXPECT_EQ(table.Walk(0, 0), 1);
    }

    // Fields nested deeper than a text holds them are not followed: the walk still ends.
    std::u16string deep = u"x";
    // The loop runs kMaxFieldNesting + 1 times and the result goes into one more field, so the
    // limit is exceeded. Only progress is checked, not whether the field stands.
    for (int32_t level = 0; level <= kMaxFieldNesting; ++level) deep = FieldItem(54, 0) + Param(0, 1, deep);
    SetHiddenText(u"a" + FieldItem(54, kUnit) + Param(0, 1, deep) + u"b");
    EXPECT_GT(table.Walk(0, 0), 0);
}

TEST_F(HiddenTextWalkTest, TheWalkOverRandomUnitsAlwaysAdvances) {
    std::mt19937 random(17);
    // "x", 6, 10 and 16 are in the alphabet so that hidden characters, groups and both kinds of
    // break meet malformed items.
    const char16_t alphabet[] = {u'a', u'x', 0x1C, 0x1D, 0x1E, 0x1F, 0, 1, 5, 6, 10, 16, 32, 0xFFFF};
    std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
    for (int32_t round = 0; round < 300; ++round) {
        std::u16string text;
        const int32_t n = static_cast<int32_t>(random() % 80);
        for (int32_t i = 0; i < n; ++i) text.push_back(alphabet[pick(random)]);
        SetHiddenText(text);
        const std::vector<int32_t> stops = WalkAll(table);
        ASSERT_FALSE(stops.empty());
        EXPECT_EQ(stops.back(), table.TextEnd());
        for (int32_t p = 0; p <= table.TextEnd(); ++p) {
            // At p = 0 this demands a negative answer, so a backward step makes progress even at
            // the start of the text.
            EXPECT_LT(table.StepBackVisible(p), p);
            EXPECT_GE(table.NextLineStart(p), 0);
        }
    }
}

}  // namespace
}  // namespace vlk::testing
