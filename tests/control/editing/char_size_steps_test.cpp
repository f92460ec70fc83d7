// The size and spacing steps: the step of one value, and the range command that moves each
// character of a body range one step from its own value.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "control/editing/char_size_steps.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/body_range.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

// The size is rounded to whole units of 3.53, moved by 20 units, multiplied back and cut. 1050 is
// 297 units, and 317 * 3.53 = 1119.01 gives 1119. Stepping down returns to 297 units, but 297 *
// 3.53 = 1048.41 gives 1048, so up and down do not restore a size that lay between units.
TEST(StepCharSizeTest, OneStepIsTwentyUnitsOfThreePointFiveThreeHundredthsWithinItsBounds) {
    struct Case {
        int32_t size;
        int32_t direction;
        int32_t stepped;
    };
    for (const Case& c : {Case{1050, 2, 1119}, Case{1119, -2, 1048}, Case{1200, 2, 1270},
                          Case{17600, 2, kMostSteppedSize}, Case{kMostSteppedSize, 2, kMostSteppedSize},
                          Case{100, -2, kLeastSteppedSize}, Case{0, -2, kLeastSteppedSize}}) {
        EXPECT_EQ(StepCharSize(c.size, c.direction), c.stepped) << c.size << " by " << c.direction;
    }
}

// A relative step is 51, about 5 percent of 1024, and stops at 2048 either way: 2000 + 51 = 2051
// becomes 2048. An absolute step up adds 5 percent of the width, 420 * 5 / 100 = 21; a step down
// takes 420 * 5 / 105 = 20, so 100 goes to 121 and back to 101. Absolute spacing stops at 20000
// either way.
TEST(StepCharSpaceTest, RelativeMovesByFiftyOneAbsoluteByAShareOfTheWidth) {
    using char_step::kSpaceDown;
    using char_step::kSpaceUp;
    EXPECT_EQ(StepCharSpace(kSpaceUp, {0, 2000}, 0), (CCharAttrValue{0, 2048}));
    EXPECT_EQ(StepCharSpace(kSpaceDown, {0, 0}, 0), (CCharAttrValue{0, -51}));
    EXPECT_EQ(StepCharSpace(kSpaceDown, {0, -2040}, 0), (CCharAttrValue{0, -2048}));
    EXPECT_EQ(StepCharSpace(kSpaceUp, {1, 100}, 420), (CCharAttrValue{1, 121}));
    EXPECT_EQ(StepCharSpace(kSpaceDown, {1, 121}, 420), (CCharAttrValue{1, 101})) << "down takes 5/105 of it";
    EXPECT_EQ(StepCharSpace(kSpaceUp, {1, 19990}, 420), (CCharAttrValue{1, 20000}));
    EXPECT_EQ(StepCharSpace(kSpaceDown, {1, -19990}, 420), (CCharAttrValue{1, -20000}));
}

class CharStepRangeTest : public testing::EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        // Indexes used below: a 0, b 1, tab 2, c 3, d 4, break 5, e 6, f 7.
        SetBodyText(u"ab\tcd\nef");
        cursor_ = std::make_unique<CStyleParaCursor>(State());
    }
    CTextAttrRecord RecordAt(int32_t index) {
        CTextAttrRecord record;
        EXPECT_TRUE(Body()->GetCharAttr(index, record));
        return record;
    }
    std::unique_ptr<CStyleParaCursor> cursor_;
};

