// The small macro-management procedures: automatic macros' names corrected, the system macros
// saved (and the codes of a failed save), whether macro applications run with the "Macro"
// command library left as loaded as before, the macro tool's registry choice, the macro visor,
// and the project settings loaded into the work place.
#include <algorithm>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error_report.h"
#include "library/macros/macro_libraries.h"
#include "library/macros/macro_management.h"
#include "platform/storage/storage_result.h"
#include "tests/library/macros/macro_run_fixture.h"

namespace klib::test {
namespace {

using Procedure = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);

class MacroManagementTest : public MacroRunFixture {
protected:
    // Runs a procedure that takes one number and gives back its result as a number. A raised error
    // does not surface by itself: it goes to the error pointer when there is one and is dropped
    // otherwise, and the result is then whatever the procedure had written before it raised.
    int32_t CallLong(Procedure procedure, int32_t argument, kelto::MacroErrorCode* error = nullptr) {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetLong(argument);
        kelto::CMacroValue result;
        const kelto::MacroErrorCode raised = Call(procedure, args, result);
        if (error) *error = raised;
        return result.ToLong();
    }
    // Tells whether a message box showed the given code, by looking for it between its brackets in
    // the logged DEBUGMSGBOX lines. The closing bracket matters: without it a search for 12 would
    // also find 123.
    static bool Shown(int32_t code) {
        const std::string mark = "【" + std::to_string(code) + "】";
        for (const std::string& line : LoggedWith("DEBUGMSGBOX"))
            if (line.find(mark) != std::string::npos) return true;
        return false;
    }
};

TEST(CorrectedMacroNameTest, AutomaticMacrosInAnyLetterCase) {
    // Only a whole name is corrected, whatever its letter case; "autoexec1" shows that a longer
    // name with the same beginning comes back unchanged, as do an empty one and one that is no
    // automatic macro.
    struct Case {
        const char16_t* given;
        const char16_t* corrected;
    } cases[] = {{u"autoexec", u"AutoExec"}, {u"AUTONEW", u"AutoNew"}, {u"AutoQuit", u"AutoQuit"}, {u"autoExit", u"AutoExit"},
                 {u"autoload", u"AutoLoad"}, {u"autoexec1", u"autoexec1"}, {u"", u""},           {u"日記", u"日記"}};
    for (const Case& c : cases) EXPECT_EQ(CorrectedMacroName(c.given), c.corrected);

    // Through the procedure a string argument is replaced; a number is left alone.
    kelto::CMacroValue name;
    SetTextValue(name, u"autoexec");
    kelto::CMacroArgs args(1);
    // The argument refers to the local value, so the corrected name can be read back from that
    // local after the call; the procedure's result is not looked at.
    args.GetItemAt(0)->SetValueRef(&name);
    kelto::CMacroValue result;
    CorrectMacroNameProcedure(args, result);
    EXPECT_EQ(TextOf(name), u"AutoExec");
    kelto::CMacroValue number;
    number.SetLong(5);
    args.GetItemAt(0)->SetValueRef(&number);
    CorrectMacroNameProcedure(args, result);
    // The type is checked as well as the value, since a number turned into the text "5" could
    // still read back as 5.
    EXPECT_EQ(number.GetType(), kelto::macro_type::kLong);
    EXPECT_EQ(number.ToLong(), 5);
}

TEST_F(MacroManagementTest, SavingTheSystemMacros) {
    // Before the collection exists there is nothing to save.
    EXPECT_EQ(CallLong(SaveSystemMacroProcedure, 1), 0);
    EXPECT_TRUE(ScriptLog().empty());
    // Asking for the collection is what brings it into being, so from here on the procedure has
    // something to save.
    ASSERT_NE(SystemMacroCollection(), nullptr);
    // Makes a SAVEAS behaviour that fails with a storage status. The status is captured by value
    // because the behaviour runs long after this lambda has returned.
    const auto raiseStatus = [](int32_t status) {
        return [status](kelto::CMacroArgs&, kelto::CMacroValue&) {
            kelto::MacroErrorReport report;
            report.status = status;
            kelto::RaiseDescribedMacroError(report);
        };
    };
    // A read-only or already saved collection is left alone and gives code 0 with no SAVEAS.
    // Otherwise SAVEAS runs once, and a failure is told apart by its storage status: a
    // write-protected disk has its own code, while a denied access gives the general one.
    struct Case {
        int32_t readOnly;
        int32_t saved;
        Behaviour saveAs;
        int32_t code;
        size_t saves;
    } cases[] = {
        {-1, 0, Answer(0), 0, 0},
        {0, -1, Answer(0), 0, 0},
        {0, 0, Answer(0), 0, 1},
        {0, 0, raiseStatus(plat::STG_E_DISKISWRITEPROTECTED), kMacroDiskProtectedCode, 1},
        {0, 0, raiseStatus(plat::STG_E_ACCESSDENIED), kMacroSaveFailedCode, 1},
    };
    for (const Case& c : cases) {
        // The procedure's argument decides whether a failure is shown; the returned code has to be
        // the same either way.
        for (const int32_t show : {0, 1}) {
            ScriptLog().clear();
            PutLong(systemMacros, u"READONLY", c.readOnly);
            PutLong(systemMacros, u"SAVED", c.saved);
            On(systemMacros, u"SAVEAS", c.saveAs);
            EXPECT_EQ(CallLong(SaveSystemMacroProcedure, show), c.code);
            EXPECT_EQ(LoggedWith("smacs.SAVEAS(C:\\KELTO\\MACRO.MAC)").size(), c.saves);
            // A message needs both a failure and show set to 1, so a save that went well stays
            // silent even when showing is asked for.
            EXPECT_EQ(Shown(c.code), show == 1 && c.code != 0);
        }
    }
}

TEST_F(MacroManagementTest, MacroApplicationsLeaveTheCommandLibraryAsLoadedAsBefore) {
    // The first row answers 2 applications but expects none, since with the engine not initialised
    // neither the library nor the count is used. In the last row the count raises an error, which
    // passes on to the caller while the library is still unloaded.
    struct Case {
        int32_t inited;
        Behaviour count;
        int32_t exists;
        kelto::MacroErrorCode error;
        size_t loads;
    } cases[] = {
        {0, Answer(2), 0, kelto::MacroErrorCode::kNone, 0},
        {-1, Answer(0), 0, kelto::MacroErrorCode::kNone, 1},
        {-1, Answer(2), 1, kelto::MacroErrorCode::kNone, 1},
        {-1, [](kelto::CMacroArgs&, kelto::CMacroValue&) { kelto::RaiseMacroError(kelto::MacroErrorCode::kOverflow); }, 0,
         kelto::MacroErrorCode::kOverflow, 1},
    };
    for (const Case& c : cases) {
        ScriptLog().clear();
        On(procedures, u"ISME_INITED", Answer(c.inited));
        On(procedures, u"ME_COUNTMACAPPS", c.count);
        kelto::MacroErrorCode error;
        EXPECT_EQ(CallLong(MacroApplicationsExistProcedure, 0, &error) != 0, c.exists != 0);
        EXPECT_EQ(error, c.error);
        // Loads and unloads are counted apart, which works only because LoggedWith matches the
        // start of a line: LOADCOMMANDLIBRARY is also a part of UNLOADCOMMANDLIBRARY.
        EXPECT_EQ(LoggedWith("LOADCOMMANDLIBRARY(16)").size(), c.loads);
        EXPECT_EQ(LoggedWith("UNLOADCOMMANDLIBRARY(16)").size(), c.loads);
    }
}

TEST_F(MacroManagementTest, TheMacroToolIsChosenInTheRegistry) {
    const Object registry = Make("registry");
    kelto::RegisterGlobalObject(u"Registry", registry);
    const std::u16string key = u"\\Common\\SETUP\\FileGroupSelection";
    // Builds the registry's answer as an array within an array: the key path leads to a group, and
    // "5950" in the group leads to the chosen value. A negative value leaves the group empty, so
    // the entry is absent rather than 0. Captures are by value, as the behaviour is kept by the
    // registry object until the fixture is torn down.
    const auto selection = [key](int32_t chosen) {
        return [key, chosen](kelto::CMacroArgs&, kelto::CMacroValue& result) {
            result.MakeArray();
            kelto::CMacroValue& group = result.GetArray()->Slot(kelto::MacroArray::Key{key});
            group.MakeArray();
            if (chosen >= 0) group.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"5950")}).SetLong(chosen);
        };
    };
    // Just a stored 1 or a search error counts as chosen; a stored 0, an absent entry and an
    // answer that is no array, here the number 3, all count as not chosen.
    struct Case {
        Behaviour answer;
        bool chosen;
    } cases[] = {
        {selection(1), true}, {selection(0), false}, {selection(-1), false}, {Answer(3), false},
        {RaiseNamed(kelto::kSearchErrorName, 1), true},
    };
    for (const Case& c : cases) {
        On(registry, u"VLREGGETAARRAY", c.answer);
        EXPECT_EQ(CallLong(CheckMacroToolProcedure, 0) != 0, c.chosen);
    }
    EXPECT_EQ(LoggedWith("registry.VLREGGETAARRAY").front(), "registry.VLREGGETAARRAY(\\Common\\SETUP\\FileGroupSelection)");
}

