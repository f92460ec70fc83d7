// The field edits of the line cursor: what they change in the text, that the line table stays
// in step with it, and their refusals (damaged field lengths among them).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/failing_insert_accessor.h"

namespace vlk::testing {
namespace {

constexpr uint32_t kParams = CTextFieldAccess::kHasParams;

class FieldEditsTest : public EditEngineFixture {
protected:
    std::u16string BodyText() {
        CTextStore* body = Body();
        // The store counts one closing unit beyond the text that was set, which is left off here
        // so that results compare directly with the literals.
        std::u16string text(static_cast<size_t>(body->GetCount() - 1), u'\0');
        if (!text.empty()) static_cast<void>(body->GetChars(0, static_cast<int32_t>(text.size()), text.data()));
        return text;
    }
    // A field of the kind at pos whose one shown parameter holds text; its code's length.
    static int32_t AddField(CParaCursor& cursor, int32_t pos, uint16_t kind, const std::u16string& text,
                            uint32_t flags = kParams) {
        return cursor.InsertField(pos, kind, 0xFFFF, flags, nullptr, 0, 0, CTextFieldAccess::kVisibleParam,
                                  static_cast<int32_t>(text.size()), text.data(), nullptr, true);
    }
    // The start of line n as a fresh cursor reads it from the layout.
    int32_t LineStart(int32_t n) {
        CParaCursor cursor(State());
        // A cursor that lands on another line gives -1, so a missing line cannot pass for a real
        // start.
        return cursor.SeekPara(n) == n ? cursor.GetParaStart() : -1;
    }
    // Where the second paragraph starts in the text: one past its first break.
    int32_t SecondParagraphInText() { return static_cast<int32_t>(BodyText().find(u'\n')) + 1; }
};

// Records the pages the engine asks to redraw.
class PageRedraws final : public IEditViewSite {
public:
    void RedrawPage(int32_t page) override { pages.push_back(page); }
    // Kept in order of arrival with repeats, so a page redrawn twice would show.
    std::vector<int32_t> pages;
};

TEST_F(FieldEditsTest, StrippingKeepsTheShownTextAndTheLinesInStep) {
    SetBodyText(u"ab\ncd");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    const int32_t code = AddField(cursor, 1, 20, u"XY");
    ASSERT_GT(code, 0);
    ASSERT_EQ(LineStart(1), SecondParagraphInText());
    // The result is the number of units taken out: the whole code less the two shown units, X and
    // Y, which stay in the text.
    EXPECT_EQ(cursor.StripField(1, true), code - 2);
    EXPECT_EQ(BodyText(), u"aXYb\ncd");
    // Three units of the first paragraph became a, X, Y, b and a break, five in all.
    EXPECT_EQ(LineStart(1), 5);
    // Position 0 holds the plain unit a, not a field.
    EXPECT_EQ(cursor.StripField(0, true), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorStoreRefused);
}

TEST_F(FieldEditsTest, AFieldWithADamagedParameterLengthIsLeftAlone) {
    // A parameter whose end mark never comes, and a field item that claims more units than the
    // text holds.
    const std::u16string noEnd = std::u16string{0x1C, 0, 12, 0, 20, 0xFFFF, 4, 0, 12, 0, 0, 0x1F} +
                                 std::u16string{0x1C, 1, 7, 0, 0, 1, 0x1D} + u"xyz\nq";
    // The third and fourth units are the item's length, low word first, so this one claims
    // 0x7FFFFFF0 units, just under the int32_t limit.
    const std::u16string tooLong = std::u16string{0x1C, 0, 0xFFF0, 0x7FFF, 20, 0xFFFF, 4, 0} + u"\nq";
    for (const std::u16string& text : {noEnd, tooLong}) {
        SetBodyText(u"a" + text);
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SeekPara(0), 0);
        const int32_t second = LineStart(1);
        EXPECT_EQ(cursor.StripField(1, true), 0);
        EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorStoreRefused);
        int32_t split = 0;
        // The position counts a, the 12-unit field item, the 7-unit parameter head and one unit of
        // text, which is 21, the y of the first text. The second text has only 11 units, so there
        // the same position lies past its end.
        EXPECT_EQ(cursor.SplitFieldAt(1 + 12 + 7 + 1, split), 0);
        EXPECT_EQ(cursor.AbsorbIntoField(1, 1, 0, true), 0);
        EXPECT_EQ(cursor.GetFieldParamTextLength(1, 0), 0);
        EXPECT_EQ(BodyText(), u"a" + text);
        EXPECT_EQ(LineStart(1), second);
    }
}

