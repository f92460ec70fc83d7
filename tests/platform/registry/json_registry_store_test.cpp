#include "platform/registry/json_registry_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/registry/registry.h"

namespace json_registry_store_test {

using plat::RegistryRoot;
using plat::RegistryValue;
using plat::RegStatus;

class JsonRegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelto-registry-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(JsonRegistryStoreTest, ChangesSurviveIntoANewRegistryThroughAPrivateFile) {
    const std::string path = (folder_ / "config" / "kelto" / "registry.json").string();
    {
        plat::Registry registry(std::make_unique<plat::JsonRegistryStore>(path));
        ASSERT_EQ(registry.SetValue(RegistryRoot::CurrentUser, u"KeltoZove\\1.0\\USER", u"Name",
                                    RegistryValue::String(u"\u6587\u66f8")),
                  RegStatus::Success);
    }
    plat::Registry reopened(std::make_unique<plat::JsonRegistryStore>(path));
    RegistryValue value;
    ASSERT_EQ(reopened.QueryValue(RegistryRoot::CurrentUser, u"keltozove\\1.0\\user", u"name", value),
              RegStatus::Success);
    EXPECT_EQ(value, RegistryValue::String(u"\u6587\u66f8"));

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((folder_ / "config").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "config" / "kelto"),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left beside it
}

TEST_F(JsonRegistryStoreTest, UnreadableFilesStartEmptyAndAFailedSaveReportsIt) {
    const std::string garbled = (folder_ / "garbled.json").string();
    std::ofstream(garbled) << "{\"HKEY_LOCAL_MACHINE\": {\"values\": [{\"name\": \"x\"";
    EXPECT_TRUE(plat::JsonRegistryStore(garbled).Load().Root(RegistryRoot::LocalMachine).values.empty());

    const std::string oversized = (folder_ / "oversized.json").string();
    std::ofstream{oversized}.close();
    std::filesystem::resize_file(oversized, plat::JsonRegistryStore::kMaxFileBytes + 1);
    EXPECT_TRUE(plat::JsonRegistryStore(oversized).Load().Root(RegistryRoot::LocalMachine).values.empty());

    EXPECT_TRUE(plat::JsonRegistryStore(folder_.string()).Load().Root(RegistryRoot::LocalMachine).values.empty());

    // The target is a folder: the save fails and the registry says so.
    plat::Registry registry(std::make_unique<plat::JsonRegistryStore>(folder_.string()));
    EXPECT_EQ(registry.SetValue(RegistryRoot::LocalMachine, u"K", u"V", RegistryValue::Dword(1)),
              RegStatus::CantWrite);
}

TEST(JsonRegistryStore, DefaultFileFollowsXdgConfigHomeThenHome) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string config = savedConfig ? savedConfig : "";
    const std::string home = savedHome ? savedHome : "";

    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(plat::DefaultRegistryFilePath(), "/cfg/kelto/registry.json");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(plat::DefaultRegistryFilePath(), "/home/u/.config/kelto/registry.json");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(plat::DefaultRegistryFilePath(), std::nullopt);

    savedConfig ? ::setenv("XDG_CONFIG_HOME", config.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace json_registry_store_test
