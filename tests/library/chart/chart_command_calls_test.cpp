// The calls the chart commands make on the active chart, over a scripted chart that logs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/macro_args.h"
#include "library/chart/chart_dialogs.h"
#include "library/chart/chart_element_edits.h"
#include "library/chart/chart_element_switches.h"
#include "library/chart/chart_form_dialogs.h"
#include "library/chart/chart_form_layout.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_number_format_commands.h"
#include "library/chart/chart_text_orientation.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using test::Procedure;
using test::RunCommand;
using Lines = std::vector<std::string>;
using Lines16 = std::vector<std::u16string>;
using kelto::CMacroArgSpec;

// Makes a scripted item the active chart and lets its OBJECT member answer chart_, so a command
// reaches chart_ the way it would reach a real chart. Calls are logged as label.MEMBER(arguments)
// and puts as label.MEMBER=value, in the order they happen, which lets the tests check both
// content and sequence.
class ScriptedChart : public ::testing::Test {
protected:
    void SetUp() override {
        chart_ = test::MakeScripted("chart");
        item_ = test::MakeScripted("item");
        test::Scripted(*item_).behaviours[u"OBJECT"] = test::AnswerObject(chart_);
        SetActiveChart(*item_);
    }
    // The active chart is module state that outlives the fixture, so it is released here;
    // otherwise the next test would start with this one's item.
    void TearDown() override { ReleaseActiveChart(); }

    // The chart's main group answers `type`; the chart's selection, when given, `selection`.
    plat::ComPtr<kelto::CDispatchPart> Part(const std::string& label, const char16_t* member) {
        // A second call for the same member replaces the earlier answer, which is how a test
        // switches to another main type halfway through.
        plat::ComPtr<kelto::CDispatchPart> part = test::MakeScripted(label);
        test::Scripted(*chart_).behaviours[member] = test::AnswerObject(part);
        return part;
    }
    void MainType(int32_t type) { test::Scripted(*Part("main", u"MAINGROUP")).behaviours[u"TYPE"] = test::Answer(type); }
    // Leaves out the lines of the item, which only show how the chart was looked up, and keeps
    // those of the chart and its parts in order.
    static Lines Calls() {
        Lines calls;
        for (const std::string& line : test::ScriptLog()) {
            if (!line.starts_with("item.")) calls.push_back(line);
        }
        return calls;
    }

    test::ChartHost host_;
    plat::ComPtr<kelto::CDispatchPart> chart_;
    plat::ComPtr<kelto::CDispatchPart> item_;
};

TEST_F(ScriptedChart, UpwardTextOpensTwoUndoStepsWhenTheSelectionHasAnOrientation) {
    Part("sel", u"SELECTION");
    // Drops what was logged while setting up, so the comparison below covers the command alone.
    test::ScriptLog().clear();
    RunCommand(ChartTextUpwardProcedure);
    // The first undo step opens before the selection is read, the second only once the selection
    // is there to take an orientation. Both belong to the expected sequence.
    EXPECT_EQ(Calls(), (Lines{"chart.XVLUNDOSTART()", "chart.SELECTION()", "chart.XVLUNDOSTART()",
                              "sel.ORIENTATION=2006"}));
    kelto::CMacroArgs args(0);
    CMacroValue orientation;
    // The scripted selection keeps the value put on it, so the getter reads back the 2006 that the
    // command wrote.
    GetChartTextOrientationProcedure(args, orientation);
    EXPECT_EQ(orientation.ToLong(), 2006);
}

// One starting width, with the height the command must derive from it and the width it must then
// derive back from that height.
struct ProportionCase {
    Procedure procedure;
    int32_t width;
    int32_t height;
    int32_t widthAfter;
};

// Both steps use whole numbers, so the final width can be smaller than the first. At 50 percent a
// width of 7 gives the height 7 / 2 = 3, and that gives the width 3 * 2 = 6. At 25 percent 400
// gives 100 and comes back as 400, and a width of zero stays zero.
TEST_F(ScriptedChart, FixedSizesSetTheHeightFromTheWidthThenTheWidthFromTheStoredHeight) {
    const std::vector<ProportionCase> cases{
        {ChartFormFixSize25Procedure, 400, 100, 400},
        {ChartFormFixSize75Procedure, 10, 7, 9},  // 30 / 4 and 28 / 3 truncated
        {ChartFormFixSize50Procedure, 7, 3, 6},
        {ChartFormFixSize100Procedure, 0, 0, 0},
    };
    const plat::ComPtr<kelto::CDispatchPart> plot = Part("plot", u"PLOTAREA");
    for (const ProportionCase& c : cases) {
        CMacroValue width;
        width.SetLong(c.width);
        // The width is stored as a property, not a fixed answer, because the command overwrites
        // it; each case needs a new value or it would start from the width the previous case left.
        test::Scripted(*plot).properties[u"WIDTH"] = std::make_unique<CMacroValue>();
        test::Scripted(*plot).properties[u"WIDTH"]->Copy(width);
        test::ScriptLog().clear();
        RunCommand(c.procedure);
        // Automatic sizing is switched off before the sizes are touched, and the height is read
        // again after it is put: the last width comes from the stored height, not from the
        // original width.
        EXPECT_EQ(test::LoggedWith("plot."), (Lines{"plot.AUTOSIZE=0", "plot.WIDTH()",
                                                    "plot.HEIGHT=" + std::to_string(c.height), "plot.HEIGHT()",
                                                    "plot.WIDTH=" + std::to_string(c.widthAfter)}))
            << c.width;
    }
}

