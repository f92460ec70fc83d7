// The backup folder of an application and version, and the check that a listed backup lies
// directly inside it before it is loaded or deleted.

#include "platform/registry/backup_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace plat {
namespace {

TEST(BackupFolderTest, FolderBesideTheRegistryFileForPlainNamesOnly) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string previous = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(BackupFolderPath(u"VL Kelto", 8, 0), std::filesystem::path("/tmp/cfg/kelto/backup/VL Kelto 8.0"));
    // The name becomes a single folder name in the path, so separators, dots alone and an empty
    // name give no path. "x..y" is refused as well, though it would not lead out of the folder.
    for (const std::u16string_view bad : {u"", u"..", u"a/b", u"a\\b", u"x..y", u"."}) {
        EXPECT_FALSE(BackupFolderPath(bad, 8, 0)) << std::string(bad.begin(), bad.end());
    }
    // A variable that was not set is removed again, since set but empty is a different state for
    // later tests.
    if (saved) {
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

TEST(BackupFolderTest, ListedNamesMustLieDirectlyInsideTheFolder) {
    const std::filesystem::path folder("/tmp/cfg/kelto/backup/VL Kelto 8.0");
    struct Case {
        std::u16string_view name;
        bool inside;
    };
    // The check goes by how the path is written: "/./0001.qkd" is refused although it would
    // resolve to a file in the folder, while a doubled slash passes. Control characters and
    // backslashes in the file name are refused too.
    const Case cases[] = {
        {u"/tmp/cfg/kelto/backup/VL Kelto 8.0/0001.qkd", true},
        {u"/tmp/cfg/kelto/backup/VL Kelto 8.0//0001.qkd", true},
        {u"/tmp/cfg/kelto/backup/VL Kelto 8.0/../registry.json", false},
        {u"/tmp/cfg/kelto/backup/VL Kelto 8.0/./0001.qkd", false},
        {u"/tmp/cfg/kelto/backup/VL Kelto 8.0/sub/0001.qkd", false},
        {u"/tmp/cfg/kelto/backup/VL Kelto 8.0/", false},
        {u"/tmp/cfg/kelto/backup/VL Kelto 8.0", false},
        {u"/home/user/report.qkd", false},
        {u"0001.qkd", false},
        {u"", false},
        {u"/tmp/cfg/kelto/backup/VL Kelto 8.0/a\nb", false},
        {u"/tmp/cfg/kelto/backup/VL Kelto 8.0/a\\..\\..\\x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBackupInFolder(c.name, folder), c.inside) << std::string(c.name.begin(), c.name.end());
    }
}

}  // namespace
}  // namespace plat
