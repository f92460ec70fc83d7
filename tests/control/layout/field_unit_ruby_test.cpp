// Ruby fields laid out as units: the base's items kept together and widened to a wider ruby by
// the field's flags, the ruby text placed over its base, and the width sharing and cutting of a
// field's items.

#include <gtest/gtest.h>

#include <vector>

#include "control/layout/field_unit_width.h"
#include "control/layout/japanese_break_rules.h"
#include "control/layout/ruby_text_layout.h"
#include "tests/control/layout/line_building_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint16_t kRubyKind = 5;
constexpr uint32_t kRubyFieldFlags = 0x205u | 0x200u << 16;
constexpr uint16_t kCentred = 9;
constexpr uint16_t kSpread = 19;

std::vector<CALineItem> ItemsOfWidths(std::initializer_list<int32_t> widths) {
    std::vector<CALineItem> items;
    for (const int32_t w : widths) items.push_back(CALineItem{.Width = w});
    return items;
}

TEST(FieldUnitWidth, FreeWidthGoesByTheLayoutFlags) {
    struct Case {
        uint16_t flags;
        int32_t items;
        std::vector<std::pair<int32_t, int32_t>> spaces;  // {SpaceBefore, SpaceAfter} an item
    };
    const Case cases[] = {
        {0, 3, {{0, 0}, {0, 0}, {0, 5}}},          // left: the rest after the text
        {0x10, 3, {{5, 0}, {0, 0}, {0, 0}}},       // right
        {0x8, 3, {{2, 0}, {0, 0}, {0, 3}}},        // centred
        {0x2, 3, {{0, 3}, {0, 2}, {0, 0}}},        // spread over the gaps, the first one more
        {0x2, 1, {{2, 3}}},                         // one item spread stands centred
        {0x18, 2, {{2, 0}, {0, 3}}},               // centre wins over right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        std::vector<CALineItem> items(static_cast<size_t>(c.items), CALineItem{.Width = 10});
        DistributeFieldWidth(items, 5, c.flags);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].SpaceBefore, c.spaces[i].first) << i;
            EXPECT_EQ(items[i].SpaceAfter, c.spaces[i].second) << i;
        }
        EXPECT_EQ(FieldAdvance(items), 10 * c.items + 5);
    }
}

TEST(FieldUnitWidth, TextWiderThanTheFieldIsCutAtItsWidth) {
    // The third item passes 25 even without its spacing: it goes.
    std::vector<CALineItem> items = ItemsOfWidths({10, 10, 10});
    EXPECT_EQ(CutFieldAtWidth(items, 25), 2);
    EXPECT_TRUE(items[0].Flags & items[1].Flags & item_flag::kCutAtWidth);
    EXPECT_FALSE(items[2].Flags & item_flag::kCutAtWidth);
    // Its spacing alone passes the width: the spacing shrinks and it stays.
    items = ItemsOfWidths({10, 10});
    items[1].SpaceAfter = 20;
    EXPECT_EQ(CutFieldAtWidth(items, 25), 2);
    EXPECT_EQ(items[1].SpaceAfter, 5);
    // A first item is kept however wide; text within the width is not cut.
    items = ItemsOfWidths({40});
    EXPECT_EQ(CutFieldAtWidth(items, 25), 1);
    EXPECT_EQ(items[0].SpaceAfter, -15);
    items = ItemsOfWidths({10, 10});
    EXPECT_EQ(CutFieldAtWidth(items, 20), 2);
    EXPECT_FALSE(items[1].Flags & item_flag::kCutAtWidth);
}

TEST(RubyTextLayout, ReferenceOffsetByBaselineMode) {
    EXPECT_EQ(RubyReferenceOffset(0, 1000, 200), 1000 + 100 * 900 / 1024 - 100);
    EXPECT_EQ(RubyReferenceOffset(1, 1000, 200), 950);
    EXPECT_EQ(RubyReferenceOffset(2, 1000, 200), 900);
}

TEST(RubyTextLayout, SpreadAndStartShift) {
    std::vector<CALineItem> ruby = ItemsOfWidths({50, 50});
    SpreadRubyItems(ruby, 101);
    EXPECT_EQ(ruby[0].SpaceAfter, 51);
    EXPECT_EQ(ruby[1].SpaceBefore, 0);
    EXPECT_EQ(ruby[0].SpaceBefore, 25);
    EXPECT_EQ(ruby[1].SpaceAfter, 25);
    // A wider ruby over one base item with the spread flag is centred; without the flag the
    // centre and right flags decide.
    EXPECT_EQ(RubyStartShift(0x2, 1, 100, 300, -200), -100);
    EXPECT_EQ(RubyStartShift(0x2, 2, 200, 300, -100), 0);
    EXPECT_EQ(RubyStartShift(0x8, 2, 200, 100, 100), 50);
    EXPECT_EQ(RubyStartShift(0x10, 2, 200, 100, 100), 100);
    EXPECT_EQ(RubyStartShift(0, 2, 200, 100, 100), 0);
}

