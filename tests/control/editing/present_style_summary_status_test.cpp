// The status word of the document's summary interface: the bits that clear each other, the
// control's status flags 71 and 72 that follow the highlight bits, and the Status the host reads.

#include <gtest/gtest.h>

#include "control/core/shell/vireon_control.h"
#include "control/search/summary_interface.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

TEST(SummaryStatusTest, ANewInterfaceIsEnabledWithoutASummary) {
    CSmIFace summary;
    EXPECT_EQ(summary.GetStatus(), kSummaryResetBit | kSummaryStatusEnable);
    EXPECT_EQ(summary.GetHostStatus(), 999) << "no summary yet";
    summary.SetStatus(kSummaryPendingBit);
    summary.SetStatus(kSummaryResetBit);
    EXPECT_FALSE(summary.TestStatus(kSummaryPendingBit)) << "the reset bit clears it";
}

TEST(SummaryStatusTest, TheHostStatusTellsWhichHighlightShows) {
    CSmIFace summary;
    summary.SetStatus(kSummaryExists);
    EXPECT_EQ(summary.GetHostStatus(), 0);
    summary.SetStatus(kSummaryColoursShown);
    EXPECT_EQ(summary.GetHostStatus(), 1);
    summary.SetStatus(kSummaryThirdHighlight);
    EXPECT_FALSE(summary.TestStatus(kSummaryColoursShown)) << "another highlight replaces level 1";
    EXPECT_EQ(summary.GetHostStatus(), 2);
    summary.SetStatus(kSummaryColoursShown);
    EXPECT_FALSE(summary.TestStatus(kSummaryThirdHighlight));
    summary.ClearStatus(kSummaryStatusEnable);
    EXPECT_EQ(summary.GetHostStatus(), 999) << "disabled";
}

class SummaryFlagsTest : public testing::EditEngineFixture {};

TEST_F(SummaryFlagsTest, TheControlsFlagsFollowTheHighlightBits) {
    CSmIFace summary;
    summary.BindControl(&Control());
    EXPECT_FALSE(Control().TestStatusFlag(72));
    summary.SetStatus(kSummaryOtherHighlight);
    EXPECT_TRUE(Control().TestStatusFlag(72));
    EXPECT_TRUE(Control().TestStatusFlag(71));
    summary.SetStatus(kSummaryColoursShown);
    EXPECT_TRUE(Control().TestStatusFlag(72));
    EXPECT_FALSE(Control().TestStatusFlag(71)) << "level 1 is not the second highlight";
    summary.ClearStatus(kSummaryColoursShown);
    EXPECT_FALSE(Control().TestStatusFlag(72));
    EXPECT_FALSE(Control().TestStatusFlag(71));
    summary.BindControl(nullptr);
}

}  // namespace
}  // namespace vlk