TEST_F(FieldEditsTest, ARangeReplacedByAFieldRedrawsThePageOnlyWhenARemovedFieldAsks) {
    // Flag 0x100 is set only on the field to be replaced; the new field carries kParams alone in
    // both rounds, so the rounds differ only in what is removed.
    for (const uint32_t flags : {kParams | 0x100u, kParams}) {
        SetBodyText(u"abcd\nef");
        PageRedraws view;
        EditRoot().SetViewSite(&view);
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SeekPara(0), 0);
        const int32_t code = AddField(cursor, 1, 20, u"F", flags);
        ASSERT_GT(code, 0);
        const std::u16string text = u"new";
        // The range is the whole first field and the b after it, hence code + 1 units.
        const int32_t change = cursor.ReplaceWithField(1, code + 1, 30, 0xFFFF, kParams, nullptr, 0, 0, 1,
                                                       static_cast<int32_t>(text.size()), text.data(), true);
        // The view is local to this round, so it is detached before it goes out of scope.
        EditRoot().SetViewSite(nullptr);
        // A field's length is a 12-unit item, a 7-unit parameter head, the text and 5 closing
        // units: 27 for the three units of text here.
        const int32_t newCode = 12 + 7 + 3 + 5;
        EXPECT_EQ(change, newCode - code - 1);
        // The seven units of the starting text lose the b and gain the new code.
        EXPECT_EQ(Body()->GetCount() - 1, 7 + newCode - 1);
        EXPECT_EQ(LineStart(1), SecondParagraphInText());
        EXPECT_EQ(view.pages, (flags & 0x100) != 0 ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    }
}

TEST_F(FieldEditsTest, UnitsMoveIntoAndOutOfAFieldAndAnEmptiedFieldGoes) {
    SetBodyText(u"xy\nz");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    const int32_t code = AddField(cursor, 1, 65, u"ab");
    ASSERT_GT(code, 0);
    // The y behind the field moves in, so the field still starts at 1 and now holds three units.
    EXPECT_EQ(cursor.AbsorbIntoField(1, 1, 1, true), 1);
    EXPECT_EQ(LineStart(1), SecondParagraphInText());
    // Releasing all three units leaves the field empty, and its codes go with them: the text below
    // is plain again.
    EXPECT_EQ(cursor.ReleaseFromField(1, 3, 0, true), 3);
    EXPECT_EQ(BodyText(), u"xaby\nz");
    EXPECT_EQ(LineStart(1), 5);

    EXPECT_EQ(cursor.AbsorbIntoField(0, 1, 0, true), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorStoreRefused);
    // Without this the next check could pass on the error left by the refusal above.
    cursor.ClearError();
    EXPECT_EQ(cursor.ReleaseFromField(-1, 1, 0, true), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorStoreRefused);
}

TEST_F(FieldEditsTest, ASplitReportsTheUnitsItAdds) {
    SetBodyText(u"ab\nc");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    ASSERT_GT(AddField(cursor, 1, 65, u"wxyz"), 0);
    const int32_t second = LineStart(1);
    // The field starts at 1 and its text at 20, so this is 22, between x and y.
    const int32_t at = 1 + 12 + 7 + 2;
    int32_t split = 0;
    // The first half needs 5 closing units of its own and the second a new 12-unit item and 7-unit
    // head, 24 in all. The second field therefore starts right after the 5 closing units.
    EXPECT_EQ(cursor.SplitFieldAt(at, split), 5 + 12 + 7);
    EXPECT_EQ(split, at + 5);
    EXPECT_EQ(LineStart(1), second + 5 + 12 + 7);
    CTextFieldAccess* fields = cursor.GetTextAccessor()->GetFieldAccess();
    EXPECT_EQ(fields->GetFieldKind(split), 65);
    EXPECT_EQ(cursor.GetFieldParamTextLength(1, 0), 2);
    EXPECT_EQ(cursor.GetFieldParamTextLength(split, 0), 2);
}

