// The late start-up over the host's objects: the backup directory lists a run's backups in name
// order and keeps its listing to its own folder; the automatic load asks once, and a declined load
// deletes every backup; a start that only prints loads none; the toolbox set-up done at once marks
// both its parts done.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/errors/coded_message_lookup.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_init_display.h"
#include "library/startup/start_flags.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"
#include "tests/library/errors/message_library_builder.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

// The upper sixteen bits, 0x0103, are the group number under which the declined-load test builds
// its message library.
constexpr int32_t kAskLoadBackups = 0x10307ED;

// Gives each test its own registry and its own configuration folder, and puts the process-wide
// settings back afterwards. The tests reach the host's objects by name, as the library does.
class LateStartupTest : public ::testing::Test {
protected:
    LateStartupTest() {
        // The members, objects_ among them, are already built when this body runs. The registry
        // that was installed before is kept for the destructor.
        previous_ = plat::InstallRegistry(&registry_);
        folder_ = std::filesystem::temp_directory_path() /
                  ("late_startup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name comes from the seed and the test's name, so a later run can meet the
        // same name. Clearing it first keeps old backups out of the listing.
        std::filesystem::remove_all(folder_);
        // The text is copied before setenv, which may make the pointer from getenv invalid.
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = config;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        backups_ = folder_ / "kelto" / "backup" / "VL Kelto 8.0";
        std::filesystem::create_directories(backups_);
    }
    ~LateStartupTest() override {
        // A variable that was not set must be unset again, since an empty value is not the same as
        // none.
        if (savedConfig_) {
            setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        std::filesystem::remove_all(folder_);
        klib::ResetStartFlags();
        // The earlier registry goes back in before registry_ is destroyed, so the installed
        // pointer does not outlive its object.
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    std::filesystem::path Backup(const char* name) {
        const std::filesystem::path file = backups_ / name;
        std::ofstream(file) << "backup";
        return file;
    }

    // Makes the directory object through the macro engine and opens it for a name and two numbers.
    // "VL Kelto" with 8 and 0 reaches the folder "VL Kelto 8.0" that the constructor made.
    Part OpenDirectory(const char16_t* application) {
        CMacroValue made;
        EXPECT_TRUE(klib::CallMethodByName(*klib::GetGlobalObject(u"MacroEngine"), u"CreateObject", &made,
                                           CMacroArgSpec().SetWide(u"VL.BackupDirectory.1")));
        Part directory = klib::ObjectOf(made);
        EXPECT_TRUE(klib::CallMethodByName(*directory, u"Open", nullptr, CMacroArgSpec().SetWide(application),
                                           CMacroArgSpec().SetLong(8), CMacroArgSpec().SetLong(0)));
        return directory;
    }

    // Gives the next entry, or a null pointer once the listing has run out; the call itself
    // succeeds in both cases.
    static Part Next(kelto::CDispatchPart& directory) {
        CMacroValue entry;
        EXPECT_TRUE(klib::CallMethodByName(directory, u"Get", &entry));
        return klib::ObjectOf(entry);
    }

    // Runs the library's automatic load and gives its result as a number, which is 0 when no
    // backup was loaded.
    static int32_t AutoLoad() {
        CMacroValue loaded;
        klib::CallProcedure(u"KELTOAUTOLOADBACKUPFILE", &loaded);
        return loaded.ToLong();
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    std::filesystem::path folder_;
    std::filesystem::path backups_;
    std::optional<std::string> savedConfig_;
    // Declared last and so destroyed first, while registry_ still exists.
    const HostObjects objects_;
};

TEST_F(LateStartupTest, BackupDirectoryHandsOutItsFilesInNameOrderOnce) {
    // The files are made in reverse, so the order of their making cannot pass for name order.
    const auto second = Backup("b.qkd");
    const auto first = Backup("a.qkd");
    // A folder among the backups is not an entry: the third Next below finds nothing.
    std::filesystem::create_directories(backups_ / "folder");
    const Part directory = OpenDirectory(u"VL Kelto");
    const Part a = Next(*directory);
    const Part b = Next(*directory);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(klib::ReadTextMember(*a, u"FullName"), plat::Utf8ToUtf16(first.string()));
    EXPECT_EQ(klib::ReadTextMember(*b, u"FullName"), plat::Utf8ToUtf16(second.string()));
    EXPECT_FALSE(Next(*directory));
    EXPECT_TRUE(klib::CallMethodByName(*directory, u"Release", nullptr, CMacroArgSpec().SetObject(a.Get())));
    // An entry can be released once. The second release of the same object raises, and the
    // destructor clears the error that this leaves.
    EXPECT_THROW(
        static_cast<void>(klib::CallMethodByName(*directory, u"Release", nullptr, CMacroArgSpec().SetObject(a.Get()))),
        kelto::CMacroException);
}

TEST_F(LateStartupTest, BackupDirectoryOfANameWithAPathListsNothing) {
    // A real backup exists, so an empty listing below comes from the name and not from a lack of
    // files.
    Backup("a.qkd");
    for (const char16_t* name : {u"", u"..", u"../VL Kelto 8.0/..", u"x/y"}) {
        SCOPED_TRACE(plat::Utf16ToUtf8(name));
        EXPECT_FALSE(Next(*OpenDirectory(name)));
    }
}

TEST_F(LateStartupTest, AutomaticLoadWithoutBackupsLoadsNoneAndEndsItsOperation) {
    EXPECT_EQ(AutoLoad(), 0);
    CMacroValue count;
    klib::CallProcedure(u"GETOPERATIONCOUNT", &count);
    EXPECT_EQ(count.ToLong(), 0);
}

TEST_F(LateStartupTest, DeclinedAutomaticLoadDeletesEveryBackup) {
    const auto first = Backup("a.qkd");
    const auto second = Backup("b.qkd");
    // The question, answered "no".
    klib::test::MessageLibraryBuilder library;
    library.Group(0x0103).Caption(1, 5, "Yはい").Caption(2, 6, "Nいいえ").Buttons(10, {{1, {1, 2}}});
    library.Message(kAskLoadBackups, 3, 10, "読み込みますか。");
    const std::filesystem::path messages = folder_ / "BACKUP_QEM.TBL";
    library.WriteTo(messages.string());
    ASSERT_EQ(klib::AddErrMsgFile(plat::Utf8ToUtf16(messages.string())), 0);
    // The answer must be waiting before AutoLoad runs, because the question is asked and answered
    // inside that call.
    klib::CallProcedure(u"ANSWERDIALOG", nullptr, CMacroArgSpec().SetWide(u"MsgBox"), CMacroArgSpec().SetLong(2));
    EXPECT_EQ(AutoLoad(), 0);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(LateStartupTest, StartThatOnlyPrintsLeavesBackupsAlone) {
    const auto backup = Backup("a.qkd");
    // The flag is process-wide; the fixture's destructor resets it for the next test.
    klib::TheStartFlags().printOnly = true;
    EXPECT_EQ(AutoLoad(), 0);
    // AutoLoad answers 0 for a declined load too, so the file still being there is what tells the
    // two apart.
    EXPECT_TRUE(std::filesystem::exists(backup));
}

TEST_F(LateStartupTest, ToolboxSetUpAtOnceMarksBothParts) {
    // The marks outlive a single test, so they are cleared first; otherwise an earlier set-up
    // could make the checks below pass.
    klib::ResetToolboxInitMarks();
    klib::CallProcedure(u"ENFORCERUN_TBXINITTIMER", nullptr, CMacroArgSpec());
    EXPECT_TRUE(klib::ToolboxDisplayInitialised());
    EXPECT_TRUE(klib::KeyTableFileLoadedByTimer());
}

}  // namespace
}  // namespace khost::test
