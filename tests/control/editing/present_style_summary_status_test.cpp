// The status word of the document's summary interface: the bits that clear each other, the
// control's status flags 71 and 72 that follow the highlight bits, and the Status the host reads.

#include <gtest/gtest.h>

#include "control/areas/body_area_contexts.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/search/summary_interface.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

// Sets and clears bits of the summary's status word and reads the effect in three places: the host
// status, the control's flags 71 and 72, and the abstract display that the body text asks about.
// The first tests use an interface on its own, the later ones bind it to a control or take the
// document's. Host status 999 stands for no summary or a disabled interface; otherwise 0, 1 or 2
// tells which highlight shows.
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
    // The interface is enabled from the start and lacked only the summary, so this bit takes the
    // host status from 999 to 0.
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
    // Flag 72 is up for either highlight set here, flag 71 for this one alone.
    summary.SetStatus(kSummaryOtherHighlight);
    EXPECT_TRUE(Control().TestStatusFlag(72));
    EXPECT_TRUE(Control().TestStatusFlag(71));
    summary.SetStatus(kSummaryColoursShown);
    EXPECT_TRUE(Control().TestStatusFlag(72));
    EXPECT_FALSE(Control().TestStatusFlag(71)) << "level 1 is not the second highlight";
    summary.ClearStatus(kSummaryColoursShown);
    EXPECT_FALSE(Control().TestStatusFlag(72));
    EXPECT_FALSE(Control().TestStatusFlag(71));
    // Unbound while the control still stands and before the local interface goes out of scope.
    summary.BindControl(nullptr);
}

TEST_F(SummaryFlagsTest, TheDocumentKeepsOneInterfaceWhoseAbstractDisplayTheBodyTextReads) {
    IDocumentModel* model = Control().GetDocumentModel();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->GetTextDocument(), nullptr);
    // Made before any interface exists, it answers by the state at each call: 0, then 1 while the
    // abstract shows, then 0 after the release.
    const CBodyAreaContext body(*model->GetTextDocument(), AreaDescriptor{});
    // An argument of 0 only looks for an existing interface; 1 makes it when there is none.
    EXPECT_EQ(model->GetSmIFace(0), nullptr) << "made only when asked to";
    EXPECT_EQ(body.IsSummaryStatusSet(), 0);
    CSmIFace* summary = model->GetSmIFace(1);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(model->GetSmIFace(1), summary);
    EXPECT_EQ(FindSmIFace(&Control()), summary);
    summary->SetStatus(kSummaryColoursShown);
    EXPECT_EQ(body.IsSummaryStatusSet(), 0) << "the highlight display is not the abstract one";
    EXPECT_EQ(IsSummaryAbstractOn(&Control()), 0);
    summary->SetStatus(kSummaryOtherHighlight);
    EXPECT_EQ(body.IsSummaryStatusSet(), 1);
    EXPECT_EQ(IsSummaryAbstractOn(&Control()), 1);
    EXPECT_TRUE(Control().TestStatusFlag(71));
    // Forgotten, it takes its display with it; the next request makes a new one.
    model->ReleaseSmIFace();
    EXPECT_EQ(body.IsSummaryStatusSet(), 0);
    EXPECT_FALSE(Control().TestStatusFlag(72));
    EXPECT_FALSE(Control().TestStatusFlag(71));
    EXPECT_EQ(model->GetSmIFace(0), nullptr);
    ASSERT_NE(model->GetSmIFace(1), nullptr);
    // The new interface starts without the summary bit, hence 999 again.
    EXPECT_EQ(model->GetSmIFace(1)->GetHostStatus(), 999);
}

}  // namespace
}  // namespace vlk
