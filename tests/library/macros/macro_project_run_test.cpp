// A macro run step by step: the "Macro" command library and the engine ready, the project
// prepared (the function libraries loaded under their names, the predefined objects declared,
// the project on the stack), the run, and the project ended; the old-style library's brackets
// only when the engine asks for them; a project run of a script as its "Main" element.
#include <algorithm>
#include <string>
#include <vector>

#include "library/macros/macro_project_run.h"
#include "tests/library/macros/macro_run_fixture.h"

namespace klib::test {
namespace {

class MacroProjectRunTest : public MacroRunFixture {
protected:
    // Runs the system macro "Known" through the whole procedure. The debug argument changes the
    // number handed to the macro's RUN: 0 gives 172 and 1 gives 236, which is 64 more.
    kelto::MacroErrorCode RunKnown(int32_t debug) {
        kelto::CMacroArgs args(2);
        args.GetItemAt(0)->SetObject(known.Get(), kelto::macro_ref::kAddRef);
        args.GetItemAt(1)->SetLong(debug);
        kelto::CMacroValue result;
        return Call(RunMacroProcedure, args, result);
    }
    // The log without the engine's look-ups of properties and libraries.
    static std::vector<std::string> Steps() {
        std::vector<std::string> steps;
        for (const std::string& line : ScriptLog()) {
            // Drops the look-ups whose number and place are of no interest to the order tests.
            // Reading MODIFIED, logged with brackets, is dropped, but writing it, logged with an
            // equals sign, stays. The dot in "projects." keeps the lines of the object "project"
            // from being dropped with it.
            if (line.starts_with("engine.") || line.starts_with("GETCRUNMAC") || line.starts_with("ISME_INITED") ||
                line.ends_with(".PROJECT()") || line.starts_with("projects.") || line.starts_with("project.MODIFIED()"))
                continue;
            steps.push_back(line);
        }
        return steps;
    }
};

TEST_F(MacroProjectRunTest, ARunPreparesRunsAndEndsTheProjectInOrder) {
    // With 1 the engine asks for the old-style library, which adds the KM7 and STD brackets to the
    // run; the fixture's own answer is 0.
    On(procedures, u"GETCRUNMAC", Answer(1));
    PutLong(project, u"MODIFIED", -1);
    EXPECT_EQ(RunKnown(0), kelto::MacroErrorCode::kNone);
    // The brackets nest: the old-style library is initialised after the project is on the stack
    // and ended before anything is unloaded, and each library is ended before its own unloading.
    // Declaring the predefined objects comes just before MODIFIED is written back, so the
    // preparation leaves the project's -1 as it was. The project leaves the stack last, when
    // nothing of the run needs it any more.
    const std::vector<std::string> expected = {
        "LOADCOMMANDLIBRARY(16)",
        "keltomac.KM7_INITIALIZE(old)",
        "project.LOADOBJECT(keltomac,keltomac)",
        "GETVLTDLIBOBJECT()",
        "project.LOADOBJECT(vltdlib,vltdlib)",
        "project.LOADOBJECT(vlprstddll,old)",
        "GETVLPRSTDLIBRARY()",
        "project.LOADOBJECT(VLAppFnc,appfnc)",
        "project.DEFINEDOBJECTLIST=[[Documents,Application,Documents],[Document,Application,Documents.Current]]",
        "project.MODIFIED=-1",
        "ADDPROJOBJTOSTACK(project)",
        "old.STD_INITIALIZE()",
        "ENFORCERUN_TBXINITTIMER()",
        "Known.RUN(,172)",
        "old.STD_TERMINAL()",
        "project.UNLOADLIBRARY(VLAppFnc)",
        "project.UNLOADLIBRARY(vlprstddll)",
        "keltomac.KM7_TERMINAL()",
        "project.UNLOADLIBRARY(keltomac)",
        "project.UNLOADLIBRARY(vltdlib)",
        "REMOVEPROJOBJFROMSTACK()",
    };
    EXPECT_EQ(Steps(), expected);
}

TEST_F(MacroProjectRunTest, TheEngineIsInitialisedOnceAndTheOldStyleLibraryOnlyWhenAsked) {
    // The fixture answers that the engine is ready; with 0 the run has to initialise it first.
    On(procedures, u"ISME_INITED", Answer(0));
    EXPECT_EQ(RunKnown(1), kelto::MacroErrorCode::kNone);
    EXPECT_EQ(LoggedWith("ME_INIT").size(), 2u);  // ME_Init, ME_Inited
    EXPECT_EQ(LoggedWith("Known.RUN"), std::vector<std::string>{"Known.RUN(,236)"});
    for (const char* absent : {"old.", "keltomac.KM7"}) EXPECT_TRUE(LoggedWith(absent).empty()) << absent;
    // This project has no MODIFIED value, so an empty one is read and the same empty one is
    // written back.
    EXPECT_EQ(LoggedWith("project.MODIFIED="), std::vector<std::string>{"project.MODIFIED="});
}

TEST_F(MacroProjectRunTest, AnErrorEndsTheProjectAndPassesOn) {
    On(procedures, u"GETCRUNMAC", Answer(1));
    On(known, u"RUN", [](kelto::CMacroArgs&, kelto::CMacroValue&) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    });
    // The error reaches the caller only after the clean-up, so both closing steps are in the log
    // although RUN never returned normally.
    EXPECT_EQ(RunKnown(0), kelto::MacroErrorCode::kInvalidCall);
    EXPECT_EQ(LoggedWith("old.STD_TERMINAL").size(), 1u);
    EXPECT_EQ(LoggedWith("REMOVEPROJOBJFROMSTACK").size(), 1u);
    // The macro's own error number is its effect, and the run ends normally.
    ScriptLog().clear();
    // This error name is treated differently from the one above: its number, 9, is handed on as
    // the macro's effect and no error is left for the caller.
    On(known, u"RUN", RaiseNamed(kelto::kMacroExceptionName, 9));
    EXPECT_EQ(RunKnown(0), kelto::MacroErrorCode::kNone);
    EXPECT_EQ(LoggedWith("KELTO_SETMACROEFFECT"), std::vector<std::string>{"KELTO_SETMACROEFFECT(9)"});
    EXPECT_EQ(LoggedWith("REMOVEPROJOBJFROMSTACK").size(), 1u);
}

TEST_F(MacroProjectRunTest, AProjectRunsTheScriptAsItsMainElement) {
    kelto::CMacroArgs args(2);
    args.GetItemAt(0)->SetObject(project.Get(), kelto::macro_ref::kAddRef);
    args.GetItemAt(1)->SetString(kelto::CMacroString::ConstructFromWide(u"Bold"));
    kelto::CMacroValue result;
    EXPECT_EQ(Call(RunProjectProcedure, args, result), kelto::MacroErrorCode::kNone);
    // The element has to be added and given its type and script before it is named as the start
    // macro, and only then is the project executed.
    const std::vector<std::string> run = {"elements.ADD(Main)", "main.TYPE=2", "main.SCRIPT=Bold", "project.STARTMACRO=Main",
                                          "ENFORCERUN_TBXINITTIMER()", "project.EXECUTE(172)"};
    std::vector<std::string> steps;
    // Picks out just the expected lines, in the order they were logged. Other steps may lie
    // between them, but a wrong order, a missing line or a repeated one makes the comparison fail.
    for (const std::string& line : Steps())
        if (std::find(run.begin(), run.end(), line) != run.end()) steps.push_back(line);
    EXPECT_EQ(steps, run);
    EXPECT_EQ(Steps().back(), "REMOVEPROJOBJFROMSTACK()");
    // No command library is loaded for a project.
    EXPECT_TRUE(LoggedWith("LOADCOMMANDLIBRARY").empty());
}

TEST_F(MacroProjectRunTest, TheDebuggerFollowsTheProjectOnlyWhileItDebugsItsOwn) {
    const Object debugger = Make("debugger");
    const Object dialogs = Make("debugDialogs");
    // Any dialog name gives the same debugger object, so which name is asked for is not checked
    // here.
    On(dialogs, u"ITEM", AnswerObject(debugger));
    kelto::RegisterGlobalObject(u"DebugDialogs", dialogs);
    const Object debugProject = Make("debugProject");
    PutObject(projects, u"DEBUGPROJECT", debugProject);
    // Both conditions have to hold: there is a valid debug project and its name is VLMACDBG. Each
    // of the other rows breaks one of them, and the debugger's current project is then not
    // touched.
    struct Case {
        int32_t valid;
        const char16_t* name;
        size_t pointed;
    } cases[] = {{-1, u"VLMACDBG", 1}, {-1, u"OTHER", 0}, {0, u"VLMACDBG", 0}};
    for (const Case& c : cases) {
        ScriptLog().clear();
        PutLong(projects, u"DEBUGPROJECTVALID", c.valid);
        PutText(debugProject, u"NAME", c.name);
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetObject(project.Get(), kelto::macro_ref::kAddRef);
        kelto::CMacroValue result;
        EXPECT_EQ(Call(PrepareProjectProcedure, args, result), kelto::MacroErrorCode::kNone);
        EXPECT_EQ(LoggedWith("debugger.CURRENTPROJECT=project").size(), c.pointed);
    }
}

}  // namespace
}  // namespace klib::test
