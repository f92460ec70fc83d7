// Macro files run by the host's KELTO_RUNFILEMACRO: a file run as a script (a macro executing
// meanwhile), a file that cannot be read or parsed refused, a file that runs itself refused
// inside the first run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/frame/procedure_call.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

using kelto::CMacroArgSpec;

class FileMacroTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so folder_ already holds its path. A folder
    // that exists is no error here.
    FileMacroTest() { std::filesystem::create_directories(folder_); }
    ~FileMacroTest() override {
        // The folder has the same name for each test, so its files must go or the next test would
        // find them.
        std::filesystem::remove_all(folder_);
        kelto::ResetMacroError();
    }

    std::u16string Write(const char* name, const std::string& text) {
        const std::filesystem::path path = folder_ / name;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when its path is returned. Writing a name again replaces the content.
        std::ofstream(path) << text;
        return plat::Utf8ToUtf16(path.string());
    }
    // What the run printed; the error code it raised, or kNone.
    static kelto::MacroErrorCode Run(const std::u16string& file, std::string& printed) {
        kelto::MacroErrorCode raised = kelto::MacroErrorCode::kNone;
        testing::internal::CaptureStdout();
        try {
            klib::CallProcedure(u"KELTO_RUNFILEMACRO", nullptr, CMacroArgSpec().SetWide(file.c_str()),
                                CMacroArgSpec().SetBool(0));
        } catch (const kelto::CMacroException& error) {
            raised = error.GetError().code;
            kelto::ResetMacroError();
        }
        // The capture ends after the catch, so what was printed before an error was raised is
        // returned too.
        printed = testing::internal::GetCapturedStdout();
        return raised;
    }

    const std::filesystem::path folder_ = std::filesystem::temp_directory_path() / "kelto_file_macro_test";
    // No test names this object; it has to be alive while CallProcedure runs.
    const HostObjects objects_;
};

TEST_F(FileMacroTest, TheFileRunsAsAScriptAndAFailingStatementEndsOnlyItself) {
    const std::u16string file =
        Write("run.kls", "call KELTO_ISMACROEXECUTE\ncall NOSUCHPROCEDURE\ncall ROUND 2.5, 0\n");
    std::string printed;
    EXPECT_EQ(Run(file, printed), kelto::MacroErrorCode::kNone);
    EXPECT_NE(printed.find("> call KELTO_ISMACROEXECUTE\n  = 1\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("> call NOSUCHPROCEDURE\n  ! "), std::string::npos) << printed;
    EXPECT_NE(printed.find("> call ROUND 2.5, 0\n  = 3\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find(" ended\n"), std::string::npos) << printed;
    kelto::CMacroValue running;
    // The same procedure gave 1 inside the script; 0 here shows that the mark of a running macro
    // is taken back at the end.
    klib::CallProcedure(u"KELTO_ISMACROEXECUTE", &running);
    EXPECT_EQ(running.ToLong(), 0);
}

TEST_F(FileMacroTest, FilesThatCannotRunAreRefusedWithTheReason) {
    const std::u16string missing = plat::Utf8ToUtf16((folder_ / "missing.kls").string());
    // The parenthesis is never closed, so the file can be read but not parsed.
    const std::u16string broken = Write("broken.kls", "$x = (\n");
    // Written twice: the first, empty version only yields the path that the final content has to
    // name.
    const std::u16string self = Write("self.kls", "");
    Write("self.kls", "call KELTO_RUNFILEMACRO \"" + plat::Utf16ToUtf8(self) + "\"\n");
    std::string printed;
    for (const std::u16string& file : {missing, broken}) {
        EXPECT_EQ(Run(file, printed), kelto::MacroErrorCode::kInvalidCall);
        // Finding the text at position 0 means that the output begins with it. The missing "
        // ended" line below shows that the run was never completed.
        EXPECT_EQ(printed.rfind("macro file " + plat::Utf16ToUtf8(file) + ": ", 0), 0u) << printed;
        EXPECT_EQ(printed.find(" ended\n"), std::string::npos) << printed;
    }
    // The file's own run goes through; its call of itself is refused and shown.
    EXPECT_EQ(Run(self, printed), kelto::MacroErrorCode::kNone);
    EXPECT_NE(printed.find("another macro file is running"), std::string::npos) << printed;
    EXPECT_NE(printed.find(" ended\n"), std::string::npos) << printed;
}

}  // namespace
}  // namespace khost
