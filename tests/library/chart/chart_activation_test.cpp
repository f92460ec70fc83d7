/*
 * Checks the tables that turn keys and guidance numbers into texts, the handler that reacts to
 * events fired by embedded objects, and the procedures that reach the active chart. Scripted
 * objects stand in for the chart, its server and the procedure library; they log the calls made on
 * them, and the tests compare those log lines. An event travels from Fire through
 * ChartDelegateProcedure to a logged call on the object or the library. The active chart and the
 * data sheet live in module state outside the fixture, so the fixture releases them after each
 * test.
 */
#include "library/chart/chart_activation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_state_procedures.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

TEST(ChartActivationTables, KeysAndGuidanceTexts) {
    // The second argument is the modifier state, and it must match as well as the key: 67 gives a
    // command with 2 but null with 1 or 0.
    EXPECT_EQ(std::u16string(ChartKeyCommand(67, 2)), u"ｸﾞﾗﾌｺﾋﾟｰ");
    EXPECT_EQ(std::u16string(ChartKeyCommand(46, 0)), u"ｸﾞﾗﾌ削除");
    EXPECT_EQ(ChartKeyCommand(67, 1), nullptr);  // Shift+C runs nothing
    EXPECT_EQ(ChartKeyCommand(67, 0), nullptr);
    // Numbers without a text answer null instead of failing, including zero, a negative number and
    // 14, just past the last text checked here.
    EXPECT_EQ(ChartGuidanceText(0), nullptr);
    EXPECT_EQ(ChartGuidanceText(14), nullptr);
    EXPECT_EQ(ChartGuidanceText(-1), nullptr);
    EXPECT_EQ(std::u16string(ChartGuidanceText(13)), u"編集権が失われました");
    EXPECT_EQ(std::u16string(ChartOperationGuidanceText(31)), u"Shift:線移動 Ctrl:線コピー");
    EXPECT_EQ(ChartOperationGuidanceText(4), nullptr);
}

// An object that fires events, with the event's parameters as a collection.
class ChartDelegate : public ::testing::Test {
protected:
    // The library must be registered before an event is fired, because commands run through its
    // COMMANDSETRUN; the answer 0 lets such a call complete and leaves a log line to check.
    ChartDelegate() {
        procedures_ = test::MakeScripted("chartprocs", true);
        test::Scripted(*procedures_).behaviours[u"COMMANDSETRUN"] = test::Answer(0);
        kelto::RegisterProcedureLibrary(procedures_);
    }
    // The destructor body runs before the members are destroyed, so host_ and procedures_ still
    // exist while the module state lets go of its objects.
    ~ChartDelegate() override { ReleaseChartModuleState(); }

    // Builds the four arguments the handler takes: the object, the event name, a third left unset,
    // and the parameter collection. With values {27, 1}, ITEM(1) answers 27 and ITEM(2) answers 1.
    void Fire(const plat::ComPtr<kelto::CDispatchPart>& object, const char16_t* event, std::vector<int32_t> values) {
        const auto parameters = test::MakeScripted("parameters");
        test::Scripted(*parameters).behaviours[u"ITEM"] = [values](CMacroArgs& args, CMacroValue& result) {
            // The index counts from one. A negative index becomes a huge size_t and fails the
            // upper bound, so an index out of range leaves the result untouched.
            const size_t index = static_cast<size_t>(args.GetItem(0)->ToLong());
            if (index >= 1 && index <= values.size()) result.SetLong(values[index - 1]);
        };
        CMacroArgs args(4);
        args.GetItemAt(0)->SetObject(object.Get(), kelto::macro_ref::kAddRef);
        SetTextValue(*args.GetItemAt(1), event);
        args.GetItemAt(3)->SetObject(parameters.Get(), kelto::macro_ref::kAddRef);
        CMacroValue result;
        ChartDelegateProcedure(args, result);
    }
    static plat::ComPtr<kelto::CDispatchPart> Item(const char* label, const char16_t* progId) {
        const auto item = test::MakeScripted(label);
        test::Scripted(*item).behaviours[u"PROGID"] = test::AnswerText(progId);
        return item;
    }

