/*
 * Walks the child windows of a parent with an optional filter, forward or backward, and compares
 * the ids met with those the platform lists. The walk hands out one handle at a time and ends with
 * 0, which also covers a missing parent and a child destroyed under the walk.
 */
#include "control/window/tiles/child_wnd_iterator.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/windows.h"

namespace vlk {
namespace {

class ChildWndIteratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window table is shared by the whole process, so it is emptied before and after each
        // test.
        plat::win::ResetWindows();
        parent_ = plat::win::CreateWindow({u"parent", 0, {0, 0, 100, 100}, true, {}, 0, 0});
        ASSERT_NE(parent_, 0u);
        for (int32_t id = 1; id <= 5; ++id) {
            ASSERT_NE(plat::win::CreateWindow({u"child", parent_, {0, 0, 10, 10}, true, {}, id, 0}), 0u);
        }
    }
    void TearDown() override { plat::win::ResetWindows(); }

    // The ids of the whole walk.
    static std::vector<int32_t> Walk(CChildWndIterator walk) {
        // The iterator comes in by value, and the loop stops at the first 0 handle.
        std::vector<int32_t> ids;
        while (const plat::win::WindowHandle window = walk.Next()) ids.push_back(plat::win::GetDlgCtrlID(window));
        return ids;
    }

    plat::win::WindowHandle parent_ = 0;
};

TEST_F(ChildWndIteratorTest, WalksMatchingChildrenInEitherDirection) {
    std::vector<int32_t> all;
    // The expected order is taken from the platform's own list, so the test does not depend on the
    // order of creation.
    for (const plat::win::WindowHandle child : plat::win::GetChildren(parent_)) all.push_back(plat::win::GetDlgCtrlID(child));
    const std::vector<int32_t> backward(all.rbegin(), all.rend());
    const auto even = [](plat::win::WindowHandle window) { return plat::win::GetDlgCtrlID(window) % 2 == 0; };
    const auto none = [](plat::win::WindowHandle) { return false; };
    const std::vector<int32_t> evenForward = [&] {
        std::vector<int32_t> ids;
        for (const int32_t id : all) {
            if (id % 2 == 0) ids.push_back(id);
        }
        return ids;
    }();
    const std::vector<int32_t> evenBackward(evenForward.rbegin(), evenForward.rend());

    // A null filter lets all children through.
    EXPECT_EQ(Walk(CChildWndIterator(parent_, nullptr)), all);
    EXPECT_EQ(Walk(CChildWndIterator(parent_, nullptr, CChildWndIterator::kStepPrevious)), backward);
    EXPECT_EQ(Walk(CChildWndIterator(parent_, even)), evenForward);
    EXPECT_EQ(Walk(CChildWndIterator(parent_, even, CChildWndIterator::kStepPrevious)), evenBackward);
    EXPECT_TRUE(Walk(CChildWndIterator(parent_, none)).empty());
    EXPECT_TRUE(Walk(CChildWndIterator(parent_, none, CChildWndIterator::kStepPrevious)).empty());
    EXPECT_TRUE(Walk(CChildWndIterator(parent_ + 1000, nullptr)).empty()) << "no parent window";
    // Ids 2 and 4 must be there; with an empty list the comparisons of the even ids would prove
    // nothing.
    ASSERT_EQ(evenForward.size(), 2u);
}

TEST_F(ChildWndIteratorTest, AChildDestroyedUnderTheWalkEndsIt) {
    CChildWndIterator walk(parent_, nullptr);
    const plat::win::WindowHandle first = walk.Next();
    ASSERT_NE(first, 0u);
    // The walk stands on this child when it goes, so the next step has no place to start from and
    // gives 0, though four siblings remain.
    ASSERT_TRUE(plat::win::DestroyWindow(first));
    EXPECT_EQ(walk.Next(), 0u);
}

}  // namespace
}  // namespace vlk
