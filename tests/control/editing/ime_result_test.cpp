// Confirmed input-method text at the caret.
#include <gtest/gtest.h>

#include "tests/control/editing/typing_fixture.h"

namespace vlk {
namespace {

using ImeResultTest = testing::TypingTest;

TEST_F(ImeResultTest, HeldBackKeysGoInBeforeTheResult) {
    // With a key waiting, the typed letter is accepted (1) but held back, so the body stays as it
    // was until the result arrives.
    KeyWaits();
    EXPECT_EQ(Type(u"a"), 1);
    EXPECT_EQ(BodyText(), u"本文");
    const std::u16string result = u"漢字";
    EXPECT_NE(root_->InsertImeResult(result.data(), 2, 0), 0);
    EXPECT_EQ(BodyText(), u"a漢字本文");
    // The held letter is recorded first, which makes the result entry 1, not entry 0.
    ASSERT_EQ(log_.strings.size(), 2u);
    EXPECT_EQ(log_.strings[1].function, 1207);
    EXPECT_EQ(log_.strings[1].text, u"漢字");
}

TEST_F(ImeResultTest, AResultWithItsReadingIsRecordedAsSuch) {
    EXPECT_NE(root_->InsertImeResultWithReading(u"漢字", u"かんじ"), 0);
    EXPECT_EQ(BodyText(), u"漢字本文");
    ASSERT_EQ(log_.strings.size(), 1u);
    // The function number tells the two kinds of result apart: 1212 with a reading, 1207 without.
    EXPECT_EQ(log_.strings[0].function, 1212);
    EXPECT_EQ(log_.strings[0].text, u"漢字");
}

TEST_F(ImeResultTest, ANegativeLengthInsertsNothing) {
    const std::u16string result = u"漢字";
    // A bad length and a null pointer are each refused with 0, and the body is left alone.
    EXPECT_EQ(root_->InsertImeResult(result.data(), -1, 0), 0);
    EXPECT_EQ(root_->InsertImeResult(nullptr, 1, 0), 0);
    EXPECT_EQ(BodyText(), u"本文");
}

}  // namespace
}  // namespace vlk
