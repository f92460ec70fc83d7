// The chart's tool windows and toolbox controls over scripted windows and controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/macro_args.h"
#include "library/chart/chart_toolboxes.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/typed_arg_frame.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;

using ToolboxProcedure = void (*)(kelto::CMacroArgs&, CMacroValue&);

// The procedure's result as text.
std::u16string RunToolbox(ToolboxProcedure procedure, std::vector<CMacroArgSpec> specs) {
    // The argument frame takes a list of pointers closed by a null, while the count passed with it
    // leaves the null out. The pointers lead into `specs`, which is held by value and so lives
    // until the procedure has run.
    std::vector<const CMacroArgSpec*> list;
    for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
    list.push_back(nullptr);
    TypedArgFrame frame(ArgSpecList(list.data(), static_cast<uint32_t>(specs.size())));
    CMacroValue result;
    procedure(frame.Get(), result);
    return TextOf(result);
}

// A position handed to one of the two name procedures, and the command set name expected back.
struct NameCase {
    ToolboxProcedure procedure;
    int32_t position;
    std::u16string name;
};

// Positions count from 1. The kinds run to 16 and the text directions to 5, so 0, 17 and 6 lie
// just outside and give empty text rather than an error.
TEST(ChartToolboxes, CommandSetNamesByPositionAndNoneOutsideTheTables) {
    const std::vector<NameCase> cases{
        {ChartKindCommandSetNameProcedure, 1, u"ｸﾞﾗﾌ種類(棒)"},
        {ChartKindCommandSetNameProcedure, 9, u"ｸﾞﾗﾌ種類(散布度)"},
        {ChartKindCommandSetNameProcedure, 16, u"ｸﾞﾗﾌ種類(3D散布図)"},
        {ChartKindCommandSetNameProcedure, 0, u""},
        {ChartKindCommandSetNameProcedure, 17, u""},
        {ChartTextCommandSetNameProcedure, 5, u"ｸﾞﾗﾌ文字方向(仰向け)"},
        {ChartTextCommandSetNameProcedure, 6, u""},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(RunToolbox(c.procedure, {CMacroArgSpec().SetLong(c.position)}), c.name) << c.position;
    }
}

TEST(ChartToolboxes, ToolWindowsGetTheirButtonsInTheirOrderAndANullWindowNone) {
    // Its constructor empties the shared log, which the next check compares as a whole.
    test::ChartHost host;
    const auto window = test::MakeScripted("window");
    RunToolbox(ChartTextToolWindowProcedure, {CMacroArgSpec().SetObject(window.Get())});
    // The order of the calls matters as well as their arguments: button 4 is added before button
    // 3.
    EXPECT_EQ(test::ScriptLog(), (Lines{"window.ADD(1,BED)", "window.ADD(2,BEE)", "window.ADD(4,BEG)",
                                        "window.ADD(3,BEF)", "window.ADD(5,BEH)"}));
    test::ScriptLog().clear();
    RunToolbox(ChartKindToolWindowProcedure, {CMacroArgSpec().SetObject(window.Get())});
    // One button for each of the 16 kinds. The assertion stops the test before the indexing below
    // could run past a shorter log; entry 5 is the sixth call and carries number 6.
    ASSERT_EQ(test::ScriptLog().size(), 16u);
    EXPECT_EQ(test::ScriptLog()[5], "window.ADD(6,BDS)");
    EXPECT_EQ(test::ScriptLog()[11], "window.ADD(12,BDX)");
    test::ScriptLog().clear();
    // A null window and a missing argument are both accepted, and neither adds a button.
    RunToolbox(ChartKindToolWindowProcedure, {CMacroArgSpec().SetObject(nullptr)});
    RunToolbox(ChartKindToolWindowProcedure, {});
    EXPECT_TRUE(test::ScriptLog().empty());
}

TEST(ChartToolboxes, AControlGetsItsHintAndTheMacrosOfItsElementOrNone) {
    test::ChartHost host;  // "Projects" whose system project has no elements of these names
    const auto control = test::MakeScripted("control");
    const auto macros = test::MakeScripted("macros");
    test::Scripted(*control).behaviours[u"MACROS"] = test::AnswerObject(macros);
    // No "KeltoStatus" is registered yet, so the hint is still assigned, but as empty text.
    // READFROM is likewise still called, without an argument.
    RunToolbox(AddChartArrowMacrosProcedure, {CMacroArgSpec().SetWide(u"矢印"), CMacroArgSpec().SetObject(control.Get())});
    EXPECT_EQ(test::LoggedWith("control.HINTTEXT"), (Lines{"control.HINTTEXT="}));
    EXPECT_EQ(test::LoggedWith("macros."), (Lines{"macros.READFROM()"}));

    const auto status = test::MakeScripted("status");
    // Gives the same hint for whatever name is asked, so this shows that the hint reaches the
    // control, not which name was looked up.
    test::Scripted(*status).behaviours[u"GETTOOLHINT"] = test::AnswerText(u"矢印の種類");
    // Needs no removal here, as the host's destructor clears the global objects.
    kelto::RegisterGlobalObject(u"KeltoStatus", status);
    test::ScriptLog().clear();
    RunToolbox(AddChartKindMacrosProcedure, {CMacroArgSpec().SetWide(u"種類"), CMacroArgSpec().SetObject(control.Get())});
    EXPECT_EQ(test::LoggedWith("control.HINTTEXT"), (Lines{"control.HINTTEXT=矢印の種類"}));
}

}  // namespace
}  // namespace klib
