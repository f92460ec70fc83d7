/*
 * Checks how attributes are read from a single CTextAttrRecord. RecordCharAttr, RecordBaseShift
 * and RecordCharSpace tell by their result whether the record gives a value, while CharAttrOr
 * returns a fallback passed in by the caller when it does not. A table pairs attributes with a way
 * to set them and the number expected back, so scaling and fallback are checked together. Records
 * start from CTextAttrRecord::Blank() and need kNotBlank in Flags before these getters take
 * anything from them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "control/textstore/char_attr_getters.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {
namespace {

// Differs from the own values in the table below, so a result of -77 can come only from the
// fallback argument.
constexpr int32_t kChain = -77;

TEST(CharAttrGettersTest, OwnRecordValueElseChainValue) {
    const struct {
        ECharAttr attr;
        std::function<void(CTextAttrRecord&)> set;
        // Given in the getter's scale, not the field's: a ratio of 75 comes back as 750 and an
        // open pattern of 150 as 1050, while a CharSize of 24 is unscaled. Several entries expect
        // 0, which must still win over the chain, because zero is a value here and not a sign of
        // absence.
        int32_t own;
    } cases[] = {
        {ECharAttr::kUnderLine, [](CTextAttrRecord& r) { r.SetUnderLine(0); }, 0},
        {ECharAttr::kUpperLine, [](CTextAttrRecord& r) { r.SetUpperLine(5); }, 5},
        {ECharAttr::kStrikeThrough, [](CTextAttrRecord& r) { r.SetStrikeThrough(2); }, 2},
        {ECharAttr::kCharBorder, [](CTextAttrRecord& r) { r.SetCharBorder(15); }, 15},
        {ECharAttr::kReverse, [](CTextAttrRecord& r) { r.SetReverse(false); }, 0},
        {ECharAttr::kAsideDot, [](CTextAttrRecord& r) { r.SetAsideDot(2); }, 2},
        {ECharAttr::kDecoColor, [](CTextAttrRecord& r) { r.DecoColor = 0xFF; }, 0xFF},
        {ECharAttr::kShadow, [](CTextAttrRecord& r) { r.Shadow = 3; }, 3},
        {ECharAttr::kShadowColor, [](CTextAttrRecord& r) { r.ShadowColor = 0; }, 0},
        {ECharAttr::kCharColor, [](CTextAttrRecord& r) { r.CharColor = 0x123456; }, 0x123456},
        {ECharAttr::kOpenFaceEdge, [](CTextAttrRecord& r) { r.OpenEdge = 4; }, 4},
        {ECharAttr::kOpenFacePattern, [](CTextAttrRecord& r) { r.OpenPattern = 150; }, 1050},
        {ECharAttr::kCharVRatio, [](CTextAttrRecord& r) { r.CharVRatio = 75; }, 750},
        {ECharAttr::kRotateAngle, [](CTextAttrRecord& r) { r.RotateAngle = 0; }, 0},
        {ECharAttr::kBasePosition, [](CTextAttrRecord& r) { r.SetBasePosition(2); }, 2},
        {ECharAttr::kAdjustment, [](CTextAttrRecord& r) { r.SetAdjustment(true); }, 1},
        {ECharAttr::kCloseSpacing, [](CTextAttrRecord& r) { r.Flags |= 1u << CTextAttrRecord::kJESpaceShift; }, 1},
        {ECharAttr::kProhibitDivide, [](CTextAttrRecord& r) { r.SetProhibitDivide(true, true); }, 1},
        {ECharAttr::kCloseness, [](CTextAttrRecord& r) { r.SetCloseness(false, false); }, 0},
        {ECharAttr::kCharHRatio, [](CTextAttrRecord& r) { r.CharHRatio = 50; }, 500},
        {ECharAttr::kCharSize, [](CTextAttrRecord& r) { r.CharSize = 24; }, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attr));
        EXPECT_EQ(CharAttrOr(CTextAttrRecord::Blank(), c.attr, kChain), kChain);
        CTextAttrRecord record = CTextAttrRecord::Blank();
        c.set(record);
        // Entries that assign a field directly do not raise this bit, and without it the record
        // counts as blank and the chain value would come back.
        record.Flags |= CTextAttrRecord::kNotBlank;
        EXPECT_EQ(CharAttrOr(record, c.attr, kChain), c.own);
        // A record that sets something else leaves the attribute to the chain.
        CTextAttrRecord other = CTextAttrRecord::Blank();
        other.SetMark(1);
        EXPECT_EQ(CharAttrOr(other, c.attr, kChain), kChain);
    }
}

TEST(CharAttrGettersTest, ARecordWithoutItsNotBlankBitGivesNothing) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.CharSize = 30;  // set behind the setters' back
    int32_t value = 0;
    EXPECT_FALSE(RecordCharAttr(record, ECharAttr::kCharSize, value));
}

TEST(CharAttrGettersTest, BaseShiftAndCharSpaceCarryTheirUnit) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    int32_t value = 0;
    bool absolute = false;
    EXPECT_FALSE(RecordBaseShift(record, value, absolute));
    // Unit 1 makes the shift relative and scales it by ten, so -4 is read as -40. Unit 2 makes the
    // spacing absolute, so 120 is read unchanged.
    record.Flags |= (1u << CTextAttrRecord::kBaseShiftUnitShift) | (2u << CTextAttrRecord::kCharSpaceUnitShift) |
                    CTextAttrRecord::kNotBlank;
    record.BaseShift = -4;
    record.CharSpace = 120;
    ASSERT_TRUE(RecordBaseShift(record, value, absolute));
    EXPECT_EQ(value, -40);
    EXPECT_FALSE(absolute);
    ASSERT_TRUE(RecordCharSpace(record, value, absolute));
    EXPECT_EQ(value, 120);
    EXPECT_TRUE(absolute);
}

}  // namespace
}  // namespace vlk
