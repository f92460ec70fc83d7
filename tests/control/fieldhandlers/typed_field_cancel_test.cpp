// Typed fields cancelled into plain text that keeps their width, and the helpers of their
// alignment and width.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/fieldhandlers/typed_field_handler.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

using H = CTypedFieldHandler;

// The table works on a pitch of 10 width units: 100 gives 10 pitches, four kanji take 8, so 2
// spaces remain. A width that is no multiple is cut down (45 gives 4), and a result wider than its
// field gives 0, not a negative count. The surrogate pair is two units of one pitch each, so 30
// leaves 3 - 2 = 1.
TEST(TypedFieldHelpersTest, PaddingCountsTheResultOnTheGrid) {
    struct Case {
        int32_t width;
        std::u16string result;
        int32_t spaces;
    };
    const Case cases[] = {
        // A full-width unit takes two pitches, any other unit one.
        {100, u"一二三四", 2}, {100, u"ab", 8}, {100, u"abc", 7}, {30, u"一二三四", 0},
        {0, u"x", 0},          {45, u"", 4},    {30, u"\U00020000", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(H::PaddingSpaces(c.width, c.result), c.spaces) << c.width;
}

// Position 1 and assignment 0 add no bits, and values out of range, such as (5, 9), add none
// either.
TEST(TypedFieldHelpersTest, AlignmentBitsAndPercentWrapping) {
    EXPECT_EQ(H::AlignParamValue(1, 1), H::kAssignment1);
    EXPECT_EQ(H::AlignParamValue(2, 2), H::kAssignment2 | H::kCentred);
    EXPECT_EQ(H::AlignParamValue(0, 3), H::kRightAligned);
    EXPECT_EQ(H::AlignParamValue(5, 9), 0);
    EXPECT_EQ(H::WrapInPercent(u"abc"), u"%abc%");
    const std::u16string longText(40, u'x');
    EXPECT_EQ(H::WrapInPercent(longText), u"%" + std::u16string(31, u'x') + u"%");
    // 30 units and a pair make 32, one more than the 31 that fit between the percent signs.
    // Cutting at 31 would leave half the pair, so the whole pair goes and 30 units stay.
    std::u16string split(30, u'x');
    split += u"\U00020000";
    EXPECT_EQ(H::WrapInPercent(split), u"%" + std::u16string(30, u'x') + u"%") << "a pair is never cut";
}

class TypedFieldCancelTest : public FieldTextFixture {
protected:
    // Makes a new handler for each call. The kind 49 given here does not limit what is cancelled:
    // the fields below are of kinds 53 and 50. The result is 1 when a field became text and 0 when
    // nothing was done.
    int32_t CancelAt(int32_t pos) {
        H handler(EditRoot(), At(pos), 49);
        return handler.CancelToText();
    }
};

TEST_F(TypedFieldCancelTest, SpacesGoWhereTheAlignmentLeavesRoom) {
    struct Case {
        uint16_t align;
        std::u16string shown;
    };
    // Width 140 is 14 pitches and the result takes 8, so 6 spaces are shared out: six in front,
    // three on each side, or six behind.
    const Case cases[] = {
        {1 | H::kRightAligned, u"a      一二三四b"},
        {1 | H::kCentred, u"a   一二三四   b"},
        {1, u"a一二三四      b"},
        {1 | H::kAssignment1 | H::kRightAligned, u"a一二三四      b"},  // fitted text stays left
    };
    for (const Case& c : cases) {
        SetBodyText(u"ab");
        ASSERT_GT(AddField(1, 53, u"一二三四", 0, {}, 140, c.align), 0);
        EXPECT_EQ(CancelAt(ResultOf(1) + 2), 1);
        EXPECT_EQ(BodyText(), c.shown) << c.align;
    }
}

TEST_F(TypedFieldCancelTest, ANarrowFieldGetsNoSpacesAndOtherKindsStay) {
    SetBodyText(u"ab");
    // Width 20 is 2 pitches against the 8 of the result, so right alignment has no room to fill.
    ASSERT_GT(AddField(1, 50, u"一二三四", 0, {}, 20, 1 | H::kRightAligned), 0);
    EXPECT_EQ(CancelAt(ResultOf(1) + 4), 1) << "at the end of the result";
    EXPECT_EQ(BodyText(), u"a一二三四b");
    SetBodyText(u"ab");
    // Kind 70 is not one of the typed kinds, so the cancel returns 0 and leaves the field codes in
    // the text.
    ASSERT_GT(AddField(1, 70, u"memo", 0), 0);
    const std::u16string before = BodyText();
    EXPECT_EQ(CancelAt(ResultOf(1) + 1), 0);
    EXPECT_EQ(BodyText(), before);
}

TEST_F(TypedFieldCancelTest, WidthOfTheFieldAtAPosition) {
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 51, u"date", 0, {}, 120), 0);
    H handler(EditRoot(), 51);
    EXPECT_EQ(handler.GetWidthAt(At(ResultOf(1) + 1)), 120);
    // Outside a field the answer is -1, which stays distinct from 0, a width a field can really
    // have.
    EXPECT_EQ(handler.GetWidthAt(At(0)), -1);
}