TEST_F(MacroManagementTest, TheVisorOpensThroughAnExecutionLibrary) {
    kelto::CMacroArgs none(0);
    kelto::CMacroValue result;
    EXPECT_EQ(Call(OpenMacroVisorProcedure, none, result), kelto::MacroErrorCode::kNone);
    EXPECT_EQ(LoggedWith("engine.CREATEOBJECT(VL.MacroExecLibrary.1)").size(), 1u);
    // The library call gets the application object first and then the two numbers, and it is the
    // only call made on the execution library.
    EXPECT_EQ(LoggedWith("exec."), std::vector<std::string>{"exec.MACLIB_OPENMACROVISOR(app,1,2)"});
}

TEST_F(MacroManagementTest, SettingTwoLoadsTheSettingsOfOne) {
    const Object systemProject = Make("system");
    const Object elements = Make("settings");
    const Object element = Make("element");
    const Object workPlace = Make("workplace");
    PutObject(projects, u"SYSTEMCURRENT", systemProject);
    PutObject(systemProject, u"ELEMENTS", elements);
    // ITEM answers the same element whatever name it is given, so even a setting without an
    // element name goes on to load something.
    On(elements, u"ITEM", AnswerObject(element));
    PutText(element, u"SCRIPT", u"settings");
    kelto::RegisterGlobalObject(u"WorkPlace", workPlace);
    std::vector<std::vector<std::string>> logs;
    // The log is cleared on each pass and copied at its end, so logs holds one run per setting,
    // while ScriptLog itself is left with the run of setting 3.
    for (const int32_t setting : {1, 2, 3}) {
        ScriptLog().clear();
        // The comma throws the procedure's result away: this test looks at the log and not at what
        // the procedure returns.
        EXPECT_EQ((CallLong(ChangeSettingProcedure, setting), 0), 0);
        logs.push_back(ScriptLog());
    }
    EXPECT_EQ(logs[0], logs[1]);
    // From here to the LOADSETTINGS check the log is that of setting 3. It has no element name, so
    // ITEM is asked for an empty one and one message is shown, but the loading still follows.
    EXPECT_EQ(LoggedWith("settings.ITEM").front(), "settings.ITEM()");
    EXPECT_EQ(LoggedWith("DEBUGMSGBOX").size(), 1u);
    EXPECT_EQ(LoggedWith("workplace.LOADSETTINGS"), std::vector<std::string>{"workplace.LOADSETTINGS(settings)"});
    EXPECT_NE(std::find(logs[0].begin(), logs[0].end(), "settings.ITEM(Project_Setting1)"), logs[0].end());
}

}  // namespace
}  // namespace klib::test
