// The names of the backup files: made from the document's name so that the backup directory's
// loader takes them (no path, no dots), numbered past the files the folder holds; none without a
// backup folder.
#include "control/automation/document/document_backup_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/registry/backup_folder.h"
#include "platform/util/utf16_string.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

// Sends the backup folder lookup into a temporary folder for the length of a test, by way of
// XDG_CONFIG_HOME.
class DocumentBackupFileTest : public ::testing::Test {
protected:
    DocumentBackupFileTest() {
        // The value is copied into a string because the setenv below may invalidate the pointer
        // that getenv returned.
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) saved_ = config;
        setenv("XDG_CONFIG_HOME", folder_.Path().c_str(), 1);
    }
    ~DocumentBackupFileTest() override {
        // A variable that was unset before is unset again rather than set to an empty string.
        if (saved_) {
            setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

    std::filesystem::path Backups() const { return folder_.Path() / "kelto" / "backup" / "VL Kelto 8.0"; }

    test_support::TempFolder folder_{"kelto-backup-names"};
    std::optional<std::string> saved_;
};

TEST_F(DocumentBackupFileTest, NamesLieInTheFolderAndTakeTheFirstFreeNumber) {
    struct Case {
        const char16_t* name;
        const char* file;
    } cases[] = {
        {u"週報.qkd", "週報-1.qkd"},
        {u"a..b.qkd", "a__b-1.qkd"},
        {u"../x/y.qkd", "___x_y-1.qkd"},
        {u".hidden", "_hidden-1.qkd"},
        {u"", "文書-1.qkd"},
    };
    // For "../x/y.qkd" the extension comes off, the remaining dots and slashes become underscores
    // and the number follows: "___x_y-1.qkd". The dot of ".hidden" starts no extension, so that
    // name keeps its length.
    for (const Case& c : cases) {
        const std::optional<std::u16string> path = NewBackupFilePath(c.name);
        ASSERT_TRUE(path);
        EXPECT_EQ(std::filesystem::path(plat::Utf16ToUtf8(*path)), Backups() / c.file);
        EXPECT_TRUE(plat::IsBackupInFolder(*path, Backups())) << c.file;
    }
    { std::ofstream(Backups() / "週報-1.qkd") << "taken"; }
    // With number 1 taken by a file on disk, the same document name moves on to 2.
    EXPECT_EQ(NewBackupFilePath(u"週報.qkd"), plat::Utf8ToUtf16((Backups() / "週報-2.qkd").string()));
    RemoveBackupFile(plat::Utf8ToUtf16((Backups() / "週報-1.qkd").string()));
    EXPECT_FALSE(std::filesystem::exists(Backups() / "週報-1.qkd"));
}

TEST_F(DocumentBackupFileTest, NoFolderNoName) {
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
    unsetenv("HOME");
    EXPECT_FALSE(NewBackupFilePath(u"週報"));
    // A failing EXPECT_FALSE does not leave the test, so HOME is put back either way; the
    // fixture's destructor restores XDG_CONFIG_HOME.
    if (savedHome) setenv("HOME", savedHome->c_str(), 1);
}

}  // namespace
}  // namespace vlk