TEST_F(TypedFieldCancelTest, ARectangleSetsTheWidthOfTheTypedFieldAroundIt) {
    struct Case {
        int32_t width;
        int32_t done;
        uint16_t word;  // the width word afterwards
    };
    // Widths are rounded to the nearest ten, with 5 going up: 104 becomes 100, 105 becomes 110 and
    // 4 becomes 0. The limit is checked after rounding, so kMaxRectWidth + 4 still fits while + 5
    // is refused. A refused width leaves the 120 in place.
    const Case cases[] = {
        {100, 1, 100}, {104, 1, 100}, {105, 1, 110}, {0, 1, 0}, {4, 1, 0},
        {-1, 0, 120},  {H::kMaxRectWidth + 4, 1, H::kMaxRectWidth}, {H::kMaxRectWidth + 5, 0, 120},
    };
    for (const Case& c : cases) {
        SetBodyText(u"ab");
        ASSERT_GT(AddField(1, 51, u"date", 0, {}, 120), 0);
        H handler(EditRoot(), At(ResultOf(1) + 2), 51);
        EXPECT_EQ(handler.SetWidthFromRect(c.width), c.done) << c.width;
        CTextFieldAccess fields(Body(), nullptr);
        EXPECT_EQ(fields.GetFieldWord(1), c.word) << c.width;
        // After a change the caret stands directly behind the field's closing parameters.
        if (c.done == 1) { EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), fields.SkipFieldAndParams(1)) << c.width; }
    }
}

TEST_F(TypedFieldCancelTest, ARectangleOverAMemoInsideATypedFieldWidensTheTypedField) {
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 49, u"xy", 0, {}, 40), 0);
    // The memo goes between "x" and "y", so a position in its result lies in both fields and the
    // handler has to pass over the inner one.
    ASSERT_GT(AddField(ResultOf(1) + 1, 70, u"m", 0), 0);
    H handler(EditRoot(), At(ResultOf(ResultOf(1) + 1)), 49);
    EXPECT_EQ(handler.SetWidthFromRect(80), 1);
    CTextFieldAccess fields(Body(), nullptr);
    EXPECT_EQ(fields.GetFieldWord(1), 80);
    EXPECT_EQ(fields.GetFieldWord(ResultOf(1) + 1), 0) << "the memo keeps its natural width";
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 70, u"m", 0), 0);
    H plain(EditRoot(), At(ResultOf(1)), 49);
    EXPECT_EQ(plain.SetWidthFromRect(80), 0) << "no typed field there";
}

}  // namespace
}  // namespace vlk::testing