TEST_F(FieldEditsTest, AnItemParagraphGoesInWholeAndComesOutAgain) {
    SetBodyText(u"abc\nde");
    // Twelve units, with that length in the third and again in the ninth; the arguments 1, 7 and 2
    // of the insertion below stand in between.
    const std::u16string item = {0x1C, 32, 12, 0, 1, 7, 0, 2, 12, 0, 32, 0x1F};
    {
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SeekPara(1), 1);
        int32_t count = 0;
        EXPECT_EQ(cursor.InsertItemParagraph(1, 7, 2, nullptr, 0, &count), 1);
        // The twelve units of the item and the paragraph's break.
        EXPECT_EQ(count, 13);
        EXPECT_EQ(BodyText(), u"abc\n" + item + u"\nde");
        EXPECT_EQ(cursor.RemoveItemParagraph(), 1);
        EXPECT_EQ(BodyText(), u"abc\nde");
        EXPECT_EQ(LineStart(1), 4);
    }
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(1), 1);
    TextAccessorPtr inner = cursor.GetTextAccess().GetTextAccessor(0);
    ASSERT_NE(inner, nullptr);
    // The wrapper refuses from its first counted call, while reads still reach the real text, so
    // the cursor keeps its place and only the insertion fails.
    cursor.SetText(cursor.GetAreaLayout(), TextAccessorPtr(new FailingInsertAccessor(std::move(inner), 1)));
    EXPECT_EQ(cursor.InsertItemParagraph(1, 7, 2, nullptr, 0, nullptr), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorStoreRefused);
    EXPECT_EQ(BodyText(), u"abc\nde");
    // The refused insertion left the cursor on an ordinary paragraph, which is not removed.
    EXPECT_EQ(cursor.RemoveItemParagraph(), 0);

    // This cursor was never moved to a line, and its refusal carries a different error from that
    // of a failing store.
    CParaCursor unplaced(State());
    EXPECT_EQ(unplaced.InsertItemParagraph(1, 7, 2, nullptr, 0, nullptr), 0);
    EXPECT_EQ(unplaced.GetError(), CParaCursor::kErrorAtTextEnd);
}

TEST_F(FieldEditsTest, ABreakRunSetsTheLevelKeyAndEqualIndentPairsOnItsCopiedBlock) {
    SetBodyText(u"abc");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    const std::array<char16_t, 5> indents = {0, 1, 2, 3, 4};
    ASSERT_EQ(cursor.SetParaAttrValue(38, 5, indents.data(), false), 1);
    // The position is searched for because the attribute block set above takes up units in the
    // text ahead of the letters.
    const int32_t b = static_cast<int32_t>(BodyText().find(u'b'));
    constexpr int32_t kEqualIndents = 0x4;
    constexpr int32_t kSetsLevel = 0x1000;
    const int32_t inserted = cursor.InsertBreakRun(b, 0, 1, 1, kEqualIndents | kSetsLevel);
    ASSERT_GT(inserted, 1);
    // The break goes in before the block copied for the new paragraph.
    EXPECT_EQ(BodyText()[static_cast<size_t>(b)], u'\n');

    CTextAccessor* accessor = cursor.GetTextAccessor();
    std::array<char16_t, 5> values{};
    int32_t count = 0;
    ASSERT_EQ(accessor->GetAttrValue(0, 38, values.data(), 5, count), 1);
    EXPECT_EQ(values, indents) << "the paragraph's own block keeps its pairs";
    ASSERT_EQ(accessor->GetAttrValue(b + 1, 38, values.data(), 5, count), 1);
    // The first value stays and the second pair becomes a copy of the first: 3, 4 turns into 1, 2.
    EXPECT_EQ(values, (std::array<char16_t, 5>{0, 1, 2, 1, 2}));
    ASSERT_EQ(accessor->GetAttrValue(b + 1, 80, values.data(), 5, count), 1);
    // The array is reused from the reads above, so only the first two values belong to this key.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], cursor.PageStyleIdAt(0, 0));
}

TEST_F(FieldEditsTest, AFieldGoesInNearAnElement) {
    SetBodyText(u"abc");
    CEditParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    const std::u16string text = u"pq";
    // Given element 0, the field goes in behind it and so starts at 1. Its parameter is numbered
    // 1, where AddField uses 0, and the length is asked for under that number.
    const int32_t code = cursor.InsertFieldNear(0, 20, 0xFFFF, kParams, nullptr, 0, 1, 1, 2, text.data(), 1, nullptr,
                                                true);
    EXPECT_EQ(code, 12 + 7 + 2 + 5);
    EXPECT_EQ(cursor.GetTextAccessor()->GetFieldAccess()->GetFieldKind(1), 20);
    EXPECT_EQ(cursor.GetFieldParamTextLength(1, 1), 2);
    // There is no element -1 to place the field by, so nothing is inserted.
    EXPECT_EQ(cursor.InsertFieldNear(-1, 20, 0xFFFF, kParams, nullptr, 0, 1, 1, 2, text.data(), 1, nullptr, true), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorNothingToDo);
}

}  // namespace
}  // namespace vlk::testing
