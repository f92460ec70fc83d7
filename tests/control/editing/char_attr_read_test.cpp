// Reading one character attribute over a body range: the value the probe character shows and
// whether the range's characters agree on their own records.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/body_range.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

// Range codes: size set 27 / read 28, underline read 61, colour set 72 / read 73, spacing set 75
// / read 76, base shift set 78 / read 79.
class CharAttrReadTest : public testing::EditEngineFixture {
protected:
    // The base fixture comes first because the body text and State() belong to the engine it sets
    // up.
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"abcd");
        cursor_ = std::make_unique<CStyleParaCursor>(State());
    }
    int32_t Read(int32_t first, int32_t end, int32_t code, std::optional<CCharAttrValue>& value) {
        return cursor_->GetCharAttrInRange(testing::BodyRange(first, end), code, value);
    }
    CTextAttrRecord RecordAt(int32_t index) {
        CTextAttrRecord record;
        // A helper that returns a value cannot use ASSERT_TRUE, which returns void, so a failed
        // read is reported and the test goes on with the record as it is.
        EXPECT_TRUE(Body()->GetCharAttr(index, record));
        return record;
    }
    std::unique_ptr<CStyleParaCursor> cursor_;
};

// Read answers 0 when the compared characters share one own value, 1 when none has its own, and -1
// when they differ or nothing is read. Ranges are half open: (1, 2) is the b alone.
TEST_F(CharAttrReadTest, TheStatusTellsOneOwnValueNoneOrAMix) {
    std::optional<CCharAttrValue> value;
    ASSERT_EQ(cursor_->SetCharAttrInRange(testing::BodyRange(0, 4), 27, {0, 1200}), 1);
    EXPECT_EQ(Read(0, 4, 28, value), 0);
    EXPECT_EQ(value, (CCharAttrValue{0, 1200}));
    EXPECT_EQ(Read(0, 4, 26, value), 0) << "the second size read code";

    EXPECT_EQ(Read(0, 4, 61, value), 1) << "no character has its own underline";
    EXPECT_TRUE(value.has_value()) << "the inherited kind";

    ASSERT_EQ(cursor_->SetCharAttrInRange(testing::BodyRange(1, 2), 72, {0, 0x0000FF}), 1);
    // Both orders are tried, since own and missing values must count as a mix whichever the scan
    // meets first.
    EXPECT_EQ(Read(0, 2, 73, value), -1) << "the first has no own colour, the second has one";
    EXPECT_EQ(Read(1, 3, 73, value), -1) << "the first has one, the second none";
    EXPECT_EQ(Read(1, 1, 73, value), -1) << "a range of length 0 reads nothing";
}

TEST_F(CharAttrReadTest, TheSpacingOfARangesLastCharacterIsNotCompared) {
    std::optional<CCharAttrValue> value;
    // The range's last character takes no spacing: only the first gets it.
    ASSERT_EQ(cursor_->SetCharAttrInRange(testing::BodyRange(0, 2), 75, {0, 512}), 1);
    EXPECT_EQ(Read(0, 2, 76, value), 0) << "only the first of two characters is scanned";
    EXPECT_EQ(value, (CCharAttrValue{0, 512})) << "shown at the character before the last";
    EXPECT_EQ(Read(0, 1, 76, value), 0) << "a single character is scanned";
    // Three characters leave the first two to compare: a has its own spacing and b has none, which
    // is a mix.
    EXPECT_EQ(Read(0, 3, 76, value), -1);
}

// This path takes the stored number as it is, without the sign change that SetCharAttribute's
// absolute shift argument goes through, where 2 points become -71.
TEST_F(CharAttrReadTest, ABaseShiftReadsBackAsStored) {
    std::optional<CCharAttrValue> value;
    ASSERT_EQ(cursor_->SetCharAttrInRange(testing::BodyRange(0, 4), 78, {0, -5}), 1);
    EXPECT_EQ(Read(0, 4, 79, value), 0);
    EXPECT_EQ(value, (CCharAttrValue{0, -5}));
}

// Character 0 gets 900 and the other 5999 get 1400, so the value shown tells which character was
// probed: 900 is the first one's. The second read starts at 1 and so meets a single size.
TEST_F(CharAttrReadTest, ALongRangeIsMixedAndShowsItsFirstCharacter) {
    SetBodyText(std::u16string(6000, u'x'));
    ASSERT_EQ(cursor_->SetCharAttrInRange(testing::BodyRange(0, 1), 27, {0, 900}), 1);
    ASSERT_EQ(cursor_->SetCharAttrInRange(testing::BodyRange(1, 6000), 27, {0, 1400}), 1);
    std::optional<CCharAttrValue> value;
    EXPECT_EQ(Read(0, 6000, 28, value), -1);
    EXPECT_EQ(value, (CCharAttrValue{0, 900}));
    EXPECT_EQ(Read(1, 5000, 28, value), 0) << "4999 units are still compared";
}

// An unknown code still answers 1, so the return value alone does not prove that anything was
// written; the records have to be looked at.
TEST_F(CharAttrReadTest, ACodeThatNamesNoAttributeChangesNothingButAnswersDone) {
    for (const int32_t code : {8, 39, 41, 54}) {
        EXPECT_EQ(cursor_->SetCharAttrInRange(testing::BodyRange(0, 4), code, {0, 3}), 1) << code;
    }
    EXPECT_EQ(cursor_->CancelCharAttrInRange(testing::BodyRange(0, 4), 999), 1);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(RecordAt(i), CTextAttrRecord::Blank()) << i;
    EXPECT_EQ(cursor_->SetCharAttrInRange(testing::BodyRange(0, 4), 25, {0, 1100}), 1) << "the second size set code";
    EXPECT_EQ(RecordAt(3).CharSize, 1100);
    // Code 8 answered 1 over a real range above, so the 0 here comes from the range and not from
    // the code.
    EXPECT_EQ(cursor_->SetCharAttrInRange(CRangeUnit{}, 8, {}), 0) << "a range that cannot be entered";
}

}  // namespace
}  // namespace vlk
