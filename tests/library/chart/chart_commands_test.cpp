// The chart commands on a chart of the chart server, made active as an activation makes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartserver/chart_server.h"
#include "common/macro_args.h"
#include "library/chart/chart_element_edits.h"
#include "library/chart/chart_element_switches.h"
#include "library/chart/chart_kind_commands.h"
#include "library/chart/chart_module_state.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using test::Procedure;
using test::RunCommand;

// Runs the commands on a real chart server object, reached through a scripted item. Results are
// therefore read from the chart's own members, and the script log only shows what was done to the
// item around it.
class ActiveServerChart : public ::testing::Test {
protected:
    void SetUp() override {
        chart_ = kchart::CreateChartServerObject(u"VL.Chart.1");
        // A fatal failure here keeps the test body from running, so no test dereferences a missing
        // chart; TearDown still runs.
        ASSERT_TRUE(chart_);
        item_ = test::MakeScripted("item");
        test::Scripted(*item_).behaviours[u"OBJECT"] = test::AnswerObject(chart_);
        SetActiveChart(*item_);
        ASSERT_EQ(GetActiveChartObject(), chart_.Get());
    }
    void TearDown() override { ReleaseActiveChart(); }

    // Reads the type from the chart at each call, so it shows the state after the latest command
    // or undo.
    int32_t Type() { return ReadLongMember(*chart_, u"TYPE"); }

    test::ChartHost host_;
    plat::ComPtr<kelto::CDispatchPart> chart_;
    plat::ComPtr<kelto::CDispatchPart> item_;
};

struct KindCase {
    Procedure procedure;
    int32_t type;
};

// The cases run on one chart, each starting from the kind the previous one left. Bar comes last
// because a new chart already has type 1: as the first case it would change nothing, whereas here
// it has to turn 19 into 1.
TEST_F(ActiveServerChart, EachKindCommandSetsItsTypeInOneUndoStep) {
    const std::vector<KindCase> cases{
        {ChartKindPiesProcedure, 7},         {ChartKindPiePileProcedure, 6},   {ChartKindScatterX1Procedure, 10},
        {ChartKindScatterPairProcedure, 9},  {ChartKindBarPileProcedure, 2},   {ChartKindLineProcedure, 3},
        {ChartKindStepProcedure, 4},         {ChartKindAreaProcedure, 5},      {ChartKindRadarProcedure, 8},
        {ChartKindBoxProcedure, 11},         {ChartKindDosuProcedure, 13},     {ChartKindStockProcedure, 15},
        {ChartKind3DBarProcedure, 16},       {ChartKind3DLineProcedure, 17},   {ChartKind3DAreaProcedure, 18},
        {ChartKind3DScatterProcedure, 19},   {ChartKindBarProcedure, 1},
    };
    for (const KindCase& kind : cases) {
        const int32_t before = Type();
        RunCommand(kind.procedure);
        EXPECT_EQ(Type(), kind.type);
        kelto::CMacroArgs args(0);
        CMacroValue type;
        // The getter used by the commands must agree with the chart's TYPE member.
        GetSelectedChartTypeProcedure(args, type);
        EXPECT_EQ(type.ToLong(), kind.type);
        // One undo takes the whole change back.
        RequireMember(CallMethodByName(*chart_, u"xvlUndo", nullptr));
        EXPECT_EQ(Type(), before) << kind.type;
        // Applies the kind again after the undo, so the next case starts from it. The first case
        // goes from 1 to 7, back to 1 and again to 7, and the second then has 7 to return to.
        RunCommand(kind.procedure);
    }
}

TEST_F(ActiveServerChart, TitleIsAddedThenHiddenThenShown) {
    CMacroValue title;
    ASSERT_TRUE(GetPropertyByName(*chart_, u"Title", title));
    // A chart without a title still answers the property, but with no object in it.
    ASSERT_FALSE(ObjectOf(title));
    RunCommand(ChartTitleProcedure);
    ASSERT_TRUE(GetPropertyByName(*chart_, u"Title", title));
    // Keeps the title object from the first run; the later checks on it prove that the command
    // toggles this title's visibility instead of adding another.
    const plat::ComPtr<kelto::CDispatchPart> added = ObjectOf(title);
    ASSERT_TRUE(added);
    EXPECT_EQ(ReadTextMember(*added, u"Text"), u"タイトル");
    EXPECT_TRUE(ReadBoolMember(*added, u"Visible"));
    RunCommand(ChartTitleProcedure);
    EXPECT_FALSE(ReadBoolMember(*added, u"Visible"));
    RunCommand(ChartTitleProcedure);
    EXPECT_TRUE(ReadBoolMember(*added, u"Visible"));
}

// Two runs lead back to the first state, so the test holds whichever status a new chart has.
TEST_F(ActiveServerChart, UndoNegatesTheUndoStatusEachTime) {
    const bool first = ReadBoolMember(*chart_, u"xvlUndoStatus");
    RunCommand(ChartUndoProcedure);
    EXPECT_EQ(ReadBoolMember(*chart_, u"xvlUndoStatus"), !first);
    RunCommand(ChartUndoProcedure);
    EXPECT_EQ(ReadBoolMember(*chart_, u"xvlUndoStatus"), first);
}

TEST_F(ActiveServerChart, DeleteWithNothingSelectedDeletesTheChartObject) {
    test::ScriptLog().clear();
    RunCommand(ChartDeleteProcedure);
    // With no selection the deletion goes to the item that holds the chart, not to the chart. The
    // item is scripted, so its DELETE is only logged and the chart can still be asked for its
    // type.
    EXPECT_EQ(test::LoggedWith("item.DELETE"), std::vector<std::string>{"item.DELETE()"});
    EXPECT_EQ(Type(), 1);
}

TEST(ChartCommandsWithoutChart, DoNothingAndAnswerZero) {
    test::ChartHost host;
    // The active chart is kept outside the fixtures, so it is cleared explicitly; the test must
    // not depend on which one ran before it.
    ReleaseActiveChart();
    for (const Procedure procedure : {ChartKindPiesProcedure, ChartTitleProcedure, ChartUndoProcedure,
                                      ChartDeleteProcedure, ChartLegendProcedure}) {
        RunCommand(procedure);
    }
    kelto::CMacroArgs args(0);
    CMacroValue type;
    GetSelectedChartTypeProcedure(args, type);
    EXPECT_EQ(type.ToLong(), 0);
    // An empty log shows that the commands gave up before calling a scripted object.
    EXPECT_TRUE(test::ScriptLog().empty());
}

}  // namespace
}  // namespace klib