TEST_F(ScriptedChart, DepthFollowsTheMainTypesDepthClass) {
    MainType(1);  // a bar chart takes the 3-D look first
    test::ScriptLog().clear();
    RunCommand(ChartFormDepth50Procedure);
    // The prefix "chart.D" selects the two depth members and leaves out the undo step and the main
    // group lookup.
    EXPECT_EQ(test::LoggedWith("chart.D"), (Lines{"chart.DISPLAY2DTO3D=1", "chart.DEPTHPERCENT=50"}));
    MainType(16);  // a 3-D bar chart only its depth
    test::ScriptLog().clear();
    RunCommand(ChartFormDepth75Procedure);
    EXPECT_EQ(test::LoggedWith("chart.D"), (Lines{"chart.DEPTHPERCENT=75"}));
    // The 2-D command adds no line for this type. The log was not cleared, so the one line below
    // is still the put of the command before it.
    RunCommand(ChartForm2DProcedure);
    EXPECT_EQ(test::LoggedWith("chart.D"), (Lines{"chart.DEPTHPERCENT=75"}));
    MainType(8);  // a radar chart nothing, after its undo step
    test::ScriptLog().clear();
    RunCommand(ChartFormDepth100Procedure);
    EXPECT_TRUE(test::LoggedWith("chart.D").empty());
    // The undo step is opened before the type is examined, so it is logged even though no depth
    // follows.
    EXPECT_EQ(test::LoggedWith("chart.XVLUNDOSTART").size(), 1u);
}

TEST_F(ScriptedChart, HorizontalSwitchesOneToTwoAndAnythingElseToOne) {
    for (const auto& [before, after] : std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 1}, {3, 1}}) {
        test::Scripted(*chart_).behaviours[u"ORIENTATION"] = test::Answer(before);
        test::ScriptLog().clear();
        RunCommand(ChartFormHorizontalProcedure);
        EXPECT_EQ(test::LoggedWith("chart.ORIENTATION="), (Lines{"chart.ORIENTATION=" + std::to_string(after)}));
    }
}

// In the first case a series in group 2 returns to group 1 although main type 7 does not combine.
// In the second, type 1 lets a series leave group 1 for group 2. In the third, type 7 keeps it in
// group 1 and nothing is put.
TEST_F(ScriptedChart, SubGroupMovesASeriesBackAlwaysAndOutOnlyForCombinableTypes) {
    const plat::ComPtr<kelto::CDispatchPart> series = Part("series", u"SELECTION");
    const struct {
        int32_t mainType;
        int32_t group;
        const char* put;
    } cases[] = {{7, 2, "series.CHARTGROUP=1"}, {1, 1, "series.CHARTGROUP=2"}, {7, 1, nullptr}};
    for (const auto& c : cases) {
        MainType(c.mainType);
        test::Scripted(*series).behaviours[u"CHARTGROUP"] = test::Answer(c.group);
        test::ScriptLog().clear();
        RunCommand(ChartSubGroupProcedure);
        EXPECT_EQ(test::LoggedWith("series.CHARTGROUP="), c.put ? Lines{c.put} : Lines{});
    }
}

TEST_F(ScriptedChart, ItemInvisibleDeletesAnAdditionalTextAndClearHidesIt) {
    const plat::ComPtr<kelto::CDispatchPart> text = Part("text", u"SELECTION");
    // The object type 589 marks the selection as an additional text, which the invisible command
    // deletes instead of hiding.
    test::Scripted(*text).behaviours[u"OBJECTTYPE"] = test::Answer(589);
    test::ScriptLog().clear();
    RunCommand(ChartItemInvisibleProcedure);
    EXPECT_EQ(test::LoggedWith("text.D"), (Lines{"text.DELETE()"}));
    test::ScriptLog().clear();
    RunCommand(ChartClearProcedure);
    // The clear command takes the gentler way on the same selection: it sets VISIBLE to 0 and then
    // releases the selection, with no DELETE.
    EXPECT_EQ(test::LoggedWith("text."), (Lines{"text.VISIBLE=0", "text.RELEASE()"}));
}