    test::ChartHost host_;
    plat::ComPtr<kelto::CDispatchPart> procedures_;
};

TEST_F(ChartDelegate, EscapeDeactivatesAnOtherObjectOnlyWithoutShift) {
    const auto picture = Item("picture", u"Kelto.TestPicture.1");
    Fire(picture, u"KeyDown", {27, 1});
    Fire(picture, u"KeyDown", {67, 2});
    Fire(picture, u"Guidance", {1});
    EXPECT_TRUE(test::LoggedWith("picture.DEACTIVATE").empty());
    Fire(picture, u"KeyDown", {27, 0});
    EXPECT_EQ(test::LoggedWith("picture.DEACTIVATE"), std::vector<std::string>{"picture.DEACTIVATE(1)"});
    // The earlier 67 with modifier 2 is a chart key only: fired from an object with another PROGID
    // it runs no command.
    EXPECT_TRUE(test::LoggedWith("COMMANDSETRUN").empty());
}

TEST_F(ChartDelegate, ChartKeysRunTheirCommandsAndEscapeLeavesTheChart) {
    const auto server = test::MakeScripted("server");
    const auto chart = Item("chart", u"VL.Chart.1");
    test::Scripted(*chart).behaviours[u"OBJECT"] = test::AnswerObject(server);
    Fire(chart, u"KeyDown", {67, 2});
    Fire(chart, u"KeyDown", {67, 1});
    // A single line is expected for two key events, since the second, with modifier 1, has no
    // command in the key table.
    EXPECT_EQ(test::LoggedWith("COMMANDSETRUN"), std::vector<std::string>{"COMMANDSETRUN(ｸﾞﾗﾌｺﾋﾟｰ,1)"});
    Fire(chart, u"KeyDown", {27, 0});  // no active chart: nothing to deactivate
    SetActiveChart(*chart);
    Fire(chart, u"KeyDown", {27, 0});
    EXPECT_EQ(test::LoggedWith("chart.DEACTIVATE"), std::vector<std::string>{"chart.DEACTIVATE(1)"});
    // Once the server reports a figure, Escape ends the figure mode through the library and leaves
    // the chart active, so the count of DEACTIVATE calls stays at one.
    test::Scripted(*server).behaviours[u"FIGUREEXIST"] = test::Answer(1);
    test::Scripted(*procedures_).behaviours[u"TVL_GPH_FIGUREMODEEND"] = test::Answer(0);
    Fire(chart, u"KeyDown", {27, 0});
    EXPECT_EQ(test::LoggedWith("TVL_GPH_FIGUREMODEEND"), std::vector<std::string>{"TVL_GPH_FIGUREMODEEND(1)"});
    EXPECT_EQ(test::LoggedWith("chart.DEACTIVATE").size(), 1u);
}

TEST_F(ChartDelegate, TheActiveChartIsReachedAndReleased) {
    CMacroArgs none(0);
    CMacroValue result;
    ChartProcedure(none, result);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
    TvlUndoStartProcedure(none, result);  // no chart: nothing happens

    const auto server = test::MakeScripted("server");
    const auto chart = Item("chart", u"VL.Chart.1");
    test::Scripted(*chart).behaviours[u"OBJECT"] = test::AnswerObject(server);
    SetActiveChart(*chart);
    // The procedure answers the object behind the chart's OBJECT member, not the item itself,
    // hence the label "server".
    ChartProcedure(none, result);
    EXPECT_EQ(test::LogText(result), "server");
    TvlUndoStartProcedure(none, result);
    EXPECT_EQ(test::LoggedWith("server.XVLUNDOSTART"), std::vector<std::string>{"server.XVLUNDOSTART()"});
    EXPECT_EQ(DeactivateActiveChart(), 0);
    EXPECT_EQ(test::LoggedWith("chart.DEACTIVATE"), std::vector<std::string>{"chart.DEACTIVATE(1)"});

    DataSheetSlot() = test::MakeScripted("sheet");
    ReleaseDataSheetProcedure(none, result);
    // The second release meets an already empty slot and must pass without an error.
    ReleaseDataSheetProcedure(none, result);
    EXPECT_FALSE(DataSheetSlot());
}

}  // namespace
}  // namespace klib
