// Fields laid out by their kind: a field shown as a unit with a width of its own takes that
// width with its text aligned in it, or cut at it; a fixed blank is one item of its width; a
// generated field shows its handler's result in lines loaded with field results. Every field
// stays one piece that no line break divides.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "control/layout/field_result_source.h"
#include "control/layout/japanese_break_rules.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "tests/control/layout/line_building_fixture.h"
#include "tests/control/textstore/items/item_test_text.h"

namespace vlk::testing {
namespace {

constexpr uint16_t kInWidthKind = 54;
constexpr uint16_t kFixedBlankKind = 9;
constexpr uint16_t kDateKind = 51;
// Shown as a unit (0x1), with parameters (0x4), a width of its own (0x8).
constexpr uint32_t kUnitWithWidth = 0x1 | 0x4 | 0x8;
constexpr uint32_t kAbsoluteWidth = 0x10;
constexpr uint32_t kAutomaticWidth = 0x1000000;
constexpr uint32_t kUnitItemFlags = item_flag::kNoBreakAfter | item_flag::kInFieldUnit;

// Answers every field with the same result.
class FixedResults : public IFieldResultSource {
public:
    explicit FixedResults(std::u16string text) : text_(std::move(text)) {}
    std::optional<std::u16string> GeneratedResult(CTextFieldAccess& /*fields*/, int32_t /*field*/,
                                                  uint16_t /*kind*/) override {
        return text_;
    }

private:
    std::u16string text_;
};

class FieldUnitKindsTest : public LineBuildingTest {
protected:
    // "前" a field "後": the field at 1 of the kind with its flags, width word and text (the
    // text's parameter with the layout flags).
    void MakeField(uint16_t kind, uint32_t flags, uint16_t word, const std::u16string& text, uint16_t layoutFlags,
                   int32_t lineLength = 1000) {
        SetText(u"前後", lineLength);
        const char16_t data[2] = {0, 0};
        ASSERT_GT(fields.InsertField(1, kind, flags, word, data, 2, 0, layoutFlags, static_cast<int32_t>(text.size()),
                                     text.c_str(), nullptr, nullptr),
                  0);
        fieldEnd = fields.SkipFieldAndParams(1);
        ASSERT_GT(fieldEnd, 1);
    }
    // The items of the first line loaded with the flags, between "前" and "後".
    std::vector<CALineItem> FieldItems(int32_t loadFlags = 0) {
        EXPECT_GE(LayOut().size(), 2u);
        EXPECT_EQ(table.LoadLine(0, 1, loadFlags), 1);
        CALineItemArray& items = *table.ItemArray;
        std::vector<CALineItem> out;
        for (int32_t i = 1; i + 1 < items.TextItemCount; ++i) out.push_back(*items.GetItem(i));
        EXPECT_EQ(items.GetItem(items.TextItemCount - 1)->Code, u'後');
        return out;
    }
    static int32_t Advance(const std::vector<CALineItem>& items) {
        int32_t sum = 0;
        for (const CALineItem& item : items) sum += item.FullAdvance();
        return sum;
    }

