// Opening a file with its associated program: the answers for a missing folder, a missing file
// and a type without a program; a started program gets the whole path as one argument; every
// request is kept.
#include "platform/win/shell_execute.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace plat::win {
namespace {

// Replaces the association lookup and the launcher with recorders, so no program is really run.
// Only paths ending in .txt count as having a program, and each start is reported as a success.
class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearShellRequests();
        SetShellAssociationLookup([this](const std::string& path) {
            looked.push_back(path);
            return path.ends_with(".txt");
        });
        SetShellLauncher([this](const std::string& path) {
            started.push_back(path);
            return true;
        });
        // The space and the semicolon would split the name if it were passed through a command
        // line unquoted.
        std::ofstream(folder.Path() / "a b;c.txt") << "text";
        std::ofstream(folder.Path() / "data.bin") << "data";
    }
    void TearDown() override {
        // The two callbacks capture this fixture, so they must be taken out before it is
        // destroyed.
        SetShellAssociationLookup({});
        SetShellLauncher({});
        ClearShellRequests();
    }

    test_support::TempFolder folder{"shell-execute"};
    std::vector<std::string> looked;
    std::vector<std::string> started;
};

TEST_F(ShellExecuteTest, AnswersFollowWhatIsMissing) {
    const std::string base = folder.Path().string();
    struct Case {
        std::string folder;
        std::string file;
        int answer;
    };
    // Each case passes the checks before its own. The first names a file that does exist in the
    // base folder, so the answer is about the folder; an empty name counts as a file not found;
    // data.bin exists but the lookup refuses its type.
    const Case cases[] = {
        {base + "/nowhere", "a b;c.txt", shell_result::kPathNotFound},
        {base, "missing.txt", shell_result::kFileNotFound},
        {base, "", shell_result::kFileNotFound},
        {base, "data.bin", shell_result::kNoAssociation},
    };
    for (const Case& c : cases) EXPECT_EQ(ShellExecuteOpen(c.folder, c.file), c.answer) << c.folder << " " << c.file;
    EXPECT_TRUE(started.empty());
    // Refused requests are recorded as well as started ones.
    EXPECT_EQ(ShellRequests().size(), std::size(cases));
}

TEST_F(ShellExecuteTest, TheProgramGetsThePathAsOneArgument) {
    EXPECT_EQ(ShellExecuteOpen(folder.Path().string(), "a b;c.txt"), shell_result::kStarted);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (folder.Path() / "a b;c.txt").string());
    const std::vector<ShellRequest> requests = ShellRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file, "a b;c.txt");
    EXPECT_EQ(requests[0].answer, shell_result::kStarted);
}

TEST_F(ShellExecuteTest, AProgramThatCannotStartIsReported) {
    // The file exists and has a program, so the launcher's refusal is the one thing that can fail
    // here.
    SetShellLauncher([](const std::string&) { return false; });
    EXPECT_EQ(ShellExecuteOpen(folder.Path().string(), "a b;c.txt"), shell_result::kOutOfMemory);
}

}  // namespace
}  // namespace plat::win
