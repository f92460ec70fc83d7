// The process clipboard: one opening at a time, the owner set by emptying, data only while open.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win/clipboard.h"

namespace plat::win {
namespace {

const std::vector<uint8_t> kBytes = {'a', 'b', 0};

TEST(ClipboardTest, OneOpeningAtATimeAndNothingChangesWhileClosed) {
    ASSERT_TRUE(OpenClipboard(7));
    EXPECT_FALSE(OpenClipboard(8)) << "held by the first opening";
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardData(kClipboardText, kBytes));
    EXPECT_EQ(GetClipboardData(kClipboardText), kBytes);
    EXPECT_FALSE(GetClipboardData(kClipboardUnicodeText).has_value());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), 7u);
    // Closed: the data stays, but nothing is read, set or emptied.
    EXPECT_TRUE(IsClipboardFormatAvailable(kClipboardText));
    EXPECT_FALSE(GetClipboardData(kClipboardText).has_value());
    EXPECT_FALSE(SetClipboardData(kClipboardUnicodeText, kBytes));
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(kClipboardUnicodeText));
    // Another window empties it and becomes the owner.
    ASSERT_TRUE(OpenClipboard(8));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(kClipboardText));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), 8u);
}

}  // namespace
}  // namespace plat::win
