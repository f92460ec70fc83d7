// The filtered look into the queue finds a window's message of a kind behind others and takes
// it only when asked.

#include <gtest/gtest.h>

#include "platform/win/message_filter.h"
#include "platform/win/virtual_keys.h"
#include "tests/platform/win/window_fixture.h"

namespace plat::win {
namespace {

using MessageFilterTest = WindowTest;

TEST_F(MessageFilterTest, FindsTheWindowsMessageOfTheKindBehindOthersAndTakesItOnlyWhenAsked) {
    const WindowHandle a = MakeWindow(0, {0, 0, 10, 10});
    const WindowHandle b = MakeWindow(0, {0, 0, 10, 10});
    ASSERT_TRUE(PostMessage(a, WM_TIMER, 1, 0));
    ASSERT_TRUE(PostMessage(b, WM_KEYDOWN, 'B', 0));
    ASSERT_TRUE(PostMessage(a, WM_KEYDOWN, 'A', 0));
    Message found;
    ASSERT_TRUE(PeekMessageFiltered(found, a, WM_KEYDOWN, WM_KEYDOWN, false));
    EXPECT_EQ(found.wParam, uintptr_t{'A'});
    ASSERT_TRUE(PeekMessageFiltered(found, 0, WM_KEYDOWN, WM_KEYDOWN, false));
    EXPECT_EQ(found.wParam, uintptr_t{'B'});
    ASSERT_TRUE(PeekMessageFiltered(found, a, WM_KEYDOWN, WM_KEYDOWN, true));
    EXPECT_FALSE(PeekMessageFiltered(found, a, WM_KEYDOWN, WM_KEYDOWN, false));
    EXPECT_FALSE(PeekMessageFiltered(found, a, WM_COMMAND, WM_COMMAND, false));
    Message first;
    ASSERT_TRUE(PeekMessage(first, true));
    EXPECT_EQ(first.message, WM_TIMER);  // the others stay in their order
}

// The Esc poll of long searches takes the Esc key-downs alone: keys typed meanwhile stay queued.
TEST_F(MessageFilterTest, TakingOneKeysKeyDownsLeavesEveryOtherMessage) {
    const WindowHandle a = MakeWindow(0, {0, 0, 10, 10});
    ASSERT_TRUE(PostMessage(a, WM_KEYDOWN, 'A', 0));
    ASSERT_TRUE(PostMessage(a, WM_KEYDOWN, VK_ESCAPE, 0));
    ASSERT_TRUE(PostMessage(a, WM_CHAR, 'a', 0));
    ASSERT_TRUE(PostMessage(a, WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_TRUE(TakeKeyDowns(VK_ESCAPE));
    EXPECT_FALSE(TakeKeyDowns(VK_ESCAPE));
    Message left;
    ASSERT_TRUE(PeekMessage(left, true));
    EXPECT_EQ(left.message, WM_KEYDOWN);
    EXPECT_EQ(left.wParam, uintptr_t{'A'});
    ASSERT_TRUE(PeekMessage(left, true));
    EXPECT_EQ(left.message, WM_CHAR);
    EXPECT_FALSE(PeekMessageFiltered(left, 0, WM_KEYDOWN, WM_KEYDOWN, false));
}

}  // namespace
}  // namespace plat::win
