#include "control/core/shell/draw_lock_stack.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "control/core/shell/vireon_control.h"

namespace vlk {
namespace {

// Whether another thread can take the critical section now (it pushes and pops 1); the
// thread is joined, so a section still held makes the test hang rather than pass.
bool OtherThreadGetsSection(CDrawLockStack& stack) {
    bool done = false;
    std::thread other([&] {
        stack.Push(1);
        done = stack.GetEntries() == std::vector<int32_t>{1};
        stack.Pop();
    });
    other.join();
    return done;
}

TEST(DrawLockStackTest, EntriesNestAndPopInReverseOrder) {
    CDrawLockStack stack;
    stack.Push(1);
    stack.Push(2);
    stack.Push(3);
    EXPECT_EQ(stack.GetEntries(), (std::vector<int32_t>{1, 2, 3}));
    stack.Pop();
    EXPECT_EQ(stack.GetEntries(), (std::vector<int32_t>{1, 2}));
    stack.Pop();
    stack.Pop();
    stack.Pop();  // on an empty stack: nothing, and no block
    EXPECT_EQ(stack.GetSize(), 0u);
    EXPECT_TRUE(OtherThreadGetsSection(stack));
}

TEST(DrawLockStackTest, EvenValuesOnlyMarkNesting) {
    CDrawLockStack stack;
    stack.Push(2);
    EXPECT_TRUE(OtherThreadGetsSection(stack));
    stack.Pop();
}

TEST(DrawLockStackTest, ScopeReleasesTheSectionWhenAnExceptionLeavesIt) {
    CVireonControl control;
    EXPECT_THROW(
        {
            const CDrawLockScope outer(control);
            const CDrawLockScope inner(control.GetDrawLockStack(), 3);
            EXPECT_EQ(control.GetDrawLockStack().GetEntries(), (std::vector<int32_t>{1, 3}));
            throw std::runtime_error("step failed");
        },
        std::runtime_error);
    EXPECT_EQ(control.GetDrawLockStack().GetSize(), 0u);
    EXPECT_TRUE(OtherThreadGetsSection(control.GetDrawLockStack()));
}

TEST(DrawLockStackTest, EachThreadPopsItsOwnEntries) {
    CDrawLockStack stack;
    stack.Push(4);
    std::thread other([&] {
        stack.Push(6);
        stack.Pop();
        stack.Pop();  // the thread has no entry left: the main thread's stays
    });
    other.join();
    EXPECT_EQ(stack.GetEntries(), std::vector<int32_t>{4});
    stack.Pop();
}

}  // namespace
}  // namespace vlk
