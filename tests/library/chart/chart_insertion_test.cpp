/*
 * Exercises the wizard's page order as a plain function, and the insertion command against a
 * scripted host. The fixture adds a registry, a file check, a dialog procedure and a window list
 * to what ChartHost registers; the tests then judge a command by the creation mode it leaves and
 * by the calls found, or absent, in the script log.
 */
#include "library/chart/chart_insertion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/named_procedures.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_project.h"
#include "common/dispatch/global_objects.h"
#include "tests/library/chart/chart_host_fixture.h"
#include "tests/library/messages/message_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

TEST(ChartWizardPages, MovesFollowTheGalleryAndTheSourceChoice) {
    constexpr int32_t kNext = 111;
    constexpr int32_t kBack = 112;
    struct Case {
        int32_t page, move, gallery;
        bool noSource;
        int32_t next;
    };
    // Gallery 1 walks pages 1, 2, 4, 5, gallery 9 skips page 2, and 99 goes through page 3
    // instead. Without a source, gallery 3 passes from 2 straight to 5 and back again, while
    // gallery 7 still stops at 4. Back on page 1 and next on page 5 stay where they are.
    const Case cases[] = {
        {1, kNext, 99, false, 3}, {1, kNext, 9, false, 4},  {1, kNext, 10, true, 4}, {1, kNext, 1, false, 2},
        {2, kNext, 3, false, 4},  {2, kNext, 3, true, 5},   {2, kNext, 7, true, 4},  {2, kBack, 3, true, 1},
        {3, kNext, 99, false, 4}, {3, kBack, 99, false, 1}, {4, kNext, 1, false, 5}, {4, kBack, 99, false, 3},
        {4, kBack, 9, false, 1},  {4, kBack, 2, false, 2},  {5, kBack, 3, false, 4}, {5, kBack, 3, true, 2},
        {5, kBack, 11, true, 4},  {1, kBack, 1, false, 1},  {5, kNext, 1, false, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextWizardPage(c.page, c.move, c.gallery, c.noSource), c.next)
            << c.page << " " << c.move << " " << c.gallery << " " << c.noSource;
    }
}

// A host with one application folder, the messages and the procedures the insertion asks.
class ChartInsertion : public ::testing::Test {
protected:
    // The members are built before this body runs, so ChartHost has already emptied the log and
    // made its own registrations; these are added to them.
    ChartInsertion() {
        registry_ = test::MakeScripted("registry");
        test::Scripted(*registry_).behaviours[u"VLREGGETSTRING"] = test::AnswerText(u"/no/such/folder");
        kelto::RegisterGlobalObject(u"Registry", registry_);
        procedures_ = test::MakeScripted("chartprocs", true);
        auto& procs = test::Scripted(*procedures_).behaviours;
        // The flag is read at call time, so a test can change `projectThere` between two
        // insertions.
        procs[u"EXISTFILE"] = [this](CMacroArgs&, CMacroValue& result) { result.SetBool(projectThere ? -1 : 0); };
        procs[u"OPENDIALOG"] = test::Answer(1);
        kelto::RegisterProcedureLibrary(procedures_);
        windows_ = test::MakeScripted("windows");
        kelto::RegisterGlobalObject(u"Windows", windows_);
    }
    // The creation mode outlives a test. This body runs before the members are destroyed, so the
    // host is still registered during the release.
    ~ChartInsertion() override { ReleaseChartModuleState(); }
    void SetWindowCount(int32_t count) { test::Scripted(*windows_).behaviours[u"COUNT"] = test::Answer(count); }

    bool projectThere = true;
    test::ChartHost host_;
    test::ScopedMessageHost messages_;
    plat::ComPtr<kelto::CDispatchPart> procedures_;
    plat::ComPtr<kelto::CDispatchPart> windows_;
    plat::ComPtr<kelto::CDispatchPart> registry_;
};

TEST_F(ChartInsertion, TheProjectPathFollowsTheProgramFolder) {
    EXPECT_EQ(ChartProjectPath(), u"/no/such/folder/Zaveder.mpj");
}

// The messages themselves are seen in the host's run (tests/e2e/chart_insertion).
TEST_F(ChartInsertion, RefusalsOpenNoDialog) {
    // With the project file missing, the command stops before it asks for the windows, and the
    // mode stays 0.
    projectThere = false;
    SetWindowCount(1);
    InsertChart(1);
    EXPECT_EQ(GetChartCreationMode(), 0);
    EXPECT_TRUE(test::LoggedWith("windows.").empty());

    projectThere = true;
    // With the file there but no window open, the mode is already set to 2 when the command gives
    // up, yet no dialog is opened.
    SetWindowCount(0);
    InsertChart(2);
    EXPECT_EQ(GetChartCreationMode(), 2);
    EXPECT_TRUE(test::LoggedWith("OPENDIALOG").empty());
}

TEST_F(ChartInsertion, ACancelledCreationDialogStartsNoFrameMaking) {
    SetWindowCount(1);
    InsertChart(2);
    // One opening with seven arguments, five of them logged as empty. The mode remains 2 after the
    // command returns.
    EXPECT_EQ(test::LoggedWith("OPENDIALOG"), std::vector<std::string>{"OPENDIALOG(G作成,,,,,,[2])"});
    EXPECT_EQ(GetChartCreationMode(), 2);
    EXPECT_TRUE(test::LoggedWith("OBJFRAMEMAKEDATASETUP").empty());
}

// A made object that is not the active chart gets nothing pasted.
TEST_F(ChartInsertion, OnlyTheActiveNewChartIsSetUp) {
    const auto chart = test::MakeScripted("chart");
    const auto item = test::MakeScripted("item");
    test::Scripted(*item).behaviours[u"PROGID"] = test::AnswerText(u"VL.Chart.1");
    test::Scripted(*item).behaviours[u"OBJECT"] = test::AnswerObject(chart);
    // The ProgID is a chart's, but no active chart was set, so the chart object receives no call.
    OnChartObjectMade(item.Get());
    EXPECT_TRUE(test::LoggedWith("chart.").empty());
    const auto other = test::MakeScripted("other");
    test::Scripted(*other).behaviours[u"PROGID"] = test::AnswerText(u"Kelto.TestPicture.1");
    // For another ProgID not even OBJECT is read, and a null item is accepted.
    OnChartObjectMade(other.Get());
    OnChartObjectMade(nullptr);
    EXPECT_TRUE(test::LoggedWith("other.OBJECT").empty());
}

}  // namespace
}  // namespace klib
