/*
 * Checks the store that keeps the registry tree in a JSON file, mostly through plat::Registry,
 * which loads the file when constructed and saves it with each change. Results are usually read
 * through a second registry on the same path, so that they come from the file and not from memory.
 * A file that does not load whole is kept under a dated name before anything replaces it, and a
 * failed save leaves the old file untouched. Changes made by two processes must both end up in the
 * file.
 */
#include "platform/registry/json_registry_store.h"
#include "tests/support/file_content.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "platform/base/clock.h"
#include "platform/registry/registry.h"
#include "platform/util/file_calls.h"
#include "platform/util/utf16_string.h"

namespace json_registry_store_test {

using plat::RegistryRoot;
using plat::RegistryValue;
using plat::RegStatus;

class JsonRegistryStoreTest : public ::testing::Test {
protected:

    // temp_ has to stay declared before folder_: members are initialised in the order of
    // declaration, and folder_ takes its path from temp_.
    test_support::TempFolder temp_{"kelto-registry-test"};
    std::filesystem::path folder_ = temp_.Path();
};

TEST_F(JsonRegistryStoreTest, ChangesSurviveIntoANewRegistryThroughAPrivateFile) {
    // Neither "config" nor "kelto" exists yet, so the first save has to create both folders.
    const std::string path = (folder_ / "config" / "kelto" / "registry.json").string();
    {
        plat::Registry registry(std::make_unique<plat::JsonRegistryStore>(path));
        ASSERT_EQ(registry.SetValue(RegistryRoot::CurrentUser, u"KeltoZove\\1.0\\USER", u"Name",
                                    RegistryValue::String(u"\u6587\u66f8")),
                  RegStatus::Success);
    }
    plat::Registry reopened(std::make_unique<plat::JsonRegistryStore>(path));
    RegistryValue value;
    // The names are looked up in another letter case than they were written in, because keys and
    // values match without regard to case.
    ASSERT_EQ(reopened.QueryValue(RegistryRoot::CurrentUser, u"keltozove\\1.0\\user", u"name", value),
              RegStatus::Success);
    EXPECT_EQ(value, RegistryValue::String(u"\u6587\u66f8"));

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type. The file is open to its owner
    // alone, and so is the folder made for it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((folder_ / "config").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::set<std::string> entries;  // no temporary file left beside it; the lock file stays
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "config" / "kelto"))
        entries.insert(entry.path().filename().string());
    EXPECT_EQ(entries, (std::set<std::string>{"registry.json", "registry.json.lock"}));
}

TEST_F(JsonRegistryStoreTest, UnreadableFilesStartEmptyAndAFailedSaveReportsIt) {
    const auto loadsEmpty = [](const std::string& path, plat::RegistryLoadStatus expected) {
        plat::RegistryTree tree;
        plat::JsonRegistryStore store(path);
        EXPECT_EQ(store.Load(tree), expected) << path;
        EXPECT_TRUE(tree.Root(RegistryRoot::LocalMachine).values.empty()) << path;
    };
    const std::string garbled = (folder_ / "garbled.json").string();
    // The text breaks off inside an array, so the JSON cannot be parsed. The temporary stream
    // closes the file at the end of the statement, before the store reads it.
    std::ofstream(garbled) << "{\"HKEY_LOCAL_MACHINE\": {\"values\": [{\"name\": \"x\"";
    loadsEmpty(garbled, plat::RegistryLoadStatus::SetAside);

    const std::string oversized = (folder_ / "oversized.json").string();
    std::ofstream{oversized}.close();
    // Growing the file needs no data written, and one byte over the limit is the smallest size
    // that must be refused.
    std::filesystem::resize_file(oversized, plat::JsonRegistryStore::kMaxFileBytes + 1);
    loadsEmpty(oversized, plat::RegistryLoadStatus::SetAside);

    // A folder cannot be read as a file; it is reported as Unreadable and not as set aside.
    loadsEmpty(folder_.string(), plat::RegistryLoadStatus::Unreadable);

    // The target is a folder: the save fails and the registry says so.
    plat::Registry registry(std::make_unique<plat::JsonRegistryStore>(folder_.string()));
    EXPECT_EQ(registry.SetValue(RegistryRoot::LocalMachine, u"K", u"V", RegistryValue::Dword(1)),
              RegStatus::CantWrite);
}

