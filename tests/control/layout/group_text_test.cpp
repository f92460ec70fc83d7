// Inline groups: the walker passes a group's inner text with its code 6, the line measures the
// group as one item in the other writing direction, and the group's text is laid out on
// request into the second item array.

#include <gtest/gtest.h>

#include <vector>

#include "control/layout/ruby_text_layout.h"
#include "tests/control/layout/line_building_fixture.h"
#include "tests/control/textstore/items/item_test_text.h"

namespace vlk::testing {
namespace {

using item_test::FieldItem;
using item_test::kEndMark;
using item_test::Param;
using item_test::ParamHeader;

// An upright run of vertical text: a field shown as a unit whose first parameter's text is a
// code 6, the run in the key-1 parameter behind it.
std::u16string UprightRun(const std::u16string& run, const std::u16string& result = u"\x06", char16_t runKey = 1) {
    return FieldItem(71, 0x2100005, u"", 0) + Param(0, 1, result) + Param(runKey, 0x101, run);
}

// Every position the walker answers from -1 to the end of the text.
std::vector<int32_t> WalkAll(CALineTable& table) {
    std::vector<int32_t> stops;
    for (int32_t p = -1; p < table.TextEnd();) {
        const int32_t next = table.Walk(p, 0);
        EXPECT_GT(next, p);
        if (next <= p) break;
        stops.push_back(next);
        p = next;
    }
    return stops;
}

TEST_F(LineBuildingTest, TheWalkerPassesAGroupWithItsCode) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<int32_t> stops;
    };
    const Case cases[] = {
        // あ 6 1 2 mark(4-8) い: the group stands at its code 6, its text is passed.
        {"group", u"あ\x06" u"12" + kEndMark + u"い", {0, 1, 9, 10}},
        {"two groups", u"\x06" u"1" + kEndMark + u"\x06" u"2" + kEndMark, {0, 7, 14}},
        // A code 6 without its end mark, or with a break or item unit before it, is no group.
        {"no end mark", u"あ\x06" u"12い", {0, 1, 2, 3, 4, 5}},
        {"break inside", u"\x06" u"1\n" + kEndMark, {0, 1, 2, 3, 8}},
        {"group code inside", u"\x06\x06" u"1" + kEndMark, {0, 1, 8}},
        // In a parameter's text the end mark closes the parameter: the code 6 is no group.
        {"in a parameter", u"\x1D\x06" u"1" + kEndMark, {0, 1, 2, 3, 8}},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        EXPECT_EQ(WalkAll(table), c.stops) << c.name;
    }
    // A longer run is no group either: its text flows as ordinary text.
    SetText(u"\x06" + Kana(CALineTable::kMaxGroupUnits) + kEndMark);
    EXPECT_EQ(table.Walk(0, 0), 1);
}

TEST_F(LineBuildingTest, StepBackFromAfterAGroupLandsOnItsCode) {
    SetText(u"あ\x06" u"12" + kEndMark + u"い");
    EXPECT_EQ(table.StepBack(9, 0), 1);
    EXPECT_EQ(table.StepBackVisible(9), 1);
    // A field's end mark after plain text is no group's.
    SetText(u"あ12" + kEndMark + u"い");
    EXPECT_EQ(table.GroupStartBefore(8), -1);
}

TEST(GroupTextLayout, ReferenceOffsetByBaselineMode) {
    EXPECT_EQ(GroupReferenceOffset(0, 100), 100 * 900 / 1024);
    EXPECT_EQ(GroupReferenceOffset(1, 101), 51);
    EXPECT_EQ(GroupReferenceOffset(2, 100), 0);
}

class GroupLineTest : public LineBuildingTest {
protected:
    // "あ", a group of three half-width digits, "い", laid out and loaded.
    void LayOutGroupLine() {
        SetText(u"あ\x06" u"123" + kEndMark + u"い");
        ASSERT_EQ(LayOut().size(), 2u);
        ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    }
};

TEST_F(GroupLineTest, AGroupIsOneItemAsWideAsItsTallestCharacter) {
    LayOutGroupLine();
    CALineItemArray& items = *table.ItemArray;
    ASSERT_EQ(items.TextItemCount, 3);
    EXPECT_EQ(items.InlineObjects, 1);
    const CALineItem& group = *items.GetItem(1);
    EXPECT_EQ(group.Code, layout_code::kInlineGroup);
    EXPECT_EQ(group.Width, kCharSize);           // the digits' height along the line
    EXPECT_EQ(group.Height, 3 * kCharSize / 2);  // their advance across it
    EXPECT_EQ(group.X, kCharSize);
    EXPECT_EQ(items.GetItem(2)->Code, u'い');
    EXPECT_EQ(items.GetItem(2)->X, 2 * kCharSize);
}

