// The style-use finder over a laid-out body text: a character style used in the middle of a
// line, a paragraph style, and the id lists that find nothing.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "control/editing/para_attr_commands.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/editing/style_use_finder.h"
#include "tests/control/editing/body_range.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

class StyleUseFinderTest : public testing::EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"one\ntwo words\nthree");
        cursor_ = std::make_unique<CStyleParaCursorEx>(State());
        ASSERT_EQ(cursor_->SelectText(0), 1);
    }
    // Gives the characters first..end - 1 the character style id.
    void StyleChars(int32_t first, int32_t end, int32_t id) {
        CStyleParaCursor chars(State());
        ASSERT_EQ(chars.SetCharAttrInRange(testing::BodyRange(first, end), 180, CCharAttrValue{0, id}), 1);
    }
    std::unique_ptr<CStyleParaCursorEx> cursor_;
};

TEST_F(StyleUseFinderTest, ACharacterStyleInTheMiddleOfALineIsFound) {
    StyleChars(9, 10, 7);  // the "o" of "words"
    constexpr std::array<uint16_t, 3> ids{3, 7, 0};
    CCharStyleUseFinder finder;
    ASSERT_EQ(finder.Begin(*cursor_, ids.data(), 0, -1), 1);
    EXPECT_EQ(finder.FindNext(), 1);
    ASSERT_GE(cursor_->SeekCharIndex(9), 0);
    EXPECT_EQ(finder.GetCurrentPara(), cursor_->GetGroupFirstPara());
    EXPECT_EQ(finder.GetFoundId(), 7);
    EXPECT_EQ(finder.TestChar(*cursor_, 9), 1);
    EXPECT_EQ(finder.TestChar(*cursor_, 8), 0);

    constexpr std::array<uint16_t, 2> other{3, 0};
    ASSERT_EQ(finder.Begin(*cursor_, other.data(), 0, -1), 1);
    EXPECT_EQ(finder.FindNext(), 0);
    EXPECT_EQ(finder.GetCurrentPara(), -1);
    EXPECT_EQ(finder.GetFoundId(), -1);

    ASSERT_EQ(finder.Begin(*cursor_, ids.data(), 0, 0), 1);
    EXPECT_EQ(finder.FindNext(), 0) << "only the first paragraph is looked at";
}

TEST_F(StyleUseFinderTest, AParagraphStyleIsFoundInItsEntry) {
    ASSERT_GE(cursor_->SeekPara(2), 0);
    const char16_t style = 12;
    ASSERT_EQ(cursor_->SetParaAttrValue(para_key::kStyle, 1, &style, true), 1);
    constexpr std::array<uint16_t, 2> ids{12, 0};
    CParaStyleUseFinder finder;
    ASSERT_EQ(finder.Begin(*cursor_, ids.data(), 0, -1), 1);
    EXPECT_EQ(finder.FindNext(), 1);
    EXPECT_EQ(finder.GetFoundId(), 12);
    EXPECT_EQ(finder.GetCurrentPara(), 2);
    EXPECT_EQ(finder.FindNext(), 1) << "the walk stays on the paragraph found";

    CCharStyleUseFinder chars;
    ASSERT_EQ(chars.Begin(*cursor_, ids.data(), 0, -1), 1);
    EXPECT_EQ(chars.FindNext(), 0) << "no character uses it";
}

// A line put in on the first of four pages leaves the later pages to be laid out as they are
// reached: the walk to the text's end lays them out and finds the style on the last page.
TEST_F(StyleUseFinderTest, TheWalkGoesOnPastTheLinesLaidOutSoFar) {
    SetBodyText(u"a\fb\fc\fd");
    ASSERT_EQ(cursor_->SelectText(0), 1);
    ASSERT_EQ(cursor_->SeekPara(3), 3);
    const char16_t style = 12;
    ASSERT_EQ(cursor_->SetParaAttrValue(para_key::kStyle, 1, &style, true), 1);
    ASSERT_EQ(cursor_->SeekPara(0), 0);
    ASSERT_EQ(cursor_->InsertChars(0, 2, u"x\n", false), 2);
    ASSERT_EQ(cursor_->RelayoutParas(0, -2), 1);
    ASSERT_LT(cursor_->GetTable().GetLastParaIndex(), 4) << "the later pages wait to be laid out";

    constexpr std::array<uint16_t, 2> ids{12, 0};
    CParaStyleUseFinder finder;
    ASSERT_EQ(finder.Begin(*cursor_, ids.data(), 0, -1), 1);
    EXPECT_EQ(finder.FindNext(), 1);
    EXPECT_EQ(finder.GetCurrentPara(), 4);
}

TEST_F(StyleUseFinderTest, AnEmptyIdListFindsNothing) {
    StyleChars(0, 3, 7);
    constexpr std::array<uint16_t, 2> empty{0, 7};
    CCharStyleUseFinder finder;
    ASSERT_EQ(finder.Begin(*cursor_, empty.data(), 0, -1), 1);
    EXPECT_EQ(finder.FindNext(), 0);
    EXPECT_EQ(finder.GetCurrentPara(), -1);
    EXPECT_EQ(CCharStyleUseFinder().FindNext(), 0) << "never begun";
}

}  // namespace
}  // namespace vlk
