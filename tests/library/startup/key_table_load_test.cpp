// Loading the key table once per run: the user's table, or the edition's default table saved for
// the user, or a message and the application's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/startup/key_table_load.h"
#include "tests/library/startup/startup_host_test.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// Answers each load and save of a key table file with a chosen code and checks the resulting
// calls, messages and stored file name. SetUp names the user's file in the profile and sets the
// folders from which the default table's path and the home copy's path are built. Loading happens
// once per run, a state the tests share through globals, so the table-driven test resets it for
// each case.
class KeyTableLoadTest : public StartupHostTest {
protected:
    void SetUp() override {
        StartupHostTest::SetUp();
        SetProfileText(u"\\General\\File", u"Key", u"user.key");
        SetSetupFolder(u"KeltoHwin1", u"D:\\TBL");
        SetSetupFolder(u"Vllib32UserKeltoZove", u"H:\\HOME");
    }
};

constexpr char16_t kUser[] = u"LOADKEYTABLEFILE(user.key)";
constexpr char16_t kDefault[] = u"LOADKEYTABLEFILE(D:\\TBL\\KEH_KEY.TBL)";
constexpr char16_t kSaveUser[] = u"SAVEKEYTABLEFILE(user.key)";
constexpr char16_t kSaveHome[] = u"SAVEKEYTABLEFILE(H:\\HOME\\KEH_STK.KEY)";

// The user's answer picks the path. 0x0103003A tries the default table and saves it as user.key,
// falling back to the home folder on 0x01030038; 0x0103003B goes straight to the home folder. The
// stored name changes only when the home copy is saved.
TEST_F(KeyTableLoadTest, TheUsersTableOrTheDefaultTableSavedForTheUser) {
    struct Case {
        const char* what;
        int32_t userAnswer;
        int32_t defaultAnswer;
        int32_t saveUserAnswer;
        int32_t saveHomeAnswer;
        Log log;
        std::u16string keyFile;
    };
    const Case cases[] = {
        {"loaded", 0, 0, 0, 0, {kUser}, u"user.key"},
        {"missing: default saved as the user's", 0x0103003A, 0, 0, 0, {kUser, kDefault, kSaveUser}, u"user.key"},
        {"missing, the user's file not writable: saved in the home folder", 0x0103003A, 0, 0x01030038, 0,
         {kUser, kDefault, kSaveUser, kSaveHome}, u"H:\\HOME\\KEH_STK.KEY"},
        {"damaged: saved in the home folder", 0x0103003B, 0, 0, 0, {kUser, kDefault, kSaveHome},
         u"H:\\HOME\\KEH_STK.KEY"},
        {"default unreadable", 0x0103003B, 0x0103003C, 0, 0, {kUser, kDefault, u"message 16973879", u"QUIT()"},
         u"user.key"},
        {"disk full while saving", 0x0103003A, 0, 0x0103000A, 0,
         {kUser, kDefault, kSaveUser, u"message 16973834", u"QUIT()"}, u"user.key"},
        {"no folder for the home copy", 0x0103003B, 0, 0, 0x01030040,
         {kUser, kDefault, kSaveHome, u"message 16973881", u"QUIT()"}, u"user.key"},
        {"wrong version", 0x0103003C, 0, 0, 0, {kUser, u"message 16973877", u"QUIT()"}, u"user.key"},
        {"wrong kind", 0x0103003D, 0, 0, 0, {kUser, u"message 16973878", u"QUIT()"}, u"user.key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, the second case would load nothing; the name is stored again because
        // a home copy changes it.
        ResetKeyTableLoad();
        StoreKeyTableFileName(u"user.key");
        host_->loadAnswers = {{u"user.key", c.userAnswer}, {u"D:\\TBL\\KEH_KEY.TBL", c.defaultAnswer}};
        host_->saveAnswers = {{u"user.key", c.saveUserAnswer}, {u"H:\\HOME\\KEH_STK.KEY", c.saveHomeAnswer}};

        LoadKeyTableFile();

        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(KeyTableFileName(), c.keyFile);
    }
}

TEST_F(KeyTableLoadTest, ATableTriedOnceIsNotLoadedAgain) {
    host_->loadAnswers = {{u"user.key", 0x0103003C}};
    LoadKeyTableFile();
    // Drops the first attempt's lines, so the next log shows the second call alone. The failed
    // attempt counts as the one try.
    TakeLog();
    LoadKeyTableFile();
    EXPECT_EQ(TakeLog(), Log{});
}

}  // namespace
}  // namespace klib::test