TEST_F(GroupLineTest, TheGroupsTextIsLaidOutIntoTheSecondArray) {
    LayOutGroupLine();
    const CALineItem group = *table.ItemArray->GetItem(1);
    CALineItemArray* inner = table.LoadGroupText(0);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->HalfSize, 2);
    EXPECT_EQ(inner->LoadedLine, 0);
    ASSERT_EQ(inner->ItemCount, 3);
    const CALayoutLine& line = *table.GetLine(0);
    for (int32_t i = 0; i < 3; ++i) {
        const CALineItem& item = *inner->GetItem(i);
        EXPECT_EQ(item.Code, u'1' + i);
        EXPECT_EQ(item.X, group.X + i * kCharSize / 2) << i;
        EXPECT_EQ(item.Segment, group.Segment);
        EXPECT_EQ(item.Baseline, group.Top + GroupReferenceOffset(line.BaselineMode, group.Width));
    }
    // The line's items stay loaded; a group the line lacks empties the second array.
    EXPECT_EQ(table.ItemArray->GetItem(2)->X, 2 * kCharSize);
    EXPECT_EQ(table.LoadGroupText(1), nullptr);
    EXPECT_EQ(table.GetSecondItemArray()->ItemCount, 0);
    EXPECT_EQ(table.LoadGroupText(-1), nullptr);
}

TEST_F(GroupLineTest, AnUprightRunStandsAsOneGroupOfItsRun) {
    SetText(u"あ" + UprightRun(u"12") + u"い");
    ASSERT_EQ(LayOut().size(), 2u);
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    CALineItemArray& items = *table.ItemArray;
    ASSERT_EQ(items.TextItemCount, 3);
    EXPECT_EQ(items.InlineObjects, 1);
    const CALineItem group = *items.GetItem(1);
    EXPECT_EQ(group.Code, layout_code::kInlineGroup);
    EXPECT_EQ(group.Pos, 1);                // the field: a caret stands before or after it
    EXPECT_EQ(group.Width, kCharSize);      // the digits' height along the line
    EXPECT_EQ(group.Height, kCharSize);     // two half-width digits across it
    EXPECT_EQ(items.GetItem(2)->Code, u'い');
    EXPECT_EQ(items.GetItem(2)->X, 2 * kCharSize);
    CALineItemArray* inner = table.LoadGroupText(0);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->ItemCount, 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(inner->GetItem(i)->Code, u'1' + i);
        EXPECT_EQ(inner->GetItem(i)->X, group.X + i * kCharSize / 2) << i;
    }
}

TEST_F(LineBuildingTest, ACodeSixInAParameterOpensOnlyAnUprightRun) {
    struct Case {
        const char* name;
        std::u16string field;
        bool group;
    };
    const Case cases[] = {
        {"upright run", UprightRun(u"12"), true},
        {"more result text", UprightRun(u"12", u"\x06x"), false},
        {"run under another key", UprightRun(u"12", u"\x06", 2), false},
        {"item in the run", UprightRun(u"1\x1C" u"2"), false},
        {"run without end", FieldItem(71, 0x2100005, u"", 0) + Param(0, 1, u"\x06") + ParamHeader(1, 0x101) + u"12",
         false},
        {"run too long", UprightRun(Kana(CALineTable::kMaxGroupUnits)), false},
    };
    for (const Case& c : cases) {
        SetText(c.field);
        const int32_t code = c.field.find(u'\x06');
        EXPECT_EQ(table.FindGroupText(code).Valid(), c.group) << c.name;
        EXPECT_EQ(table.UprightGroupOfField(0), c.group ? code : -1) << c.name;
    }
}

TEST_F(LineBuildingTest, AGroupInsideARubyTextOrAnUnendedGroupMeasuresEmpty) {
    SetText(u"\x06" u"12い");
    EXPECT_EQ(table.MeasureGroup(0).Width, 0);
    SetText(u"\x06" u"12" + kEndMark);
    table.ModeFlags.HalfSize = 1;
    EXPECT_EQ(table.MeasureGroup(0).Height, 0);
    table.ModeFlags.HalfSize = 0;
    EXPECT_EQ(table.MeasureGroup(0).Height, kCharSize);
}

}  // namespace
}  // namespace vlk::testing
