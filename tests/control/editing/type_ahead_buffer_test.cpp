// The type-ahead buffer holds single typed units back while character key-downs wait for the
// control window, never more than 8 of them, and never a key typed with a modifier held.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "control/editing/type_ahead_buffer.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

using plat::win::WindowHandle;

// Drives the buffer against a message queue: a test posts a key-down to its own window, offers
// units with that window's handle, and compares the outcome and what the buffer then holds. The
// buffer looks for a waiting key at each offer, so taking the message out between two offers
// changes the next answer. Google Test builds a new fixture for each test, but within one test the
// buffer keeps held units until Clear.
class TypeAheadBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::win::ResetWindows();
        window_ = plat::win::CreateWindow({u"control", 0, {0, 0, 100, 100}, true, [](const plat::win::Message&) { return 0; }});
        ASSERT_NE(window_, 0u);
    }
    void TearDown() override { plat::win::ResetWindows(); }

    void PostKeyDown(uintptr_t virtualKey) { ASSERT_TRUE(plat::win::PostMessage(window_, plat::win::WM_KEYDOWN, virtualKey, 0)); }

    CTypeAheadBuffer::Outcome Offer(std::u16string_view units, bool immediate = true) {
        return buffer_.Offer(window_, {units.data(), units.size()}, immediate);
    }

    WindowHandle window_ = 0;
    CTypeAheadBuffer buffer_;
};

TEST_F(TypeAheadBufferTest, KeysWaitingHoldSingleUnitsBackUntilTheLastFlushesThemAll) {
    PostKeyDown('B');
    EXPECT_EQ(Offer(u"a"), CTypeAheadBuffer::kHeldBack);
    EXPECT_EQ(Offer(u"b"), CTypeAheadBuffer::kHeldBack);
    // Taking the only key-down leaves the queue empty, so "c" is no longer held back. It is stored
    // all the same before kFlush is returned, which is why Units gives all three.
    plat::win::Message taken;
    ASSERT_TRUE(plat::win::PeekMessage(taken, true));
    EXPECT_EQ(Offer(u"c"), CTypeAheadBuffer::kFlush);
    EXPECT_EQ(std::u16string(buffer_.Units().begin(), buffer_.Units().end()), u"abc");
}

TEST_F(TypeAheadBufferTest, NothingIsHeldBackWithoutAWaitingCharacterKeyOrWithAModifier) {
    struct Case {
        const char* name;
        uintptr_t waitingKey;  // 0: none
        int32_t heldModifier;  // 0: none
        bool immediate;
        std::u16string units;
        bool withoutWindow = false;  // offered before the control window is known
    };
    const Case cases[] = {
        {"no key waiting", 0, 0, true, u"a"},
        {"an arrow key waiting", 0x27, 0, true, u"a"},
        {"a function key waiting", 0x70, 0, true, u"a"},
        {"Shift held", 'A', 0x10, true, u"a"},
        {"Control held", 'A', 0x11, true, u"a"},
        {"Alt held", 'A', 0x12, true, u"a"},
        {"not immediate", 'A', 0, false, u"a"},
        {"two units", 'A', 0, true, u"ab"},
        {"no control window", 'A', 0, true, u"a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::win::ResetWindows();
        // Run by hand so that each case gets a fresh window and a queue without the key-down of
        // the case before.
        SetUp();
        if (c.waitingKey != 0) PostKeyDown(c.waitingKey);
        if (c.heldModifier != 0) plat::win::SetKeyState(c.heldModifier, static_cast<int16_t>(0x8000));
        const std::span<const char16_t> units{c.units.data(), c.units.size()};
        EXPECT_EQ(c.withoutWindow ? buffer_.Offer(0, units, c.immediate) : Offer(c.units, c.immediate),
                  CTypeAheadBuffer::kInsert);
        EXPECT_TRUE(buffer_.IsEmpty());
        if (c.heldModifier != 0) plat::win::SetKeyState(c.heldModifier, 0);
    }
}

TEST_F(TypeAheadBufferTest, AtMostEightUnitsWaitAndALongRunFlushesFirst) {
    // One key-down serves all the offers below, since Offer leaves it in the queue.
    PostKeyDown('0');
    for (int i = 0; i < 8; ++i) ASSERT_EQ(Offer(u"x"), CTypeAheadBuffer::kHeldBack) << i;
    EXPECT_EQ(Offer(u"y"), CTypeAheadBuffer::kFlush);  // the ninth goes out with the eight
    EXPECT_EQ(buffer_.Units().size(), 9u);
    // kFlush does not empty the buffer; without Clear the next run would start from nine units.
    buffer_.Clear();

    for (int i = 0; i < 8; ++i) ASSERT_EQ(Offer(u"x"), CTypeAheadBuffer::kHeldBack) << i;
    // 8 + 2 = 10 is more than the buffer takes, so the pair stays out of it and Units still has
    // the eight.
    EXPECT_EQ(Offer(u"yz"), CTypeAheadBuffer::kFlushThenInsert);  // ten do not fit
    EXPECT_EQ(buffer_.Units().size(), 8u);
}

}  // namespace
}  // namespace vlk
