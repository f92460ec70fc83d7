// The manager's cache of line character sizes: on while a layout interface exists, ten entries
// written round, off again once an interface is deleted.

#include <gtest/gtest.h>

#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "tests/control/layout/line_services_fixture.h"
#include "tests/control/layout/pages/laid_out_pages_fixture.h"

namespace vlk::testing {
namespace {

class LineMetricsCache : public LaidOutPagesFixture {
protected:
    void SetUp() override {
        LaidOutPagesFixture::SetUp();
        LayOutPapers({1});
        main = MainArea(12);
        cursor.context = &context;
        main->BindCursor(&cursor);
    }
    void TearDown() override { main->BindCursor(nullptr); }

    void SetHeight(int32_t height) { context.baseScale = CALineCharScale{height / 2, height, 1000, 1000}; }

    FixedAreaContext context;
    OneBoxCursor cursor;
    CAAreaLayout* main = nullptr;
};

TEST_F(LineMetricsCache, TheEleventhQueryOfAWalkOverwritesTheFirstEntry) {
    SetHeight(100);
    {
        CALayoutInterface walk(*manager, 0, 0);
        EXPECT_EQ(manager->GetLineCharHeight(*main, 0), 100);
        EXPECT_EQ(manager->GetLineCharWidth(*main, 0), 50);
        SetHeight(300);
        EXPECT_EQ(manager->GetLineCharHeight(*main, 0), 100);  // found in the cache
        for (int32_t line = 1; line <= 10; ++line) EXPECT_EQ(manager->GetLineCharHeight(*main, line), 300);
        EXPECT_EQ(manager->GetLineCharHeight(*main, 0), 300);  // its entry was overwritten
        // Line 0's answer took line 1's entry, line 1's takes line 2's; line 3 is still cached.
        SetHeight(500);
        EXPECT_EQ(manager->GetLineCharHeight(*main, 1), 500);
        EXPECT_EQ(manager->GetLineCharHeight(*main, 3), 300);
    }
    SetHeight(700);
    EXPECT_EQ(manager->GetLineCharHeight(*main, 2), 700);
    SetHeight(900);
    EXPECT_EQ(manager->GetLineCharHeight(*main, 2), 900);
}

TEST_F(LineMetricsCache, ANewInterfaceForgetsTheMetricsOfTheWalkBefore) {
    SetHeight(100);
    {
        CALayoutInterface walk(*manager, 0, 0);
        EXPECT_EQ(manager->GetLineCharHeight(*main, 4), 100);
    }
    SetHeight(200);
    CALayoutInterface walk(*manager, 0, 0);
    EXPECT_EQ(manager->GetLineCharHeight(*main, 4), 200);
    // The line centre takes half the line's character height off the bottom of its text.
    EXPECT_EQ(manager->GetLineCentre(*main, 4), 4 * kAdvance + kLineHeight - 100);
    EXPECT_EQ(manager->GetLineCentre(*main, 12), 0);
}

}  // namespace
}  // namespace vlk::testing
