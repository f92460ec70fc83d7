#include "control/view/print/paper_worker.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vlk {
namespace {

// Every task runs on one thread other than the caller's, in the order handed over, and has
// ended when Run returns.
TEST(PaperWorkerThreadsTest, RunsEveryTaskOnOneOtherThreadBeforeReturning) {
    CPaperWorker worker;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    for (int paper = 0; paper < 5; ++paper) {
        ASSERT_TRUE(worker.Run([&] {
            ran.push_back(paper);
            threads.push_back(std::this_thread::get_id());
        }));
        ASSERT_EQ(ran.size(), static_cast<size_t>(paper) + 1);
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    for (const std::thread::id& id : threads) {
        EXPECT_EQ(id, threads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

}  // namespace
}  // namespace vlk
