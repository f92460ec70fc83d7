// A field that is neither shown as a unit nor entered stands in its line as the text of its
// shown parameter: one unit of items starting at the field, never divided by a line break. A
// field shown as a unit without a width of its own shows that text too, as one place.

#include <gtest/gtest.h>

#include <vector>

#include "control/layout/japanese_break_rules.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/layout/line_building_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint16_t kNumberingKind = 20;
constexpr uint32_t kComputedWithParams = CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams;

class ShownFieldTextTest : public LineBuildingTest {
protected:
    // The text, then a field at `at` with the flags whose shown parameter holds `shown`.
    void InsertFieldAt(int32_t at, const std::u16string& shown, uint32_t flags = kComputedWithParams,
                       uint16_t paramFlags = CTextFieldAccess::kVisibleParam) {
        const char16_t data[2] = {1, 0};
        ASSERT_GT(fields.InsertField(at, kNumberingKind, flags, 0xFFFF, data, 2, 0, paramFlags,
                                     static_cast<int32_t>(shown.size()), shown.c_str(), nullptr, nullptr),
                  0);
        fieldEnd = fields.SkipFieldAndParams(at);
        ASSERT_GT(fieldEnd, at);
    }
    void UseJapaneseRules() {
        LineBreakSettings settings;
        settings.CharSize = kCharSize;
        japanese.SetSettings(settings);
        table.BindBuilding(context.get(), &measure, &japanese);
    }

    // The codes of the loaded line's text items.
    std::u16string TextCodes() {
        std::u16string codes;
        for (int32_t i = 0; i < table.ItemArray->TextItemCount; ++i) codes += table.ItemArray->GetItem(i)->Code;
        return codes;
    }

    CJapaneseBreakRules japanese;
    int32_t fieldEnd = -1;
};

TEST_F(ShownFieldTextTest, AFieldAtTheStartStandsAsItsTextBeforeTheRest) {
    SetText(u"始め");
    InsertFieldAt(0, u"第１章");
    ASSERT_EQ(LayOut().size(), 2u);
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    CALineItemArray& items = *table.ItemArray;
    ASSERT_EQ(items.TextItemCount, 5);
    EXPECT_EQ(TextCodes(), u"第１章始め");
    // The unit's first item stands at the field: a place before it is before the field.
    EXPECT_EQ(items.GetItem(0)->Pos, 0);
    EXPECT_EQ(items.GetItem(3)->Pos, fieldEnd);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(items.GetItem(i)->Flags & (item_flag::kNoBreakAfter | item_flag::kInFieldUnit),
                  item_flag::kNoBreakAfter | item_flag::kInFieldUnit)
            << i;
    }
    EXPECT_FALSE(items.GetItem(2)->Flags & item_flag::kInFieldUnit);
    // The items follow one another at full width.
    for (int32_t i = 1; i < 5; ++i) EXPECT_EQ(items.GetItem(i)->X, items.GetItem(i - 1)->X + kCharSize) << i;
    EXPECT_EQ(table.GetLine(0)->StartPos(), 0);
}

TEST_F(ShownFieldTextTest, FieldsWithoutShownTextOrShownAsAUnitKeepTheirOwnPaths) {
    struct Case {
        const char* what;
        uint32_t flags;
        uint16_t paramFlags;
        std::u16string shown;
        int32_t items;  // text items of the line "あ" field "い"
    };
    const Case cases[] = {
        {"a hidden parameter is passed over", kComputedWithParams, 0, u"隠", 2},
        {"shown as a unit: one element", kComputedWithParams | CTextFieldAccess::kShowsParamText,
         CTextFieldAccess::kVisibleParam, u"単位", 3},
        {"shown text", kComputedWithParams, CTextFieldAccess::kVisibleParam, u"見える", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetText(u"あい");
        InsertFieldAt(1, c.shown, c.flags, c.paramFlags);
        ASSERT_EQ(LayOut().size(), 2u);
        ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
        EXPECT_EQ(table.ItemArray->TextItemCount, c.items);
        EXPECT_EQ(table.ItemArray->GetItem(c.items - 1)->Code, u'い');
    }
}

TEST_F(ShownFieldTextTest, AFieldShownAsAUnitShowsItsTextAsOnePlaceOfTheText) {
    // A numbering or a note mark: shown as a unit without a width of its own. A display load
    // shows its text, every item at the field; the editing engine takes it as one element as
    // wide as that text, so that the text after it stands where it is drawn.
    SetText(u"あい");
    InsertFieldAt(1, u"第１章", kComputedWithParams | CTextFieldAccess::kShowsParamText);
    ASSERT_EQ(LayOut().size(), 2u);
    ASSERT_EQ(table.LoadLine(0, 1, 0), 1);
    CALineItemArray& items = *table.ItemArray;
    ASSERT_EQ(items.TextItemCount, 5);
    EXPECT_EQ(TextCodes(), u"あ第１章い");
    for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(items.GetItem(i)->Pos, 1) << i;
    EXPECT_EQ(items.GetItem(4)->Pos, fieldEnd);
    EXPECT_EQ(items.GetItem(4)->X, 4 * kCharSize);

    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    ASSERT_EQ(items.TextItemCount, 3);
    EXPECT_EQ(items.GetItem(1)->Pos, 1);
    EXPECT_EQ(items.GetItem(1)->FullAdvance(), 3 * kCharSize);
    EXPECT_EQ(items.GetItem(2)->Code, u'い');
    EXPECT_EQ(items.GetItem(2)->X, 4 * kCharSize);

    // A unit whose text is not computed (a frame anchor) stands as one item.
    SetText(u"あい");
    InsertFieldAt(1, u"錨", CTextFieldAccess::kHasParams | CTextFieldAccess::kShowsParamText);
    ASSERT_EQ(LayOut().size(), 2u);
    ASSERT_EQ(table.LoadLine(0, 1, 0), 1);
    ASSERT_EQ(table.ItemArray->TextItemCount, 3);
    EXPECT_NE(table.ItemArray->GetItem(1)->Code, u'錨');
}

TEST_F(ShownFieldTextTest, ALineBreakNeverDividesTheFieldsText) {
    // "あいう" and the field's first character fit a line of 400; the second does not: the whole
    // field goes to the next line.
    SetText(u"あいうえ", 400);
    InsertFieldAt(3, u"第１");
    UseJapaneseRules();
    const std::vector<int32_t> starts = LayOut();
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[1], 3);
    ASSERT_EQ(table.LoadLine(1, 2, 0), 1);
    EXPECT_EQ(table.ItemArray->GetItem(0)->Code, u'第');
    EXPECT_EQ(table.ItemArray->GetItem(0)->Pos, 3);
    EXPECT_EQ(table.ItemArray->GetItem(2)->Code, u'え');
}

TEST_F(ShownFieldTextTest, TextWiderThanItsLineIsCutAtTheLinesEnd) {
    // Six characters of 100 in a line of 400 that the field starts: four stay, the rest of the
    // field's text goes, and the text after it starts the next line.
    SetText(u"あ", 400);
    InsertFieldAt(0, u"一二三四五六");
    UseJapaneseRules();
    const std::vector<int32_t> starts = LayOut();
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts[1], fieldEnd);
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    EXPECT_EQ(table.ItemArray->TextItemCount, 4);
    EXPECT_TRUE(table.ItemArray->GetItem(3)->Flags & item_flag::kCutAtWidth);
}

}  // namespace
}  // namespace vlk::testing