class RubyFieldTest : public LineBuildingTest {
protected:
    // "あ", a ruby over "漢字" with the layout flags, "い".
    void SetRubyText(const std::u16string& ruby, uint16_t flags) {
        SetText(u"あ漢字い");
        ASSERT_GT(fields.WrapTextInFieldWithParam(1, 2, kRubyKind, kRubyFieldFlags, 0, nullptr, 0, 0, flags, 1,
                                                  flags, ruby.c_str()),
                  0);
        ASSERT_EQ(LayOut().size(), 2u);
        ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    }
};

TEST_F(RubyFieldTest, AWiderRubySpreadsItsBaseAndStandsOverIt) {
    SetRubyText(u"かんじかんじ", kCentred);  // 6 half-size kana: 300 over a base of 200
    CALineItemArray& items = *table.ItemArray;
    ASSERT_EQ(items.TextItemCount, 4);
    EXPECT_EQ(items.RubyCount, 1);
    const CALineItem& first = *items.GetItem(1);
    const CALineItem& last = *items.GetItem(2);
    EXPECT_EQ(first.Code, u'漢');
    EXPECT_EQ(first.Flags & (item_flag::kRubyBase | item_flag::kNoBreakAfter | item_flag::kInFieldUnit),
              item_flag::kRubyBase | item_flag::kNoBreakAfter | item_flag::kInFieldUnit);
    EXPECT_FALSE(last.Flags & (item_flag::kRubyBase | item_flag::kNoBreakAfter));
    EXPECT_EQ(first.X, 150);
    EXPECT_EQ(last.X, 250);
    EXPECT_EQ(items.GetItem(3)->X, 400);  // the unit takes the ruby's width
    EXPECT_EQ(first.RunSum, last.RunSum);
    EXPECT_EQ(items.GetItem(3)->RunSum, items.GetItem(0)->RunSum);

    const CALineItemArray* ruby = table.LoadRubyText(0);
    ASSERT_NE(ruby, nullptr);
    EXPECT_EQ(ruby->HalfSize, 1);
    ASSERT_EQ(ruby->ItemCount, 6);
    const CALayoutLine& line = *table.GetLine(0);
    for (int32_t i = 0; i < 6; ++i) {
        const CALineItem& item = ruby->Records[static_cast<size_t>(i) + 1];
        EXPECT_EQ(item.X, 100 + 50 * i) << i;
        EXPECT_EQ(item.Width, 50);
        EXPECT_EQ(item.Baseline, RubyReferenceOffset(line.BaselineMode, first.Top, line.StdHeight));
        EXPECT_LT(item.Top, first.Top);
    }
    // The line's items stay loaded.
    EXPECT_EQ(table.ItemArray->GetItem(1)->X, 150);
}

TEST_F(RubyFieldTest, ANarrowerRubyWithTheSpreadFlagIsCentredOverItsBase) {
    SetRubyText(u"かな", kSpread);
    CALineItemArray& items = *table.ItemArray;
    EXPECT_EQ(items.GetItem(1)->X, 100);
    EXPECT_EQ(items.GetItem(3)->X, 300);
    const CALineItemArray* ruby = table.LoadRubyText(0);
    ASSERT_NE(ruby, nullptr);
    ASSERT_EQ(ruby->ItemCount, 2);
    EXPECT_EQ(ruby->Records[1].X, 125);
    EXPECT_EQ(ruby->Records[2].X, 225);
}

TEST_F(RubyFieldTest, AMissingRubyEmptiesTheSecondArray) {
    SetRubyText(u"かな", kCentred);
    ASSERT_NE(table.LoadRubyText(0), nullptr);
    EXPECT_EQ(table.LoadRubyText(1), nullptr);
    EXPECT_EQ(table.GetSecondItemArray()->ItemCount, 0);
    EXPECT_EQ(table.LoadRubyText(-1), nullptr);
}

TEST_F(RubyFieldTest, TheBreakingRulesNeverDivideTheUnit) {
    // "あいう" and the ruby's first base character fit a line of 400; the second does not: the
    // whole ruby goes to the next line.
    SetText(u"あいう漢字え", 400);
    ASSERT_GT(fields.WrapTextInFieldWithParam(3, 2, kRubyKind, kRubyFieldFlags, 0, nullptr, 0, 0, kCentred, 1,
                                              kCentred, u"かな"),
              0);
    CJapaneseBreakRules japanese;
    LineBreakSettings settings;
    settings.CharSize = kCharSize;
    japanese.SetSettings(settings);
    table.BindBuilding(context.get(), &measure, &japanese);
    const std::vector<int32_t> starts = LayOut();
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[1], 3);
    ASSERT_EQ(table.LoadLine(1, 2, 0), 1);
    EXPECT_EQ(table.ItemArray->RubyCount, 1);
    EXPECT_EQ(table.ItemArray->GetItem(0)->Code, u'漢');
    EXPECT_EQ(table.ItemArray->GetItem(2)->Code, u'え');
}

}  // namespace
}  // namespace vlk::testing
