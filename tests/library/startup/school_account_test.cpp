// The school editions' login record and class account, the folders of the setup key, and the
// application's caption and help file by edition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/frame/host_edition.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/folder_paths.h"
#include "library/startup/school_account.h"
#include "tests/library/startup/startup_host_test.h"

namespace klib::test {
namespace {

using kelto::MacroArray;
using Log = std::vector<std::u16string>;

constexpr char16_t kLoginPath[] = u"\\GLIMTMNU\\1.0\\USER\\SYSTEM\\APLOGIN";
// The log line that one read of the login record leaves. Tests compare against it to count the
// reads.
constexpr char16_t kReadLogin[] = u"VLREGGETAARRAY(\\GLIMTMNU\\1.0\\USER\\SYSTEM\\APLOGIN)";

class SchoolAccountTest : public StartupHostTest {
protected:
    void SetUp() override {
        StartupHostTest::SetUp();
        UseHostAsRegistry();
    }

    // The record is an array of arrays: the login path selects the inner array and the value name
    // the entry. Either level is made only when it is not yet an array, so several values can be
    // set one after another without losing the earlier ones.
    kelto::CMacroValue& LoginValue(const char16_t* name) {
        kelto::CMacroValue& record = host_->loginRecord;
        if (record.GetType() != kelto::macro_type::kArray) record.MakeArray();
        kelto::CMacroValue& values = record.GetArray()->Slot(MacroArray::Key{std::u16string(kLoginPath)});
        if (values.GetType() != kelto::macro_type::kArray) values.MakeArray();
        return values.GetArray()->Slot(MacroArray::Key{std::u16string(name)});
    }
    // Looks in the host's stored record rather than at what the library answered, so it shows what
    // was really written back.
    int32_t StoredTeacher() { return LoginValue(u"Teacher").ToLong(); }
};

TEST_F(SchoolAccountTest, TheHomeEditionReadsNoLoginRecord) {
    LoginValue(u"TEACHER").SetLong(1);
    SetTextValue(LoginValue(u"ClassFolderName"), u"3-1");
    SetAccountFolder();
    EXPECT_FALSE(IsTeacher());
    EXPECT_EQ(AccountCaption(), u"");
    // The record holds a teacher flag and a class name, yet the log stays empty: the home edition
    // does not even ask for the record, rather than reading it and ignoring the result.
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(SchoolAccountTest, TheClassAccountComesFromTheLoginRecord) {
    StoreHostEdition(host_edition::kSchoolLower);
    SetTextValue(LoginValue(u"ClassFolder"), u"\\\\srv\\class");
    SetTextValue(LoginValue(u"ClassFolderName"), u"3-1");
    LoginValue(u"Teacher").SetLong(1);  // the value names do not depend on letter case

    SetAccountFolder();

    // The account folder is ClassFolder, a backslash and ClassFolderName; the caption is
    // ClassFolderName alone.
    EXPECT_EQ(AccountFolder(), u"\\\\srv\\class\\3-1");
    EXPECT_EQ(AccountCaption(), u"3-1");
    EXPECT_EQ(ClassFormsFolder(), u"\\\\srv\\class\\3-1");
    EXPECT_TRUE(IsTeacher());
    EXPECT_FALSE(IsDebugLogin());
}

TEST_F(SchoolAccountTest, ARecordThatCannotBeReadIsRepairedForTheTeacher) {
    StoreHostEdition(host_edition::kSchoolUpper);
    // Only the first read fails. The library then writes a record and reads again, which is why
    // the log holds read, write, read, and the stored Teacher value is 1 afterwards.
    host_->failedReads = 1;
    EXPECT_TRUE(IsTeacher());
    EXPECT_EQ(TakeLog(), (Log{kReadLogin, u"VLREGSETAARRAY(\\GLIMTMNU\\1.0\\USER\\SYSTEM\\APLOGIN, <array>)", kReadLogin}));
    EXPECT_EQ(StoredTeacher(), 1);
}

TEST_F(SchoolAccountTest, TheHelpControlRegistrationTogglesTheTeacher) {
    StoreHostEdition(host_edition::kSchoolLower);
    LoginValue(u"TEACHER").SetLong(1);
    kelto::CMacroArgs args(0);
    kelto::CMacroValue result;
    // Each call flips the flag: it starts at 1, so the first call leaves no teacher and the second
    // brings the teacher back. No arguments are needed.
    DisplayHelpCtlRegProcedure(args, result);
    EXPECT_FALSE(IsTeacher());
    DisplayHelpCtlRegProcedure(args, result);
    EXPECT_TRUE(IsTeacher());
}

TEST_F(SchoolAccountTest, TheApplicationIsNamedByEditionAndAccount) {
    SetupApplicationIdentity();
    EXPECT_EQ(TakeLog(), (Log{u"HELPFILE=C:\\KELTO\\KELTOH.HLP", u"HELPCOMMAND=8", u"CAPTION=KeltoZove"}));

    StoreHostEdition(host_edition::kSchoolLower);
    SetTextValue(LoginValue(u"ClassFolderName"), u"3-1");
    SetAccountFolder();
    // Throws away what SetAccountFolder logged, so the next comparison sees only the lines of
    // SetupApplicationIdentity.
    TakeLog();
    SetupApplicationIdentity();
    // A school edition sets no HELPFILE, adds the class name after a space in the caption and sets
    // a FORECOLOR, which the home edition leaves alone.
    EXPECT_EQ(TakeLog(), (Log{u"HELPCOMMAND=8", u"CAPTION=KeltoGlimt 3-1", u"FORECOLOR=2097152"}));
}

TEST_F(SchoolAccountTest, ASchoolEditionWithoutAClassAccountEndsUnlessDebugging) {
    StoreHostEdition(host_edition::kSchoolUpper);
    // No ClassFolderName is stored, so there is no class account. With DEBUG 0 a message is shown
    // and the application quits; with DEBUG 1 the record is read and nothing else happens.
    LoginValue(u"DEBUG").SetLong(0);
    SetupApplicationIdentity();
    EXPECT_EQ(TakeLog(), (Log{kReadLogin, u"message 16973889", u"QUIT()"}));

    LoginValue(u"DEBUG").SetLong(1);
    SetupApplicationIdentity();
    EXPECT_EQ(TakeLog(), Log{kReadLogin});
}

class FolderPathTest : public StartupHostTest {};

TEST_F(FolderPathTest, AFolderGetsABackslashAndAMissingOneIsTheApplicationsPath) {
    SetSetupFolder(u"VLDic", u"D:\\DIC");
    SetSetupFolder(u"Ended", u"D:\\END\\");
    EXPECT_EQ(SearchFolderPath(u"VLDic"), u"D:\\DIC\\");
    // The separator is added without looking at the end of the path, so a folder recorded with one
    // ends in two.
    EXPECT_EQ(SearchFolderPath(u"Ended"), u"D:\\END\\\\");
    SetSetupFolder(u"Local", u"/home/user/.config/kelto");  // recorded by an installation here
    // A path written with forward slashes gets a forward slash, not a backslash.
    EXPECT_EQ(SearchFolderPath(u"Local"), u"/home/user/.config/kelto/");
    EXPECT_EQ(SearchFolderPath(u"Missing"), u"C:\\KELTO\\");
    // The same missing name gives nothing here, while SearchFolderPath falls back to the
    // application's path. Callers that must know whether a folder was recorded need this one.
    EXPECT_EQ(FindSetupFolder(u"Missing"), std::nullopt);
}

TEST_F(FolderPathTest, TheHomeFolderFollowsTheEdition) {
    SetSetupFolder(u"Vllib32UserKeltoZove", u"H:\\HOME");
    SetSetupFolder(u"Vllib32UserKeltoScl", u"H:\\SCL");
    EXPECT_EQ(UserHomeDirectory(), u"H:\\HOME\\");
    // Both school editions share one home folder entry, separate from the one of the home edition.
    for (int32_t edition : {host_edition::kSchoolLower, host_edition::kSchoolUpper}) {
        StoreHostEdition(edition);
        EXPECT_EQ(UserHomeDirectory(), u"H:\\SCL\\");
    }
}

}  // namespace
}  // namespace klib::test