// A file that cannot be parsed (or is too large) is kept under a dated name, reported, and the
// registry starts afresh beside it; one set aside in the same second gets a counter.
TEST_F(JsonRegistryStoreTest, DamagedFilesAreKeptUnderADatedName) {
    // The fields are year, month, weekday, day and time, so this is 3 February 2031, 04:05:06. The
    // last argument puts local time 60 minutes ahead, which is why the names below say 050506.
    plat::VirtualClock clock(plat::UnixMillisecondsFromSystemTime({2031, 2, 0, 3, 4, 5, 6, 0}), 0, 60);
    plat::ScopedClock scoped(clock);
    const std::filesystem::path path = folder_ / "registry.json";
    const std::string damaged[] = {"{\"HKEY_CURRENT_USER\": {\"keys\": ", "[\"not an object\"]"};
    const std::string stem = path.string() + ".damaged-20310203-050506";
    // The virtual clock is not moved between the two passes, so both files want the same name and
    // the second gets "-2".
    const std::string names[] = {stem, stem + "-2"};
    for (size_t i = 0; i < std::size(damaged); ++i) {
        std::ofstream(path) << damaged[i];
        plat::Registry registry(std::make_unique<plat::JsonRegistryStore>(path.string()));
        EXPECT_EQ(registry.LoadStatus(), plat::RegistryLoadStatus::SetAside);
        EXPECT_EQ(registry.SetAsideFiles(), std::vector<std::string>{names[i]});
        EXPECT_EQ(test_support::FileContent(names[i]), damaged[i]);
        // The damaged file was moved and not copied, so nothing is left at the path until the
        // change below writes a new file.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(registry.SetValue(RegistryRoot::CurrentUser, u"K", u"V", RegistryValue::Dword(7)),
                  RegStatus::Success);
    }
    // Damaged between load and change: kept too, and the change is stored.
    plat::Registry registry(std::make_unique<plat::JsonRegistryStore>(path.string()));
    ASSERT_EQ(registry.LoadStatus(), plat::RegistryLoadStatus::Loaded);
    // The registry has already loaded a good file, so it can notice this damage only by reading
    // the file again when it makes a change.
    std::ofstream(path) << "garbage";
    // One second more gives the name ending in 050507, which is still free and needs no counter.
    clock.Advance(1000);
    EXPECT_EQ(registry.SetValue(RegistryRoot::CurrentUser, u"K", u"W", RegistryValue::Dword(8)), RegStatus::Success);
    EXPECT_EQ(test_support::FileContent(path.string() + ".damaged-20310203-050507"), "garbage");
    RegistryValue value;
    EXPECT_EQ(plat::Registry(std::make_unique<plat::JsonRegistryStore>(path.string()))
                  .QueryValue(RegistryRoot::CurrentUser, u"K", u"W", value),
              RegStatus::Success);
}

TEST_F(JsonRegistryStoreTest, AFileWithSkippedEntriesIsKeptBeforeAChangeWouldDropThem) {
    const std::filesystem::path path = folder_ / "registry.json";
    // The loader does not know the type "qword", so it skips "Newer" and loads "Kept". That alone
    // does not make the file damaged, and the status is still Loaded.
    const std::string original =
        R"({"HKEY_CURRENT_USER":{"values":[{"name":"Kept","type":"dword","data":1},)"
        R"({"name":"Newer","type":"qword","data":2}]}})";
    std::ofstream(path) << original;
    plat::Registry registry(std::make_unique<plat::JsonRegistryStore>(path.string()));
    EXPECT_EQ(registry.LoadStatus(), plat::RegistryLoadStatus::Loaded);
    // Loading changes nothing on disk. The copy is due at the first change, because the rewritten
    // file would no longer contain "Newer".
    EXPECT_EQ(test_support::FileContent(path), original);
    ASSERT_EQ(registry.SetValue(RegistryRoot::CurrentUser, u"", u"Added", RegistryValue::Dword(3)), RegStatus::Success);
    const auto setAside = registry.SetAsideFiles();
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(test_support::FileContent(setAside[0]), original);
    ASSERT_EQ(registry.SetValue(RegistryRoot::CurrentUser, u"", u"Again", RegistryValue::Dword(4)), RegStatus::Success);
    EXPECT_EQ(registry.SetAsideFiles().size(), 1u);  // what it writes reads back whole

    plat::Registry reopened(std::make_unique<plat::JsonRegistryStore>(path.string()));
    RegistryValue value;
    EXPECT_EQ(reopened.QueryValue(RegistryRoot::CurrentUser, u"", u"Kept", value), RegStatus::Success);
    EXPECT_EQ(reopened.QueryValue(RegistryRoot::CurrentUser, u"", u"Added", value), RegStatus::Success);
}

TEST_F(JsonRegistryStoreTest, ATreeTooLargeToReadBackIsNotWritten) {
    const std::filesystem::path path = folder_ / "registry.json";
    plat::Registry registry(std::make_unique<plat::JsonRegistryStore>(path.string()));
    ASSERT_EQ(registry.SetValue(RegistryRoot::CurrentUser, u"K", u"Small", RegistryValue::Dword(1)), RegStatus::Success);
    const std::string before = test_support::FileContent(path);
    // Hex doubles the size: the text would pass the reader's limit.
    std::vector<uint8_t> bytes(plat::JsonRegistryStore::kMaxFileBytes / 2, 0xAB);
    EXPECT_EQ(registry.SetValue(RegistryRoot::CurrentUser, u"K", u"Large", RegistryValue::Binary(std::move(bytes))),
              RegStatus::CantWrite);
    // Had the large tree been written, the next load would have set the file aside as oversized
    // and "Small" would be gone with it, so the save is refused before the file is touched.
    EXPECT_EQ(test_support::FileContent(path), before);
}

