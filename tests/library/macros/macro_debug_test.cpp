// The debugger around a macro: the commands greyed, the debugger made, the macro run with the
// debug flags as long as the debugger asks for a restart, a stop at a statement handed to the
// macro dialog, the activation restored to what it was; the delayed run through the timer
// "DebugPost", and the repetition of the macro last chosen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/macros/macro_debug.h"
#include "tests/library/macros/macro_run_fixture.h"

namespace klib::test {
namespace {

class MacroDebugTest : public MacroRunFixture {
protected:
    // The dialogs collection answers the same debugger whatever item is asked for. The member
    // objects are already made when this body runs, because their initializers come first.
    MacroDebugTest() {
        On(debugDialogs, u"ITEM", AnswerObject(debugger));
        kelto::RegisterGlobalObject(u"DebugDialogs", debugDialogs);
        kelto::RegisterGlobalObject(u"Dialogs", Make("dialogs"));
        PutObject(projects, u"DEBUGPROJECT", debugProject);
    }
    // The debugger's states, one a run: a state number, and for 2 where it stopped.
    void DebugStates(std::vector<int32_t> states) {
        // The handler's own captures are const and may be copied with it, so the position sits
        // behind a shared pointer, where each call can advance it.
        auto next = std::make_shared<size_t>(0);
        On(debugger, u"GETDEBUGSTATE", [states, next](kelto::CMacroArgs&, kelto::CMacroValue& result) {
            result.MakeArray();
            // Once the list is used up its last state repeats: {1, 2} answers 1, 2, 2 and so on.
            // The list must not be empty, or at() throws.
            const int32_t state = states.at(std::min(*next, states.size() - 1));
            ++*next;
            result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"state")}).SetLong(state);
            SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"object")}), u"Sub1");
            result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"line")}).SetLong(3);
            result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"column")}).SetLong(4);
        });
    }
    void Debug() { DebugMacro(*known, 1); }
    // The debugger's steps, in order.
    static std::vector<std::string> Steps() {
        // Keeps only the lines that begin with one of these prefixes, in log order, so other
        // script calls don't disturb the comparison. No prefix is the beginning of another, so a
        // line is taken at most once.
        std::vector<std::string> steps;
        for (const std::string& line : ScriptLog()) {
            for (const char* prefix : {"SETGRAYOUTMODE", "RESETGRAYOUTMODE", "KELTO_MAKEDEBUGGER", "KELTO_REMOVEDEBUGGER",
                                       "engine.DEBUGGERACTIVATION=", "Known.RUN", "SETDIALOGDATAMAC", "SHOWERRMSGBOX",
                                       "dialogs.ITEM"})
                if (line.starts_with(prefix)) steps.push_back(line);
        }
        return steps;
    }

    Object debugger = Make("debugger");
    Object debugDialogs = Make("debugDialogs");
    Object debugProject = Make("debugProject");
};

TEST_F(MacroDebugTest, RestartsRunAgainAndAStopGoesToTheDialog) {
    // Starting from -1, a value that is neither 0 nor 1, lets the log tell a normalised restore
    // from a plain copy of the old value.
    PutLong(engine, u"DEBUGGERACTIVATION", -1);
    DebugStates({1, 2});
    Debug();
    const std::vector<std::string> expected = {
        "dialogs.ITEM(MacroVisor)", "SETGRAYOUTMODE(209)", "KELTO_MAKEDEBUGGER()", "engine.DEBUGGERACTIVATION=18",
        "Known.RUN(,236)",          "Known.RUN(,236)",     "SETDIALOGDATAMAC(2,Sub1,1,1,3,4,)",
        // The activation is restored as 0 or 1, not as the value read.
        "engine.DEBUGGERACTIVATION=1", "KELTO_REMOVEDEBUGGER()", "RESETGRAYOUTMODE(209)",
    };
    EXPECT_EQ(Steps(), expected);
}

TEST_F(MacroDebugTest, ADebuggerThatCannotBeMadeRunsNothing) {
    // With -1 as the answer the macro is not run, the activation is not touched and no debugger is
    // removed, yet the greyed commands are still released.
    On(procedures, u"KELTO_MAKEDEBUGGER", Answer(-1));
    Debug();
    const std::vector<std::string> expected = {"dialogs.ITEM(MacroVisor)", "SETGRAYOUTMODE(209)", "KELTO_MAKEDEBUGGER()",
                                               "RESETGRAYOUTMODE(209)"};
    EXPECT_EQ(Steps(), expected);
}

TEST_F(MacroDebugTest, AMacroWithoutAFrameIsReportedByTheEngine) {
    // The error comes before any command is greyed or debugger made, so the report is the only
    // step and there is nothing to undo.
    On(project, u"GETMACROFRAME", RaiseNamed(kelto::kSyntaxErrorName, 5));
    Debug();
    EXPECT_EQ(Steps(), std::vector<std::string>{"SHOWERRMSGBOX()"});
}