    int32_t fieldEnd = -1;
};

TEST_F(FieldUnitKindsTest, TextInItsWidthIsPlacedByTheLayoutFlags) {
    struct Case {
        const char* what;
        uint32_t flags;
        uint16_t word;
        std::u16string text;
        uint16_t layoutFlags;
        int32_t width;  // the field's advance in the line
        std::vector<std::pair<int32_t, int32_t>> spaces;  // {SpaceBefore, SpaceAfter} an item
        uint32_t cut;   // kCutAtWidth on every item, or 0
    };
    const Case cases[] = {
        {"fixed width: left", kAbsoluteWidth, 600, u"日付", 0, 600, {{0, 0}, {0, 400}}, 0},
        {"0x10: right", kAbsoluteWidth, 600, u"日付", 0x10, 600, {{400, 0}, {0, 0}}, 0},
        {"0x8: centred", kAbsoluteWidth, 600, u"日付", 0x8, 600, {{200, 0}, {0, 200}}, 0},
        {"0x2: spread over the gaps", kAbsoluteWidth, 600, u"日付け", 0x2, 600, {{0, 150}, {0, 150}, {0, 0}}, 0},
        {"on the grid: tenths of the pitch", 0, 45, u"日", 0x10, 450, {{350, 0}}, 0},
        {"automatic width: the text's", kAbsoluteWidth | kAutomaticWidth, 600, u"日付", 0x10, 200, {{0, 0}, {0, 0}}, 0},
        {"width word 0: the text's", kAbsoluteWidth, 0, u"日付", 0, 200, {{0, 0}, {0, 0}}, 0},
        {"cut at the width", kAbsoluteWidth, 250, u"日付け", 0, 250, {{0, 0}, {0, 50}}, item_flag::kCutAtWidth},
        {"0x2 lets the text overflow", kAbsoluteWidth, 250, u"日付け", 0x2, 300, {{0, 0}, {0, 0}, {0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeField(kInWidthKind, kUnitWithWidth | c.flags, c.word, c.text, c.layoutFlags);
        const std::vector<CALineItem> items = FieldItems();
        ASSERT_EQ(items.size(), c.spaces.size());
        EXPECT_EQ(Advance(items), c.width);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].SpaceBefore, c.spaces[i].first) << i;
            EXPECT_EQ(items[i].SpaceAfter, c.spaces[i].second) << i;
            EXPECT_EQ(items[i].Flags & item_flag::kCutAtWidth, c.cut) << i;
            EXPECT_TRUE(items[i].Flags & item_flag::kFieldItem) << i;
            // The field stays one place of the text.
            EXPECT_EQ(items[i].Pos, 1) << i;
            // All but the last item keep the field together.
            EXPECT_EQ(items[i].Flags & kUnitItemFlags, i + 1 < items.size() ? kUnitItemFlags : 0u) << i;
        }
        // "後" follows the field.
        EXPECT_EQ(table.ItemArray->GetItem(static_cast<int32_t>(items.size()) + 1)->Pos, fieldEnd);
    }
}

TEST_F(FieldUnitKindsTest, EmptyFieldsAndFixedBlanksTakeTheirWidth) {
    MakeField(kInWidthKind, kUnitWithWidth | kAbsoluteWidth, 300, u"", 0);
    std::vector<CALineItem> items = FieldItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Pos, 1);
    EXPECT_EQ(items[0].Width, 0);
    EXPECT_EQ(items[0].SpaceAfter, 300);

    // A fixed blank whose mark has a width of its own is exactly as wide as the field.
    MakeField(kFixedBlankKind, kUnitWithWidth | kAbsoluteWidth, 150, u"空", 0);
    items = FieldItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Width, 150);
    EXPECT_EQ(items[0].FullAdvance(), 150);
    EXPECT_EQ(table.ItemArray->GetItem(2)->X, table.ItemArray->GetItem(0)->X + kCharSize + 150);
}

TEST_F(FieldUnitKindsTest, TheEditingEngineTakesAFieldAsOneElementOfItsWidth) {
    MakeField(kInWidthKind, kUnitWithWidth | kAbsoluteWidth, 600, u"日付", 0x10);
    ASSERT_GE(LayOut().size(), 2u);
    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    CALineItemArray& items = *table.ItemArray;
    ASSERT_EQ(items.TextItemCount, 3);
    EXPECT_EQ(items.GetItem(1)->Pos, 1);
    EXPECT_EQ(items.GetItem(1)->FullAdvance(), 600);
    EXPECT_EQ(items.GetItem(2)->Code, u'後');
    EXPECT_EQ(items.GetItem(2)->X, items.GetItem(0)->X + kCharSize + 600);
}