TEST_F(CharStepRangeTest, EachCharacterMovesOneSizeStepFromItsOwnSize) {
    ASSERT_EQ(cursor_->SetCharAttrInRange(testing::BodyRange(0, 1), 27, {0, 1050}), 1);
    ASSERT_EQ(cursor_->SetCharAttrInRange(testing::BodyRange(1, 2), 27, {0, 1119}), 1);
    // Code 187 steps sizes up and 188 down. Starting from different sizes shows that each
    // character moves from its own: 1119 is 317 units, and 337 * 3.53 = 1189.61 gives 1189.
    EXPECT_EQ(cursor_->StepRangeCharAttr(testing::BodyRange(0, 8), 187), 1);
    EXPECT_EQ(RecordAt(0).CharSize, 1119);
    EXPECT_EQ(RecordAt(1).CharSize, 1189);
    EXPECT_EQ(RecordAt(2).CharSize, 0) << "a tab takes no size";
    EXPECT_NE(RecordAt(3).CharSize, 0) << "an inherited size steps too";
    EXPECT_NE(RecordAt(6).CharSize, 0) << "the next paragraph's characters as well";
    EXPECT_EQ(RecordAt(5), CTextAttrRecord::Blank()) << "the break keeps its record";

    EXPECT_EQ(cursor_->StepRangeCharAttr(testing::BodyRange(0, 2), 188), 1);
    EXPECT_EQ(RecordAt(0).CharSize, 1048);
    // Unlike SetCharAttrInRange, which answers 1 for a code it does not know, the step command
    // answers 0.
    EXPECT_EQ(cursor_->StepRangeCharAttr(testing::BodyRange(0, 2), 186), 0) << "not a step code";
    EXPECT_EQ(cursor_->StepRangeCharAttr(CRangeUnit{}, 187), 0) << "a range that is not set up";
}

TEST_F(CharStepRangeTest, SpacingStepsEveryCharacterButTheLast) {
    // The range reaches over the tab because its last character takes no spacing; (0, 2) would
    // leave b without any.
    ASSERT_EQ(cursor_->SetCharAttrInRange(testing::BodyRange(0, 3), 75, {0, 2000}), 1);  // a and b
    EXPECT_EQ(cursor_->StepRangeCharAttr(testing::BodyRange(0, 2), 189), 1);
    EXPECT_EQ(RecordAt(0).CharSpace, 2048);
    // The record's switch holds 1 for relative spacing, while the value pair marks relative with
    // 0.
    EXPECT_EQ(RecordAt(0).GetSwitch(CTextAttrRecord::kCharSpaceUnitShift), 1u) << "still relative";
    EXPECT_EQ(RecordAt(1).CharSpace, 2000) << "the range's last character keeps its spacing";
    EXPECT_EQ(cursor_->StepRangeCharAttr(testing::BodyRange(0, 2), 190), 1);
    // The step up was held at 2048, so the step down starts from there and gives 1997, not the
    // 2000 set at first.
    EXPECT_EQ(RecordAt(0).CharSpace, 2048 - 51);
}

TEST_F(CharStepRangeTest, AFieldWithMadeTextStepsTheRecordOfItsParameter) {
    for (const uint16_t kind : {uint16_t{12}, uint16_t{30}}) {
        SCOPED_TRACE(kind);
        SetBodyText(u"ab");
        CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
        fields.Init(Body(), nullptr);
        const int32_t length = fields.InsertField(1, kind, 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr);
        // The indexes below build on this length: the field starts at 1, which moves b to 1 +
        // length and makes 2 + length the end of the text.
        ASSERT_GT(length, 0);
        // The field went in through the text access and not through the cursor, so the layout is
        // built again before the range is stepped.
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        const int32_t param = fields.AfterFieldHeader(1);
        ASSERT_TRUE(fields.IsParamItemAt(param));
        EXPECT_EQ(cursor_->StepRangeCharAttr(testing::BodyRange(0, 2 + length), 187), 1);
        EXPECT_EQ(RecordAt(0).CharSize, RecordAt(1 + length).CharSize) << "both characters step alike";
        // The two kinds share the same setup and differ only in whether the character at the
        // parameter takes the step: kind 12 gets the size of its neighbours, kind 30 stays at 0,
        // meaning no size of its own.
        if (kind == 12) {
            EXPECT_EQ(RecordAt(param).CharSize, RecordAt(0).CharSize) << "the made text steps with them";
        } else {
            EXPECT_EQ(RecordAt(param).CharSize, 0) << "another field's text keeps its size";
        }
    }
}

}  // namespace
}  // namespace vlk