TEST_F(MacroDebugTest, AnErrorRestoresTheActivationAndEndsTheDebugger) {
    // Only the tail of the steps is compared, since the clean-up after the error is what matters
    // here. With a reference count of 1 the debugger is removed and the commands released; with 0
    // the activation line must be the very last step, so neither of those may follow it.
    DebugStates({0});
    On(known, u"RUN", [](kelto::CMacroArgs&, kelto::CMacroValue&) { kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall); });
    struct Case {
        int32_t references;
        std::vector<std::string> end;
    } cases[] = {{1, {"engine.DEBUGGERACTIVATION=0", "KELTO_REMOVEDEBUGGER()", "RESETGRAYOUTMODE(209)"}},
                 {0, {"engine.DEBUGGERACTIVATION=0"}}};
    for (const Case& c : cases) {
        ScriptLog().clear();
        PutLong(debugProject, u"REFCOUNT", c.references);
        // The error raised by RUN must end inside DebugMacro and not reach its caller.
        EXPECT_NO_THROW(Debug());
        std::vector<std::string> steps = Steps();
        // Guards the subtraction below, which would step before the start of the vector if fewer
        // steps were logged.
        ASSERT_GE(steps.size(), c.end.size());
        EXPECT_EQ(std::vector<std::string>(steps.end() - static_cast<std::ptrdiff_t>(c.end.size()), steps.end()), c.end);
    }
}

TEST_F(MacroDebugTest, APostedRunComesBackThroughTheTimer) {
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->SetObject(known.Get(), kelto::macro_ref::kAddRef);
    kelto::CMacroValue result;
    EXPECT_EQ(Call(PostRunMacroProcedure, args, result), kelto::MacroErrorCode::kNone);
    const std::vector<std::string> added = {"timers.ADD(DebugPost)", "timer.INTERVAL=10", "timer.TAG=[Known,1]",
                                            "timer.ENABLE=1"};
    // The prefix "timer" matches both the timers collection and the timer itself, so this checks
    // the whole set-up in order. The tag carries the macro and its number to the later tick.
    EXPECT_EQ(LoggedWith("timer"), added);

    // The second half plays the tick by hand: the timer that was set up above is passed in as the
    // argument, its tag still holding [Known,1].
    PutText(timer, u"NAME", u"DebugPost");
    ScriptLog().clear();
    args.GetItemAt(0)->Clear();
    args.GetItemAt(0)->SetObject(timer.Get(), kelto::macro_ref::kAddRef);
    EXPECT_EQ(Call(OnDebugPostTimerProcedure, args, result), kelto::MacroErrorCode::kNone);
    const std::vector<std::string> tick = {"timer.ENABLE=0", "timers.REMOVE(DebugPost)", "SETDIALOGDATAMAC(1,Known,1,0,,,)",
                                           "DOSELECTMACRO(0)", "GETDIALOGDATA([MAC_Sel])"};
    // Picks the expected lines out of the log in the order they occurred, so other calls are
    // ignored but a wrong order, a missing step or a repeated one fails.
    std::vector<std::string> steps;
    for (const std::string& line : ScriptLog())
        if (std::find(tick.begin(), tick.end(), line) != tick.end()) steps.push_back(line);
    EXPECT_EQ(steps, tick);
    EXPECT_TRUE(LoggedWith("ME_EDITMAC").empty());
    // A tag without a macro fails the tick, but the timer is gone all the same.
    PutLong(timer, u"TAG", 5);
    ScriptLog().clear();
    EXPECT_EQ(Call(OnDebugPostTimerProcedure, args, result), kelto::MacroErrorCode::kMemberNotFound);
    EXPECT_EQ(LoggedWith("timer.ENABLE="), std::vector<std::string>{"timer.ENABLE=0"});
    EXPECT_EQ(LoggedWith("timers.REMOVE"), std::vector<std::string>{"timers.REMOVE(DebugPost)"});
    EXPECT_TRUE(LoggedWith("SETDIALOGDATAMAC").empty());
}

TEST_F(MacroDebugTest, RepeatingTheLastChosenMacro) {
    // Containers 1 and 2 each have their macro found and posted. Containers 3 and 0 bring the
    // message box instead, and a missing name in container 1 brings neither a timer nor a message.
    struct Case {
        int32_t container;
        const char16_t* name;
        size_t posted;
        size_t reported;
    } cases[] = {{1, u"Known", 1, 0}, {2, u"DocKnown", 1, 0}, {3, u"Known", 0, 1}, {0, u"Known", 0, 1}, {1, u"Missing", 0, 0}};
    for (const Case& c : cases) {
        ScriptLog().clear();
        // Builds the dialog data as nested arrays: slot 3 of the outer one holds the run entry,
        // whose slot 2 is the macro's name and slot 3 its container.
        On(procedures, u"GETDIALOGDATA", [c](kelto::CMacroArgs&, kelto::CMacroValue& result) {
            result.MakeArray();
            kelto::CMacroValue& run = result.GetArray()->Slot(kelto::MacroArray::Key{3});
            run.MakeArray();
            SetTextValue(run.GetArray()->Slot(kelto::MacroArray::Key{2}), c.name);
            run.GetArray()->Slot(kelto::MacroArray::Key{3}).SetLong(c.container);
        });
        kelto::CMacroArgs none(0);
        kelto::CMacroValue result;
        EXPECT_EQ(Call(RepeatRunMacroProcedure, none, result), kelto::MacroErrorCode::kNone);
        EXPECT_EQ(LoggedWith("timers.ADD").size(), c.posted) << c.container;
        EXPECT_EQ(LoggedWith("DEBUGMSGBOX(繰り返しの対象外です)").size(), c.reported) << c.container;
        // Repeating only posts the timer, so Known must not have run by the time the call returns.
        EXPECT_TRUE(LoggedWith("Known.RUN").empty());
    }
}

}  // namespace
}  // namespace klib::test
