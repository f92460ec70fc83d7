// Macros run and debugged by name or object: the run is pushed on the engine's stack and
// recorded as command 1532 while recording; a name the collection lacks shows the not-found
// message or, with show-error False, raises the library's error 88; a run's error is shown by
// the engine and passes on; document macros run the same way with the document on the stack.
#include <string>
#include <vector>

#include "library/macros/system_macro_run.h"
#include "tests/library/macros/macro_run_fixture.h"

namespace klib::test {
namespace {

using Procedure = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);

class SystemMacroRunTest : public MacroRunFixture {
protected:
    // The procedure with a name (or, for null, the macro object) and a show-error flag
    // (-2: left out); the error it raised.
    kelto::MacroErrorCode Run(Procedure procedure, const char16_t* name, int32_t showError = -2,
                              const Object& macro = nullptr) {
        kelto::CMacroArgs args(showError == -2 ? 1 : 2);
        if (name) {
            args.GetItemAt(0)->SetString(kelto::CMacroString::ConstructFromWide(name));
        } else {
            args.GetItemAt(0)->SetObject(macro.Get(), kelto::macro_ref::kAddRef);
        }
        if (showError != -2) args.GetItemAt(1)->SetBool(showError);
        kelto::CMacroValue result;
        return Call(procedure, args, result);
    }
    // The lines of the run itself: the stack, the run, the recording, the engine's report.
    static std::vector<std::string> RunSteps() {
        std::vector<std::string> steps;
        for (const std::string& line : ScriptLog()) {
            for (const char* prefix : {"PUSHMACROSTACK", "POPMACROSTACK", "ADDDOCTOSTACK", "RECORDMACRO", "SHOWERRMSGBOX",
                                       "Known.RUN", "DocKnown.RUN", "KELTO_SETMACROEFFECT"})
                if (line.starts_with(prefix)) steps.push_back(line);
        }
        return steps;
    }
    static bool Shown(int32_t code) {
        const std::string mark = "【" + std::to_string(code) + "】";
        for (const std::string& line : LoggedWith("DEBUGMSGBOX"))
            if (line.find(mark) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SystemMacroRunTest, ByNameAndByObjectRunTheSameAndRecordTheName) {
    On(procedures, u"ISRECORDING", Answer(1));
    const std::vector<std::string> expected = {"RECORDMACRO(1532,[Known])", "PUSHMACROSTACK(Known,1)", "Known.RUN(,172)",
                                               "POPMACROSTACK()"};
    EXPECT_EQ(Run(RunSystemMacroProcedure, u"Known"), kelto::MacroErrorCode::kNone);
    EXPECT_EQ(RunSteps(), expected);
    ScriptLog().clear();
    EXPECT_EQ(Run(RunSystemMacroProcedure, nullptr, -2, known), kelto::MacroErrorCode::kNone);
    EXPECT_EQ(RunSteps(), expected);
    // Not recording: nothing recorded.
    On(procedures, u"ISRECORDING", Answer(0));
    ScriptLog().clear();
    EXPECT_EQ(Run(RunSystemMacroProcedure, u"Known"), kelto::MacroErrorCode::kNone);
    EXPECT_TRUE(LoggedWith("RECORDMACRO").empty());
}

TEST_F(SystemMacroRunTest, UnknownNames) {
    // With show-error False the calling macro gets the library's error 88.
    EXPECT_EQ(static_cast<uint32_t>(Run(RunSystemMacroProcedure, u"Missing", 0)), 0x8007007Bu);
    EXPECT_FALSE(Shown(kMacroNotFoundCode));
    // Otherwise the not-found message is shown and the call ends normally; debugging shows it
    // whatever the flag.
    struct Case {
        Procedure procedure;
        int32_t showError;
    } cases[] = {{RunSystemMacroProcedure, -1}, {RunSystemMacroProcedure, -2}, {DebugSystemMacroProcedure, 0},
                 {DebugSystemMacroProcedure, -2}, {RunDocumentMacroProcedure, -2}, {DebugDocumentMacroProcedure, 0}};
    for (const Case& c : cases) {
        ScriptLog().clear();
        EXPECT_EQ(Run(c.procedure, u"Missing", c.showError), kelto::MacroErrorCode::kNone);
        EXPECT_TRUE(Shown(kMacroNotFoundCode));
        EXPECT_TRUE(LoggedWith("PUSHMACROSTACK").empty());
    }
    // The collection had its file: it was not loaded again.
    EXPECT_TRUE(LoggedWith("smacs.LOAD").empty());
}

TEST_F(SystemMacroRunTest, AnEmptyCollectionIsLoadedFromTheMacroFileFirst) {
    PutText(systemMacros, u"FULLNAME", u"");
    EXPECT_EQ(Run(RunSystemMacroProcedure, u"Known"), kelto::MacroErrorCode::kNone);
    EXPECT_EQ(LoggedWith("smacs.LOAD"), std::vector<std::string>{"smacs.LOAD(C:\\KELTO\\MACRO.MAC)"});
}

TEST_F(SystemMacroRunTest, ARunsErrorIsReportedAndPassesOnAfterThePop) {
    On(known, u"RUN", RaiseNamed(kelto::kSyntaxErrorName, 7));
    EXPECT_EQ(static_cast<uint32_t>(Run(RunSystemMacroProcedure, u"Known")), 0x80004005u);
    const std::vector<std::string> expected = {"PUSHMACROSTACK(Known,1)", "Known.RUN(,172)", "SHOWERRMSGBOX(lastError)",
                                               "POPMACROSTACK()"};
    EXPECT_EQ(RunSteps(), expected);
    // The project was ended all the same.
    EXPECT_EQ(LoggedWith("REMOVEPROJOBJFROMSTACK").size(), 1u);
    // A macro's own error number ends the run normally.
    ScriptLog().clear();
    On(known, u"RUN", RaiseNamed(kelto::kMacroExceptionName, 42));
    EXPECT_EQ(Run(RunSystemMacroProcedure, u"Known"), kelto::MacroErrorCode::kNone);
    const std::vector<std::string> effect = {"PUSHMACROSTACK(Known,1)", "Known.RUN(,172)", "KELTO_SETMACROEFFECT(42)",
                                             "POPMACROSTACK()"};
    EXPECT_EQ(RunSteps(), effect);
}

TEST_F(SystemMacroRunTest, ARefusedPushIsNotPopped) {
    On(procedures, u"PUSHMACROSTACK", Answer(0));
    EXPECT_EQ(Run(RunSystemMacroProcedure, u"Known"), kelto::MacroErrorCode::kNone);
    EXPECT_EQ(LoggedWith("Known.RUN").size(), 1u);
    EXPECT_TRUE(LoggedWith("POPMACROSTACK").empty());
}

TEST_F(SystemMacroRunTest, DocumentMacrosRunWithTheDocumentOnTheStack) {
    On(procedures, u"ISRECORDING", Answer(1));
    EXPECT_EQ(Run(RunDocumentMacroProcedure, u"DocKnown"), kelto::MacroErrorCode::kNone);
    const std::vector<std::string> expected = {"PUSHMACROSTACK(DocKnown,2)", "ADDDOCTOSTACK(doc)", "DocKnown.RUN(,172)",
                                               "POPMACROSTACK()"};
    EXPECT_EQ(RunSteps(), expected);
    // Without a document's macros nothing happens.
    kelto::RegisterGlobalObject(u"Document", nullptr);
    ScriptLog().clear();
    EXPECT_EQ(Run(RunDocumentMacroProcedure, u"DocKnown"), kelto::MacroErrorCode::kNone);
    EXPECT_TRUE(RunSteps().empty());
}

TEST_F(SystemMacroRunTest, DebuggingRunsOnTheStackWithTheDebugFlags) {
    const Object debugger = Make("debugger");
    const Object dialogs = Make("debugDialogs");
    On(dialogs, u"ITEM", AnswerObject(debugger));
    kelto::RegisterGlobalObject(u"DebugDialogs", dialogs);
    kelto::RegisterGlobalObject(u"Dialogs", Make("dialogs"));
    EXPECT_EQ(Run(DebugSystemMacroProcedure, u"Known"), kelto::MacroErrorCode::kNone);
    const std::vector<std::string> expected = {"PUSHMACROSTACK(Known,1)", "Known.RUN(,236)", "POPMACROSTACK()"};
    EXPECT_EQ(RunSteps(), expected);
    ScriptLog().clear();
    EXPECT_EQ(Run(DebugDocumentMacroProcedure, nullptr, -2, documentKnown), kelto::MacroErrorCode::kNone);
    const std::vector<std::string> document = {"PUSHMACROSTACK(DocKnown,2)", "ADDDOCTOSTACK(doc)", "DocKnown.RUN(,236)",
                                               "POPMACROSTACK()"};
    EXPECT_EQ(RunSteps(), document);
}

TEST_F(SystemMacroRunTest, NothingWithoutArgumentsOrEngine) {
    kelto::CMacroArgs none(0);
    kelto::CMacroValue result;
    for (const Procedure procedure : {RunSystemMacroProcedure, DebugSystemMacroProcedure, RunDocumentMacroProcedure}) {
        EXPECT_EQ(Call(procedure, none, result), kelto::MacroErrorCode::kNone);
    }
    EXPECT_TRUE(ScriptLog().empty());
    kelto::ClearGlobalObjects();
    ReleaseSystemMacroCollection();
    EXPECT_EQ(SystemMacroCollection(), nullptr);
    EXPECT_EQ(Run(RunSystemMacroProcedure, u"Known", 0), kelto::MacroErrorCode::kNone);
    EXPECT_TRUE(RunSteps().empty());
}

}  // namespace
}  // namespace klib::test
