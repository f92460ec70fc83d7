// The chart's paste command over a scripted chart and clipboard: what the clipboard holds
// decides between the paste dialog, the chart's graph-data paste and its figure paste.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/macro_args.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_paste.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_figure_fixture.h"
#include "tests/library/chart/chart_host_fixture.h"
#include "tests/library/macros/scripted_host.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;

// Text and drawings are told apart by the format's name alone; a bitmap counts as nothing to
// paste.
TEST(ChartPaste, FormatNamesSortIntoTextDrawingsAndNothing) {
    EXPECT_EQ(ClassifyClipboardFormat(u"テキスト"), kTextToPaste);
    EXPECT_EQ(ClassifyClipboardFormat(u"VLDrawing"), kDrawingToPaste);
    EXPECT_EQ(ClassifyClipboardFormat(u"Lumoドキュメント"), kDrawingToPaste);
    EXPECT_EQ(ClassifyClipboardFormat(u"VL.Chart.1 Figures"), kDrawingToPaste);
    EXPECT_EQ(ClassifyClipboardFormat(u"ビットマップ"), kNothingToPaste);
}

// One clipboard state with the paste kind, chart calls and dialog openings it must lead to.
// `formats` keeps the order in which the clipboard lists them.
struct PasteCase {
    bool graphData;     // the chart's own format on the clipboard
    // What FIGUREEXIST answers. With graph data on the clipboard, 0 leads to PASTE and 1 to
    // FIGUREPASTE.
    int32_t figureMode;
    std::vector<std::u16string> formats;
    int32_t kind;
    Lines chartCalls;  // the calls after the two reads
    size_t dialogs;
};

// In the third case a drawing between two texts wins, so neither the first nor the last format
// decides. Text alone opens one dialog and makes no acting call on the chart; both direct pastes
// start the undo step before they paste.
TEST(ChartPaste, EachKindPastesItsWayAndNothingPastesNothing) {
    const std::vector<PasteCase> cases{
        {false, 0, {u"ビットマップ"}, kNothingToPaste, {}, 0},
        {false, 0, {u"ビットマップ", u"テキスト"}, kTextToPaste, {}, 1},
        {false, 1, {u"テキスト", u"VLDrawing", u"テキスト"}, kDrawingToPaste, {"chart.XVLUNDOSTART()", "chart.FIGUREPASTE()"}, 0},
        {true, 0, {}, kGraphDataToPaste, {"chart.XVLUNDOSTART()", "chart.PASTE()"}, 0},
        {true, 1, {}, kDrawingToPaste, {"chart.XVLUNDOSTART()", "chart.FIGUREPASTE()"}, 0},
    };
    for (const PasteCase& c : cases) {
        test::ChartFigureHost host;
        // New for each case, so `opened` counts the openings of this case alone.
        test::ChartDialogRuntime dialogs;
        const auto chart = test::MakeScripted("chart");
        test::Scripted(*chart).behaviours[u"XVLISQUGRAPHONCLIPBOARD"] = test::Answer(c.graphData ? -1 : 0);
        test::Scripted(*chart).behaviours[u"FIGUREEXIST"] = test::Answer(c.figureMode);
        const auto item = test::MakeScripted("item");
        test::Scripted(*item).behaviours[u"OBJECT"] = test::AnswerObject(chart);
        SetActiveChart(*item);
        std::vector<plat::ComPtr<kelto::CDispatchPart>> formats;
        for (const std::u16string& name : c.formats) {
            formats.push_back(test::MakeScripted("format"));
            test::Scripted(*formats.back()).behaviours[u"NAME"] = test::AnswerText(name);
        }
        const auto collection = test::MakeScripted("formats");
        test::Scripted(*collection).behaviours[u"COUNT"] = test::Answer(static_cast<int32_t>(formats.size()));
        // The list is captured by value, which keeps the format objects alive as long as the
        // behaviour. Clipboard items count from 1, so item 1 is formats[0]; `at` throws for a
        // number outside the list.
        test::Scripted(*collection).behaviours[u"ITEM"] = [formats](CMacroArgs& args, CMacroValue& result) {
            result.SetObject(formats.at(static_cast<size_t>(kelto::Dereferenced(*args.GetItem(0)).ToLong() - 1)).Get(),
                             kelto::macro_ref::kAddRef);
        };
        const auto clipboard = test::MakeScripted("clipboard");
        test::Scripted(*clipboard).behaviours[u"FORMATS"] = test::AnswerObject(collection);
        const auto engine = test::MakeScripted("engine");
        // Answers the clipboard whatever class is asked for; the command reaches it through the
        // global "MacroEngine".
        test::Scripted(*engine).behaviours[u"CREATEOBJECT"] = test::AnswerObject(clipboard);
        kelto::RegisterGlobalObject(u"MacroEngine", engine);

        EXPECT_EQ(GetChartPasteKind(), c.kind);
        // Asking for the kind has already logged reads of the chart, so the log is emptied to
        // leave only what the paste procedure does.
        test::ScriptLog().clear();
        CMacroArgs none(0);
        CMacroValue result;
        ChartPasteProcedure(none, result);
        Lines calls;
        for (const std::string& line : test::LoggedWith("chart.")) {
            // Drops the two queries by their exact lines; the graph-data case is then left with
            // XVLUNDOSTART and PASTE, in that order.
            if (line != "chart.XVLISQUGRAPHONCLIPBOARD()" && line != "chart.FIGUREEXIST()") calls.push_back(line);
        }
        EXPECT_EQ(calls, c.chartCalls) << c.kind;
        EXPECT_EQ(dialogs.opened.size(), c.dialogs) << c.kind;
        // A drawing is pasted in figure selection, kept as the mode last used.
        const bool drawing = c.kind == kDrawingToPaste;
        EXPECT_EQ(host.CommandsRun(), drawing ? Lines{"commands.RUN(ｸﾞﾗﾌ簡易作図図形指定)"} : Lines{}) << c.kind;
        // Mode 10 is kept after a drawing; text, graph data and an empty paste leave 0.
        EXPECT_EQ(host.Kept(1), drawing ? 10 : 0) << c.kind;
        // The active chart is module state that outlasts the loop body, so it is let go before the
        // next case sets its own.
        ReleaseActiveChart();
    }
}

}  // namespace
}  // namespace klib
