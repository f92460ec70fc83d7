/*
 * Checks the position arithmetic of CTextFieldAccess over field items, their parameters and nested
 * fields, forwards and backwards. Each test loads a text through Use and then asks the scanners
 * about single positions; a scanner that finds nothing answers -1, or 0 with the position left
 * alone where it takes the position by reference. Forward scans rely on the length at the front of
 * an item, backward walks on the copy in its trailer, so the damaged texts spoil one or the other.
 */
#include <gtest/gtest.h>

#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "item_test_text.h"

namespace vlk {
namespace {

using namespace item_test;

// "ab", a kind-10 field with one visible parameter "1" (27 units at 2..28), then "cd".
const std::u16string kExampleField = FieldItem(10, 0x85, Units({0xD0, 0xD1})) + Param(0, 1, u"1");

class FieldScannersTest : public StoreTest {
protected:
    // Has to run before a scanner is called, since access gets its store only here. A test that
    // loads several texts clears the store first, so that positions count from 0 again.
    void Use(const std::u16string& text) {
        Fill(text);
        access.Init(&store, nullptr);
    }

    CTextFieldAccess access;
};

TEST_F(FieldScannersTest, MeasuresAndSkipsTheFieldForwards) {
    // The field item is at 2..15, the parameter header at 16..22, the text "1" at 23, the end mark
    // at 24..28, and "c" at 29.
    Use(u"ab" + kExampleField + u"cd");
    ASSERT_EQ(kExampleField.size(), 27u);
    EXPECT_TRUE(access.IsFieldAt(2));
    EXPECT_FALSE(access.IsFieldAt(16));
    EXPECT_TRUE(access.IsParamItemAt(16));
    EXPECT_EQ(access.GetItemLength(2), 14);
    EXPECT_EQ(access.GetFieldInt(2), 14);
    EXPECT_EQ(access.GetFieldInt(16), -1);
    EXPECT_EQ(access.GetParamLength(16), 13);
    // The code covers the item and its parameters: 14 + 13 = 27.
    EXPECT_EQ(access.GetFieldCodeLength(2), 27);
    EXPECT_EQ(access.GetFieldCodeLength(0), -1);
    EXPECT_EQ(access.SkipFieldHeader(2), 16);
    EXPECT_EQ(access.SkipFieldHeader(16), -1);
    EXPECT_EQ(access.SkipParamHeader(16), 23);
    EXPECT_EQ(access.SkipParamItem(16), 29);
    EXPECT_EQ(access.NextParam(16), 29);
    EXPECT_EQ(access.AfterFieldHeader(2), 16);
    EXPECT_EQ(access.SkipFieldAndParams(2), 29);
    EXPECT_EQ(access.SkipFieldAndParams(3), -1);
}

TEST_F(FieldScannersTest, WalksBackFromEveryFieldBoundary) {
    Use(u"ab" + kExampleField + u"cd");
    // Walks from a trailer or an end mark start at its last unit, here 15 and 28; one unit earlier
    // gives -1.
    EXPECT_EQ(access.FieldStartFromTrailer(15), 2);
    EXPECT_EQ(access.FieldStartFromTrailer(14), -1);
    // Stepping back lands on the unit before the skipped part: 15 before the header, and 1 before
    // the whole field.
    EXPECT_EQ(access.StepBackOverParamHeader(22), 15);
    EXPECT_EQ(access.StepOverEndMark(24), 29);
    EXPECT_EQ(access.StepOverEndMark(23), -1);
    EXPECT_EQ(access.ParamLengthBackward(28), 13);
    EXPECT_EQ(access.ParamLengthBackward(27), -1);
    EXPECT_EQ(access.ParamStartFromEndMark(28), 16);
    EXPECT_EQ(access.FindFieldStartBackward(28), 2);
    EXPECT_EQ(access.FindFieldStartBackward(15), 2);
    EXPECT_EQ(access.StepBackOverField(28), 1);
    EXPECT_EQ(access.StepBackOverField(15), 1);
    EXPECT_EQ(access.StepBackOverField(23), -1);

    // Starts in the parameter text, on the trailer, on the last end mark unit and in the plain
    // text behind the field lead to the same field; nothing lies before 0 or 1.
    const struct {
        int32_t from;
        int32_t found;  // -1: not found
    } backward[] = {{23, 2}, {15, 2}, {28, 2}, {30, 2}, {1, -1}, {0, -1}};
    for (const auto& c : backward) {
        int32_t pos = c.from;
        EXPECT_EQ(access.FindItemStartBackward(pos), c.found >= 0 ? 1 : 0) << "from " << c.from;
        EXPECT_EQ(pos, c.found >= 0 ? c.found : c.from) << "from " << c.from;
    }
    EXPECT_EQ(access.FindEnclosingField(23), 2);
    EXPECT_EQ(access.FindEnclosingField(29), -1);
    // A field does not enclose its own start.
    EXPECT_EQ(access.FindEnclosingField(2), -1);
    EXPECT_EQ(access.FindFieldOfParamText(23), 2);
    EXPECT_EQ(access.FindFieldOfParamText(1), -1);
}

TEST_F(FieldScannersTest, BoundedBackwardSearchLooksAtNoItemEndingBelowLow) {
    Use(u"ab" + kExampleField + u"cdefgh");
    int32_t pos = 34;
    // The field's last unit is 28, below the bound of 30. With 15, the last unit of the field
    // item, it is found although its start at 2 lies below the bound.
    EXPECT_EQ(access.FindItemStartBackwardTo(pos, 30), 0);
    pos = 34;
    EXPECT_EQ(access.FindItemStartBackwardTo(pos, 15), 1);
    EXPECT_EQ(pos, 2);
}

TEST_F(FieldScannersTest, NestedFieldsBelongToTheParameterThatHoldsThem) {
    const std::u16string inner = FieldItem(7, 0x5) + Param(0, 1, u"in") + Param(1, 0, u"zz");
    const std::u16string outerParam = Param(0, 1, u"x" + inner + u"y");
    Use(FieldItem(5, 0x5) + outerParam + u"!");
    // The inner field is at 20..59 with its first text at 39, "y" is at 60, and the outer field
    // ends before 66.
    const int32_t innerStart = 12 + 7 + 1;
    const int32_t innerText = innerStart + 12 + 7;
    const int32_t y = innerStart + static_cast<int32_t>(inner.size());
    const int32_t outerEnd = 12 + static_cast<int32_t>(outerParam.size());

    EXPECT_EQ(access.GetParamLength(12), static_cast<int32_t>(outerParam.size()));
    EXPECT_EQ(access.GetFieldCodeLength(0), outerEnd);
    EXPECT_EQ(access.GetFieldCodeLength(innerStart), static_cast<int32_t>(inner.size()));
    EXPECT_EQ(access.ParamLengthBackward(outerEnd - 1), static_cast<int32_t>(outerParam.size()));
    EXPECT_EQ(access.FindFieldStartBackward(outerEnd - 1), 0);
    EXPECT_EQ(access.FindEnclosingField(innerText), innerStart);
    EXPECT_EQ(access.FindEnclosingField(y), 0);
    EXPECT_EQ(access.FindFieldOfParamText(innerText), innerStart);
    EXPECT_EQ(access.FindFieldOfParamText(y), 0);
    int32_t pos = y;
    // From "y" the nearest item start going back is that of the inner field, although the field
    // enclosing "y" is the outer one.
    ASSERT_EQ(access.FindItemStartBackward(pos), 1);
    EXPECT_EQ(pos, innerStart);
}

TEST_F(FieldScannersTest, FieldsThatMayGoWithoutParametersAskBit2) {
    Use(FieldItem(69, 0) + Param(0, 1, u"p") + FieldItem(69, 0x4) + Param(0, 1, u"p"));
    // Without bit 2 (0x4) the parameter behind the item is not counted, so the length is 12; with
    // it, 12 + 13 = 25.
    EXPECT_EQ(access.GetFieldCodeLength(0), 12);
    EXPECT_EQ(access.GetFieldCodeLength(25), 25);
}

TEST_F(FieldScannersTest, NextFieldAtStepsOverLongItemsWhole) {
    // A block of more than 256 units whose values look like field items.
    std::u16string values;
    // Each pair 0x1C, 0 would pass for the start of a field item if the search entered the block
    // instead of stepping over it by its length.
    for (int i = 0; i < 150; ++i) values += Units({0x1C, 0});
    const std::u16string block = Item(16, Units({1, 300}) + values + Units({0xFFFF, 0}));
    Use(u"ab" + block + u"c" + kExampleField);
    const int32_t field = 3 + static_cast<int32_t>(block.size());

    // Both bounds are inclusive: the field is found when it lies exactly at the start or at the
    // end, and missed when the end is one unit short.
    const struct {
        int32_t from;
        int32_t end;
        int32_t found;
    } cases[] = {{0, -1, field}, {0, field, field}, {0, field - 1, -1}, {field, field, field}, {field + 1, -1, -1}};
    for (const auto& c : cases) {
        int32_t pos = c.from;
        EXPECT_EQ(access.NextFieldAt(pos, c.end), c.found >= 0 ? 1 : 0) << c.from << ".." << c.end;
        EXPECT_EQ(pos, c.found >= 0 ? c.found : c.from);
    }
}

// Items whose stored length no item can have: scanners report them as not found and never
// step by the length (a length of 0 would walk in place for ever).
TEST_F(FieldScannersTest, DamagedLengthsAreNotFollowed) {
    // The length is stored in two units, low one first: 0xFFFF, 0xFFFF reads as -1, and 0x0D40, 3
    // as 3 * 65536 + 3392 = 200000.
    const std::u16string damaged[] = {
        Units({0x1C, 0, 0, 0, 10, 0, 5, 0, 0, 0, 0, 0x1F}),            // field item of length 0
        Units({0x1C, 0, 0xFFFF, 0xFFFF, 10, 0, 5, 0}),                  // negative length
        Units({0x1C, 0, 5, 0, 10, 0, 5, 0, 5, 0, 0, 0x1F}),             // below the least field item
        Units({0x1C, 16, 3, 0, 0xFFFF, 0, 3, 0, 16, 0x1F}),             // block below its least length
        Units({0x1C, 32, 0x0D40, 3, 1, 2, 3, 4, 0x0D40, 3, 32, 0x1F}),  // reaching past the text
    };
    for (const std::u16string& item : damaged) {
        store.Clear();
        Use(u"ab" + Param(0, 1, u"t" + item + u"u") + u"cd");
        const int32_t itemPos = 2 + 8;
        // The damaged item sits in the parameter text, so the end mark can be reached only by
        // stepping over it, and the measurement fails.
        EXPECT_EQ(access.GetParamLength(2), -1);
        EXPECT_EQ(access.GetItemLength(itemPos), -1);
        int32_t pos = 0;
        EXPECT_EQ(access.NextFieldAt(pos, -1), 0);
        // The second unit is the item code. It is 0 for the field items, the first three entries,
        // while 16 and 32 belong to other items.
        if (item[1] == 0) {
            EXPECT_EQ(access.GetFieldCodeLength(itemPos), -1);
            EXPECT_EQ(access.SkipFieldHeader(itemPos), -1);
            EXPECT_EQ(access.SkipFieldAndParams(itemPos), -1);
        }
    }
}

TEST_F(FieldScannersTest, DamagedTrailersEndTheBackwardWalks) {
    // A field item whose trailer claims length 0, inside a parameter text.
    const std::u16string badTrailer = Units({0x1C, 0, 12, 0, 10, 0, 5, 0, 0, 0, 0, 0x1F});
    // The front length of 12 is right, so only a walk that reads the trailer notices the damage.
    // Position z is one unit behind that trailer.
    Use(FieldItem(5, 0x5) + Param(0, 1, badTrailer + u"z"));
    const int32_t z = 12 + 7 + 12;
    const int32_t lastEndMarkUnit = z + 5;
    int32_t pos = z;
    EXPECT_EQ(access.FindItemStartBackward(pos), 0);
    EXPECT_EQ(access.FieldStartFromTrailer(z - 1), -1);
    EXPECT_EQ(access.FindFieldOfParamText(z), -1);
    EXPECT_EQ(access.ParamLengthBackward(lastEndMarkUnit), -1);
    // The outer field does enclose z, but the walk has to cross the damaged item to reach it and
    // gives up there.
    EXPECT_EQ(access.FindEnclosingField(z), -1);
}

TEST_F(FieldScannersTest, NestingDepthIsBounded) {
    const auto nested = [](int depth) {
        std::u16string text = u"x";
        // Wraps from the inside out; each level adds 12 units of item and 12 around the text, so
        // the size is 1 + 24 * depth.
        for (int i = 0; i < depth; ++i) text = FieldItem(7, 0x5) + Param(0, 1, text);
        return text;
    };
    const std::u16string shallow = nested(kMaxFieldNesting);
    Use(shallow);
    EXPECT_EQ(access.GetFieldCodeLength(0), static_cast<int32_t>(shallow.size()));
    store.Clear();
    // Two levels over the limit must fail; one level over is not pinned down here.
    Use(nested(kMaxFieldNesting + 2));
    EXPECT_EQ(access.GetFieldCodeLength(0), -1);
    EXPECT_EQ(access.SkipFieldAndParams(0), -1);
}

}  // namespace
}  // namespace vlk