// Every file call of a change failing in turn: the file stays byte for byte until the change is
// stored, and then holds the old values and the new one.
TEST_F(JsonRegistryStoreTest, EveryFailedStepOfAChangeLeavesTheFile) {
    const std::filesystem::path path = folder_ / "registry.json";
    plat::Registry registry(std::make_unique<plat::JsonRegistryStore>(path.string()));
    ASSERT_EQ(registry.SetValue(RegistryRoot::CurrentUser, u"K", u"Old", RegistryValue::Dword(1)), RegStatus::Success);
    const std::string before = test_support::FileContent(path);
    RegStatus status = RegStatus::CantWrite;
    // Each pass fails a file call one later than the pass before, until the change gets through.
    // The bound of 100 ends the loop if that never happens, and the ASSERT after it then fails.
    for (uint64_t nth = 1; nth < 100 && status != RegStatus::Success; ++nth) {
        plat::ScopedFileFault fault(nth, ENOSPC, plat::FileFaultKind::Once);
        // The same registry is used for each try, so a failed save must also leave it able to save
        // later.
        status = registry.SetValue(RegistryRoot::CurrentUser, u"K", u"New", RegistryValue::Dword(2));
        if (status != RegStatus::Success) {
            EXPECT_EQ(status, RegStatus::CantWrite) << "call " << nth;
            EXPECT_EQ(test_support::FileContent(path), before) << "call " << nth;
        }
    }
    ASSERT_EQ(status, RegStatus::Success);
    plat::Registry reopened(std::make_unique<plat::JsonRegistryStore>(path.string()));
    RegistryValue value;
    EXPECT_EQ(reopened.QueryValue(RegistryRoot::CurrentUser, u"K", u"Old", value), RegStatus::Success);
    EXPECT_EQ(reopened.QueryValue(RegistryRoot::CurrentUser, u"K", u"New", value), RegStatus::Success);
    // An empty list shows that the file loaded whole and that no failed step had left it damaged.
    EXPECT_TRUE(reopened.SetAsideFiles().empty());
}

// Two processes change different values of one file many times: every value of both survives.
TEST_F(JsonRegistryStoreTest, TwoProcessesChangingDifferentValuesKeepAll) {
    const std::string path = (folder_ / "registry.json").string();
    constexpr int kChanges = 60;
    // Each process has a registry of its own, whose tree may lack what the other has stored since.
    // Saving that tree as it stands would drop the other's values, so each change has to build on
    // what the file holds at that moment.
    const auto changeMany = [&](char16_t prefix) {
        plat::Registry registry(std::make_unique<plat::JsonRegistryStore>(path));
        bool ok = true;
        for (int i = 0; i < kChanges; ++i) {
            const std::u16string name = prefix + plat::Utf8ToUtf16(std::to_string(i));
            // The loop goes on after a failed change, but ok stays false from then on.
            ok &= registry.SetValue(RegistryRoot::CurrentUser, u"Shared", name, RegistryValue::Dword(i)) ==
                  RegStatus::Success;
        }
        return ok;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, since its test results would not reach the parent.
    // _exit skips destructors and exit handlers; a normal return would run the fixture's clean-up
    // on the folder the parent is still using.
    if (child == 0) ::_exit(changeMany(u'C') ? 0 : 1);
    // EXPECT and not ASSERT: a failure here must not skip the waitpid below and leave the child
    // unattended.
    EXPECT_TRUE(changeMany(u'P'));
    int status = 0;
    // The file is read only after the child has ended, when all its changes are stored.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    plat::Registry reopened(std::make_unique<plat::JsonRegistryStore>(path));
    for (const char16_t prefix : {u'C', u'P'}) {
        for (int i = 0; i < kChanges; ++i) {
            RegistryValue value;
            const std::u16string name = prefix + plat::Utf8ToUtf16(std::to_string(i));
            ASSERT_EQ(reopened.QueryValue(RegistryRoot::CurrentUser, u"Shared", name, value), RegStatus::Success)
                << static_cast<char>(prefix) << i;
            EXPECT_EQ(value, RegistryValue::Dword(static_cast<uint32_t>(i)));
        }
    }
}

TEST(JsonRegistryStore, DefaultFileFollowsXdgConfigHomeThenHome) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // Both values are copied before the first setenv, which may invalidate what getenv returned.
    // The old pointers serve afterwards only to tell whether a variable was set.
    const std::string config = savedConfig ? savedConfig : "";
    const std::string home = savedHome ? savedHome : "";

    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("HOME", "/home/u", 1);
    // HOME is set as well, so this shows that XDG_CONFIG_HOME comes first.
    EXPECT_EQ(plat::DefaultRegistryFilePath(), "/cfg/kelto/registry.json");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(plat::DefaultRegistryFilePath(), "/home/u/.config/kelto/registry.json");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    // With neither variable there is no path at all, rather than one relative to the current
    // folder.
    EXPECT_EQ(plat::DefaultRegistryFilePath(), std::nullopt);

    savedConfig ? ::setenv("XDG_CONFIG_HOME", config.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace json_registry_store_test
