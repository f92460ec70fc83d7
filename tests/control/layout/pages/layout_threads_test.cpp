// Two documents lay out on two threads at once: each keeps its flow state in its own layout
// manager (run under ThreadSanitizer by `make test`).

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

using LayoutThreadsTest = LineFlowFixture;

TEST_F(LayoutThreadsTest, TwoDocumentsLayOutOnTwoThreadsAtOnce) {
    const std::u16string shortText = JapaneseParagraphs(60, 50);
    const std::u16string longText = JapaneseParagraphs(150, 50);
    // The page counts each text reaches alone.
    int32_t alone[2] = {0, 0};
    for (int32_t i = 0; i < 2; ++i) {
        FlowDocument document;
        ASSERT_TRUE(document.Ready());
        ASSERT_TRUE(document.SetText(i == 0 ? shortText : longText));
        ASSERT_EQ(document.manager->LayoutAll(), 1);
        alone[i] = document.manager->GetPageCount();
    }
    ASSERT_LT(alone[0], alone[1]);

    auto first = std::make_unique<FlowDocument>();
    auto second = std::make_unique<FlowDocument>();
    ASSERT_TRUE(first->Ready() && second->Ready());
    ASSERT_TRUE(first->SetText(shortText));
    ASSERT_TRUE(second->SetText(longText));
    int results[2] = {0, 0};
    std::thread a([&] { results[0] = first->manager->LayoutAll(); });
    std::thread b([&] { results[1] = second->manager->LayoutAll(); });
    a.join();
    b.join();
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 1);
    EXPECT_EQ(first->manager->GetPageCount(), alone[0]);
    EXPECT_EQ(second->manager->GetPageCount(), alone[1]);
}

}  // namespace
}  // namespace vlk::testing