TEST_F(ScriptedChart, CutWithoutADrawingObjectDoesNothing) {
    test::ScriptLog().clear();
    RunCommand(ChartCutProcedure);
    RunCommand(ChartCopyProcedure);
    // Not even an undo step may be opened when there is nothing to cut or copy; lines of the item
    // itself are not counted.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ScriptedChart, FillAndLineKeepsItsSecondSettingOnlyWhenTheDialogSaysSo) {
    test::ChartDialogRuntime runtime;
    // Both settings persist between dialog runs, so they start from known values that differ from
    // the 7 and 8 the dialog will answer.
    FigureDialogValue2() = 1;
    FigureDialogValue3() = 1;
    const plat::ComPtr<kelto::CDispatchPart> series = Part("series", u"SELECTION");
    test::Scripted(*series).behaviours[u"OBJECTTYPE"] = test::Answer(518);
    test::Scripted(*series).behaviours[u"PARENT"] = test::AnswerObject(test::MakeScripted("group"));  // no line-only type
    PutDialogItem(runtime.answer, 3, 2, CMacroArgSpec().SetLong(7));
    PutDialogItem(runtime.answer, 3, 3, CMacroArgSpec().SetLong(8));
    // Item 5 of the answer decides what happens to the second setting: with 1 it keeps its old
    // value, with 0 it takes the answered one. The third setting is taken over in the run with 1
    // already.
    PutDialogItem(runtime.answer, 3, 5, CMacroArgSpec().SetLong(1));
    RunCommand(ChartFormLineProcedure);
    EXPECT_EQ(runtime.opened, (Lines16{u"図属性2/7"}));
    EXPECT_EQ(FigureDialogValue2(), 1);
    EXPECT_EQ(FigureDialogValue3(), 8);
    PutDialogItem(runtime.answer, 3, 5, CMacroArgSpec().SetLong(0));
    RunCommand(ChartFormLineProcedure);
    // The second dialog is filled from the stored setting, so it shows the 8 accepted in the first
    // run.
    EXPECT_EQ(DialogItem(runtime.shown, 3, 3)->ToLong(), 8);
    EXPECT_EQ(FigureDialogValue2(), 7);
    FigureDialogValue2() = 1;
    FigureDialogValue3() = 1;

    // A series of a line chart without the 3-D look: lines only.
    const plat::ComPtr<kelto::CDispatchPart> group = test::MakeScripted("lines");
    test::Scripted(*group).behaviours[u"TYPE"] = test::Answer(3);
    test::Scripted(*series).behaviours[u"PARENT"] = test::AnswerObject(group);
    RunCommand(ChartFormLineProcedure);
    // The list of opened dialogs grows with each run, so the last entry is the one for the line
    // series, which gets a different dialog from the earlier runs.
    EXPECT_EQ(runtime.opened.back(), u"図属性3/2");
}

TEST_F(ScriptedChart, NumberFormatConfirmedEmptyChangesNothing) {
    test::ChartDialogRuntime runtime;
    const plat::ComPtr<kelto::CDispatchPart> axis = Part("axis", u"SELECTION");
    test::Scripted(*axis).behaviours[u"NUMBERFORMAT"] = test::AnswerText(u"#,##0");
    // The dialog is answered with a head but no format text, which counts as confirmed and empty.
    PutDialogHead(runtime.answer, CMacroArgSpec().SetLong(0));
    test::ScriptLog().clear();
    RunCommand(ChartFormValueProcedure);
    EXPECT_EQ(runtime.opened, (Lines16{u"sd形式/7"}));
    // The dialog opens with the selection's present format filled in.
    EXPECT_EQ(TextOf(*DialogItem(runtime.shown, 3, 1)), u"#,##0");
    EXPECT_TRUE(test::LoggedWith("chart.XVLUNDOSTART").empty());
    EXPECT_TRUE(test::LoggedWith("axis.NUMBERFORMAT=").empty());

    PutDialogItem(runtime.answer, 3, 1, CMacroArgSpec().SetWide(u"0.0%"));
    RunCommand(ChartFormValueProcedure);
    EXPECT_EQ(test::LoggedWith("axis.NUMBERFORMAT="), (Lines{"axis.NUMBERFORMAT=0.0%"}));
    // The log runs on from the empty confirmation, so a count of one proves that only the run with
    // a text opened an undo step.
    EXPECT_EQ(test::LoggedWith("chart.XVLUNDOSTART").size(), 1u);
}

TEST_F(ScriptedChart, TitleOfTheChartIsAddedWhenAbsent) {
    test::ScriptLog().clear();
    RunCommand(ChartTitleProcedure);
    // The chart has no scripted TITLE, so the lookup yields no title object and the command adds
    // one with the default text; the undo step is opened before the lookup.
    EXPECT_EQ(Calls(), (Lines{"chart.XVLSETSCREENUPDATINGMODE()", "chart.XVLUNDOSTART()", "chart.TITLE()",
                              "chart.ADDTITLE(タイトル)"}));
}

}  // namespace
}  // namespace klib