TEST_F(FieldUnitKindsTest, GeneratedTextShowsOnlyInLinesLoadedWithResults) {
    FixedResults results(u"12月");
    table.BindFieldResults(&results);
    MakeField(kDateKind, kUnitWithWidth | kAbsoluteWidth, 500, u"旧", 0x10);
    // Built and loaded without results: the stored text, right in its width.
    std::vector<CALineItem> items = FieldItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Code, u'旧');
    EXPECT_FALSE(items[0].Flags & item_flag::kGeneratedItem);
    EXPECT_EQ(items[0].SpaceBefore, 400);

    // Loaded for display with results: the handler's result in the same width, at the field.
    items = FieldItems(CALineTable::kLoadSecondMode);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ((std::u16string{items[0].Code, items[1].Code, items[2].Code}), u"12月");
    EXPECT_EQ(Advance(items), 500);
    EXPECT_EQ(items[0].SpaceBefore, 500 - 50 - 50 - 100);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].Pos, 1) << i;
        EXPECT_EQ(items[i].Flags & (item_flag::kGeneratedItem | item_flag::kFieldItem),
                  item_flag::kGeneratedItem | item_flag::kFieldItem)
            << i;
        EXPECT_EQ((items[i].Flags & item_flag::kGeneratedStart) != 0, i == 0) << i;
        EXPECT_EQ(items[i].Flags & kUnitItemFlags, i + 1 < items.size() ? kUnitItemFlags : 0u) << i;
    }
    EXPECT_EQ(table.ItemArray->GetItem(4)->Pos, fieldEnd);

    // An empty result shows one space.
    FixedResults empty(u"");
    table.BindFieldResults(&empty);
    items = FieldItems(CALineTable::kLoadSecondMode);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Code, u' ');
    EXPECT_EQ(Advance(items), 500);

    // A stored-value field (kind 49) has no string store to show from: its stored text.
    MakeField(49, kUnitWithWidth | kAbsoluteWidth, 500, u"旧", 0x10);
    items = FieldItems(CALineTable::kLoadSecondMode);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Code, u'旧');
    EXPECT_FALSE(items[0].Flags & item_flag::kGeneratedItem);
}

TEST_F(FieldUnitKindsTest, ALineBreakNeverDividesAField) {
    // "前" and two of the field's three characters fit a line of 300: the whole field goes to
    // the next line, which it starts, and "後" to the one after it.
    MakeField(kInWidthKind, kUnitWithWidth | kAbsoluteWidth | kAutomaticWidth, 0, u"一二三", 0, 300);
    CJapaneseBreakRules japanese;
    LineBreakSettings settings;
    settings.CharSize = kCharSize;
    japanese.SetSettings(settings);
    table.BindBuilding(context.get(), &measure, &japanese);
    const std::vector<int32_t> starts = LayOut();
    ASSERT_GE(starts.size(), 4u);
    EXPECT_EQ(starts[1], 1);
    EXPECT_EQ(starts[2], fieldEnd);
    ASSERT_EQ(table.LoadLine(1, 1, 0), 1);
    CALineItemArray& items = *table.ItemArray;
    ASSERT_EQ(items.TextItemCount, 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(items.GetItem(i)->Flags & kUnitItemFlags, i < 2 ? kUnitItemFlags : 0u) << i;
}

TEST_F(FieldUnitKindsTest, AFieldsLastCharacterNeitherProtrudesNorHangsPastTheLineEnd) {
    // A full-width character that starts before the open end of a line may protrude past it, and
    // a full stop there may hang; the last character of a field moves to the next line with the
    // whole field instead. Each case is laid out with the characters as plain text (the rule
    // acts) and as a field's text (the field starts the next line).
    struct Case {
        const char* what;
        std::u16string before;  // the text before the field, "後" after it
        std::u16string text;    // the field's text
        int32_t lineLength;
        int32_t plainNext;  // where the second line starts with the text plain
        int32_t fieldNext;  // where it starts with the field
    };
    const Case cases[] = {
        // "三" starts at 300, before the end at 350.
        {"protrusion", u"前", u"一二三", 350, 4, 1},
        // "。" starts at the end of the line: it would hang; pushed out, "前" goes with it.
        {"hanging", u"前前", u"。", 200, 3, 1},
    };
    LineBreakSettings settings;
    settings.CharSize = kCharSize;
    settings.ForbiddenMode = 1;
    settings.HangingMode = 1;
    CJapaneseBreakRules japanese;
    japanese.SetSettings(settings);
    japanese.SetForbiddenLists(u"。", u"");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetText(c.before + c.text + u"後", c.lineLength);
        table.BindBuilding(context.get(), &measure, &japanese);
        std::vector<int32_t> starts = LayOut();
        ASSERT_GE(starts.size(), 3u);
        EXPECT_EQ(starts[1], c.plainNext);

        const auto at = static_cast<int32_t>(c.before.size());
        SetText(c.before + u"後", c.lineLength);
        table.BindBuilding(context.get(), &measure, &japanese);
        const char16_t data[2] = {0, 0};
        ASSERT_GT(fields.InsertField(at, kInWidthKind, kUnitWithWidth | kAbsoluteWidth | kAutomaticWidth, 0, data, 2, 0,
                                     0, static_cast<int32_t>(c.text.size()), c.text.c_str(), nullptr, nullptr),
                  0);
        starts = LayOut();
        ASSERT_GE(starts.size(), 3u);
        EXPECT_EQ(starts[1], c.fieldNext);
        // The field stays whole on the second line.
        EXPECT_GE(starts[2], fields.SkipFieldAndParams(at));
    }
}

