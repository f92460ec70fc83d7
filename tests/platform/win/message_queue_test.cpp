/*
 * Exercises the message queue through windows whose procedure only logs. Posted messages come out
 * in order ahead of paints and timers that have come due, and a quit ends the reading loop. The
 * timer test swaps in a virtual clock so that it never sleeps, and the thread test posts from
 * several threads while the test's own thread reads.
 */
#include <thread>

#include "platform/base/clock.h"
#include "tests/platform/win/window_fixture.h"

namespace plat::win {
namespace {

class MessageQueueTest : public WindowTest {};

TEST_F(MessageQueueTest, PaintArrivesOnlyWhenNoPostedMessageWaits) {
    const WindowHandle window = MakeWindow(0, gfx::Rect{0, 0, 50, 40});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(PostMessage(window, WM_USER, 1, 0));
    ASSERT_TRUE(PostMessage(window, WM_USER, 2, 0));

    Message m;
    ASSERT_TRUE(PeekMessage(m, false));  // a look without removing
    EXPECT_EQ(m.message, WM_USER);
    for (uintptr_t expected : {1u, 2u}) {
        ASSERT_TRUE(PeekMessage(m, true));
        EXPECT_EQ(m.message, WM_USER);
        EXPECT_EQ(m.wParam, expected);
        // Invalidating while posted messages wait does not bring the paint forward.
        ASSERT_TRUE(InvalidateRect(window, nullptr));
    }
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_EQ(m.message, WM_PAINT);
    EXPECT_EQ(m.window, window);
    ASSERT_TRUE(PeekMessage(m, true));  // not painted yet: it stays due
    EXPECT_EQ(m.message, WM_PAINT);
    // The logging procedure validates nothing, yet the dispatch itself leaves no update region
    // behind, so the paint stops being due.
    DispatchMessage(m);
    EXPECT_FALSE(PeekMessage(m, true));
    EXPECT_FALSE(GetUpdateRect(window).has_value());
}

TEST_F(MessageQueueTest, HiddenWindowsAreNotPaintedAndUpdateWindowPaintsAtOnce) {
    const WindowHandle window = MakeWindow(0, gfx::Rect{0, 0, 50, 40}, 0, false);
    const gfx::Rect part{5, 5, 10, 10};
    ASSERT_TRUE(InvalidateRect(window, &part));
    Message m;
    // The region is recorded although the window is hidden; only the paint message is held back.
    EXPECT_FALSE(PeekMessage(m, true));
    EXPECT_EQ(GetUpdateRect(window), part);
    // Drops what creation logged, so the count below is of the paint alone.
    TakeLog();
    ASSERT_TRUE(UpdateWindow(window));
    const auto log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, WM_PAINT);
    EXPECT_FALSE(GetUpdateRect(window).has_value());
}

TEST_F(MessageQueueTest, TimerFiresOnTheVirtualClock) {
    // The wrap comes 256 ms in, so a 500 ms timer set now is due at tick 244. Comparing raw tick
    // values would take it as due at once.
    VirtualClock clock(0, 0xFFFFFF00u);  // the tick count wraps while the timer runs
    ScopedClock scoped(clock);
    const WindowHandle window = MakeWindow(0, gfx::Rect{});
    ASSERT_EQ(SetTimer(window, 7, 500), 7u);
    Message m;
    EXPECT_FALSE(PeekMessage(m, true));
    clock.Advance(499);
    EXPECT_FALSE(PeekMessage(m, true));
    clock.Advance(1);
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessage(m, true));  // next one 500 ms on
    clock.Advance(500);
    ASSERT_TRUE(PeekMessage(m, true));
    EXPECT_TRUE(KillTimer(window, 7));
    clock.Advance(5000);
    EXPECT_FALSE(PeekMessage(m, true));
    EXPECT_FALSE(KillTimer(window, 7));
    // No window has this handle, so no timer is made and the answer is 0.
    EXPECT_EQ(SetTimer(window + 100, 1, 10), 0u);
}

TEST_F(MessageQueueTest, PostingFromOtherThreadsKeepsEachThreadsOrder) {
    const WindowHandle window = MakeWindow(0, gfx::Rect{});
    constexpr int kPerThread = 200;
    std::vector<std::thread> threads;
    for (uintptr_t t = 0; t < 3; ++t) {
        threads.emplace_back([window, t] {
            for (int i = 0; i < kPerThread; ++i) EXPECT_TRUE(PostMessage(window, WM_USER, t, i));
        });
    }
    // Starting at -1 lets each thread's first lParam, 0, pass the "one more than the last" check.
    // Messages of different threads may mix freely; only the order within one thread is checked.
    std::vector<intptr_t> last(3, -1);
    Message m;
    for (int received = 0; received < 3 * kPerThread; ++received) {
        ASSERT_TRUE(GetMessage(m));
        ASSERT_LT(m.wParam, 3u);
        EXPECT_EQ(m.lParam, last[m.wParam] + 1);
        last[m.wParam] = m.lParam;
    }
    // Joined only after reading, so that posting and reading overlap.
    for (auto& thread : threads) thread.join();
    std::thread quitter([] { PostQuitMessage(3); });
    // The quit comes from another thread and still ends this thread's loop: GetMessage answers
    // false and wParam carries the exit code.
    EXPECT_FALSE(GetMessage(m));
    EXPECT_EQ(m.wParam, 3u);
    quitter.join();
}

TEST_F(MessageQueueTest, PostingToAnUnknownWindowFailsAndDestroyDropsPostedMessages) {
    const WindowHandle window = MakeWindow(0, gfx::Rect{});
    EXPECT_FALSE(PostMessage(window + 1, WM_USER, 0, 0));
    ASSERT_TRUE(PostMessage(window, WM_USER, 0, 0));
    ASSERT_TRUE(DestroyWindow(window));
    Message m;
    EXPECT_FALSE(PeekMessage(m, true));
    // Sending to a destroyed window reaches no procedure and answers 0.
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
}

TEST_F(MessageQueueTest, RegisteredMessagesKeepTheirNumbers) {
    const uint32_t a = RegisterWindowMessage(u"WM_PRINTERRORDISP");
    const uint32_t b = RegisterWindowMessage(u"MSH_SCROLL_LINES_MSG");
    EXPECT_GE(a, kFirstRegisteredMessage);
    EXPECT_NE(a, b);
    // The same name gives the same number again, while an empty name is refused with 0.
    EXPECT_EQ(RegisterWindowMessage(u"WM_PRINTERRORDISP"), a);
    EXPECT_EQ(RegisterWindowMessage(u""), 0u);
}

}  // namespace
}  // namespace plat::win