TEST_F(FieldUnitKindsTest, PageNumberFieldsOfPageElementsMarkTheirItems) {
    // Area kind 0 is the body; kinds 1 and 2 are page elements (headers and footers).
    struct Case {
        const char* what;
        int32_t areaKind;
        uint16_t fieldKind;
        bool marked;
    };
    const Case cases[] = {
        {"page number in a header", 1, 53, true},
        {"page number in a footer", 2, 53, true},
        {"page number in the body", 0, 53, false},
        {"another kind in a header", 1, kInWidthKind, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeField(c.fieldKind, kUnitWithWidth | kAbsoluteWidth | kAutomaticWidth, 0, u"12", 0);
        ASSERT_EQ(table.Reset(c.areaKind), 1);
        table.BindText(&store, &fields);
        table.BindBuilding(context.get(), &measure, &rules);
        const std::vector<CALineItem> items = FieldItems();
        ASSERT_EQ(items.size(), 2u);
        for (const CALineItem& item : items) {
            EXPECT_EQ((item.Flags & item_flag::kPageNumberItem) != 0, c.marked);
        }
    }
}

TEST_F(FieldUnitKindsTest, AFieldNestedInTheTextIsOnePieceOfIt) {
    using item_test::FieldItem;
    using item_test::Param;
    // A field of 800 spread over its gaps whose text is "日", a field of its text's width ("付け")
    // and "字": all four characters stand in it, and the free 400 opens the gaps around the
    // nested field, none inside it.
    const std::u16string nested = FieldItem(kInWidthKind, kUnitWithWidth | kAbsoluteWidth | kAutomaticWidth) +
                                  Param(0, 0, u"付け");
    SetText(u"前" + FieldItem(kInWidthKind, kUnitWithWidth | kAbsoluteWidth, u"", 800) +
            Param(0, 0x2, u"日" + nested + u"字") + u"後");
    fieldEnd = fields.SkipFieldAndParams(1);
    std::vector<CALineItem> items = FieldItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ((std::u16string{items[0].Code, items[1].Code, items[2].Code, items[3].Code}), u"日付け字");
    EXPECT_EQ(Advance(items), 800);
    const int32_t spaceAfter[] = {200, 0, 200, 0};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].SpaceAfter, spaceAfter[i]) << i;
        EXPECT_EQ(items[i].Flags & kUnitItemFlags, i + 1 < items.size() ? kUnitItemFlags : 0u) << i;
    }

    // Fields nested as deep as a text holds them each show their character.
    std::u16string deep = u"字";
    for (int32_t level = 0; level < kMaxFieldNesting; ++level) {
        deep = u"字" + FieldItem(kInWidthKind, kUnitWithWidth | kAbsoluteWidth | kAutomaticWidth) + Param(0, 0, deep);
    }
    SetText(u"前" + FieldItem(kInWidthKind, kUnitWithWidth | kAbsoluteWidth | kAutomaticWidth) + Param(0, 0, deep) +
                u"後",
            100000);
    fieldEnd = fields.SkipFieldAndParams(1);
    items = FieldItems();
    EXPECT_EQ(items.size(), static_cast<size_t>(kMaxFieldNesting + 1));
}

}  // namespace
}  // namespace vlk::testing
