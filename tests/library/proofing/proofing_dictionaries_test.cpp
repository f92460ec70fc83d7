// The dictionary files, the spell-check dictionary selection, the confirmation flag and the
// folder a file selection starts in.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/util/utf16_string.h"
#include "tests/library/proofing/proofing_registry_fixture.h"
#include "tests/support/temp_folder.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr std::u16string_view kFilesKey = u"\\Common\\Pelmo\\COptionDic2";
constexpr std::u16string_view kSelectionKey = u"\\Common\\SpellCheck\\EDicUT\\DicSelect";

// Each test gets its own temporary folder holding one real file, because the procedures under test
// check paths on disk. `file_` is built from `folder_`, so it is assigned in the constructor body
// once the folder exists.
class DictionariesTest : public ProofingRegistryTest {
protected:
    DictionariesTest() {
        file_ = folder_.Path() / "words.dic";
        std::ofstream(file_) << "word\n";
    }
    std::u16string FilePath() const { return plat::Utf8ToUtf16(file_.string()); }
    std::u16string FolderPath() const { return plat::Utf8ToUtf16(folder_.Path().string()); }
    // Gives the procedure's own answer: 0 when the path was stored, -1 when it was refused.
    int32_t SetPath(const char16_t* procedure, const std::u16string& path) { return LongOf(procedure, path.c_str()); }
    // Passes the three places a file selection may start in, in the procedure's order: the current
    // file's path, the wanted folder, then the fallback.
    std::u16string StartFolder(const std::u16string& path, const std::u16string& folder, const std::u16string& fallback) {
        CMacroValue result;
        Call(u"PELMOFILESELECTFOLDERGET", result, CMacroArgSpec().SetWide(path.c_str()), CMacroArgSpec().SetWide(folder.c_str()),
             CMacroArgSpec().SetWide(fallback.c_str()));
        return TextOf(result);
    }

    test_support::TempFolder folder_{"proofing-dictionaries"};
    std::filesystem::path file_;
};

TEST_F(DictionariesTest, DictionaryFilesAreStoredOnlyWhenTheyExist) {
    const std::u16string system = TextCall(u"GETPELMODIC");
    const std::u16string user = TextCall(u"GETPELMOUSERDIC");
    EXPECT_TRUE(system.ends_with(u"JPelmo2s.dic"));
    // 12 is the length of "JPelmo2s.dic", so cutting it off leaves the folder with its separator,
    // ready for another file name.
    EXPECT_EQ(user, system.substr(0, system.size() - 12) + u"JPelmo2u.dic");

    // Three ways to be refused: a file that isn't there, a folder in place of a file, and a name
    // of 300 characters. The count of 0 below shows that none of them left a value in the
    // registry.
    EXPECT_EQ(SetPath(u"SETPELMODIC", FilePath() + u".missing"), -1);
    EXPECT_EQ(SetPath(u"SETPELMOUSERDIC", FolderPath()), -1);
    EXPECT_EQ(SetPath(u"SETPELMOUSERDIC", std::u16string(300, u'a')), -1);
    CMacroValue files;
    Stored(kFilesKey, files);
    EXPECT_EQ(files.GetArray()->Count(), 0u);

    // The user dictionary over a key repaired with both defaults; the system one alone.
    EXPECT_EQ(SetPath(u"SETPELMOUSERDIC", FilePath()), 0);
    Stored(kFilesKey, files);
    EXPECT_EQ(Named(files, u"JDicFile"), system);
    EXPECT_EQ(Named(files, u"JUserDicFile"), FilePath());
    EXPECT_EQ(SetPath(u"SETPELMODIC", FilePath()), 0);
    Stored(kFilesKey, files);
    EXPECT_EQ(Named(files, u"JDicFile"), FilePath());
    // Setting the system dictionary leaves JDicFile as the one value under the key, so the user
    // file stored before is gone. The getter then answers the default path again, not the file
    // just set.
    EXPECT_EQ(files.GetArray()->Count(), 1u);
    EXPECT_EQ(TextCall(u"GETPELMODIC"), system);
}

// What a change writes depends on what was read or set before. The first change names DicSelect
// alone and stores one value; after a read has brought in all 11 settings, the same change stores
// 11, with DicSelect 3 and the others as read.
TEST_F(DictionariesTest, SelectionSettingsMergeOverTheLastReadOrSetOnes) {
    CMacroValue change;
    change.MakeArray();
    change.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"DicSelect")}).SetLong(3);
    CMacroValue answer;
    Call(u"SETSPELLCHECKDIC", answer, CMacroArgSpec().SetArray(change.GetArray()));
    EXPECT_EQ(answer.ToLong(), 0);
    CMacroValue stored;
    Stored(kSelectionKey, stored);
    EXPECT_EQ(stored.GetArray()->Count(), 1u);

    // Without this the read below would start from the stored 3 instead of the defaults, where
    // DicSelect is 25. The outcome of the deletion is dropped on purpose, as the values checked
    // next would show a failure.
    static_cast<void>(registry_.DeleteTree(plat::RegistryRoot::CurrentUser, u"SOFTWARE\\VizaRidire\\Common"));
    CMacroValue selection;
    Call(u"GETSPELLCHECKDIC", selection);
    EXPECT_EQ(selection.GetArray()->Count(), 11u);
    EXPECT_EQ(LongAt(selection, u"DicSelect"), 25);
    EXPECT_EQ(LongAt(selection, u"DicTgtNo"), 0);
    EXPECT_EQ(LongAt(selection, u"JWordDicUse"), 1);
    EXPECT_EQ(Named(selection, u"UserDic2"), u"");
    // The dictionaries of the selection lie in the same folder as the system dictionary, so their
    // expected paths are built from its path less the 12 characters of its file name.
    const std::u16string folder = TextCall(u"GETPELMODIC").substr(0, TextCall(u"GETPELMODIC").size() - 12);
    for (const auto& [name, file] : {std::pair{u"EWordDic", u"VLEng2.dss"}, std::pair{u"JWordDic", u"VLJpnnm.dss"},
                                     std::pair{u"UserDic1", u"VLEng2u.dss"}}) {
        EXPECT_EQ(Named(selection, name), folder + file);
    }
    Call(u"SETSPELLCHECKDIC", answer, CMacroArgSpec().SetArray(change.GetArray()));
    Stored(kSelectionKey, stored);
    EXPECT_EQ(stored.GetArray()->Count(), 11u);
    EXPECT_EQ(LongAt(stored, u"DicSelect"), 3);
    EXPECT_EQ(LongAt(stored, u"UserDic1Use"), 1);

    // A stored selection of the wrong form is read as repaired; a change that is no array is refused.
    Store(kSelectionKey, u"DicSelect", plat::RegistryValue::String(u"x"));
    Call(u"GETSPELLCHECKDIC", selection);
    EXPECT_EQ(LongAt(selection, u"DicSelect"), 25);
    EXPECT_THROW(Call(u"SETSPELLCHECKDIC", answer, CMacroArgSpec().SetLong(1)), kelto::CMacroException);
}

// The flag has to show in two places, the getter's answer and the Confirm value in the registry.
// Once the repair procedure has run on the key, the read with argument 1 gives 1, so the 0 set
// earlier no longer stands.
TEST_F(DictionariesTest, ConfirmationIsKeptAndWritten) {
    CallProcedure(u"SETPELMOCONFIRM", nullptr, CMacroArgSpec().SetLong(0));
    CMacroValue confirm;
    Call(u"GETPELMOCONFIRM", confirm, CMacroArgSpec().SetLong(0));
    EXPECT_EQ(confirm.ToLong(), 0);
    CMacroValue flags;
    Stored(u"\\Common\\Pelmo\\Flags", flags);
    EXPECT_EQ(LongAt(flags, u"Confirm"), 0);
    CallProcedure(u"RepairPelmoFlagsRegKey", nullptr, CMacroArgSpec().SetWide(u"\\Common\\Pelmo\\Flags"));
    Call(u"GETPELMOCONFIRM", confirm, CMacroArgSpec().SetLong(1));
    EXPECT_EQ(confirm.ToLong(), 1);
}

TEST_F(DictionariesTest, FileSelectionStartsInAnExistingFolder) {
    // The start folder used when nothing given can serve; it is taken from the procedure itself
    // because it depends on where the test runs.
    const std::u16string current = StartFolder(u"", u"", u"/no/such/folder");
    EXPECT_FALSE(current.empty());
    const std::u16string missing = FolderPath() + u"/none";
    struct Case {
        std::u16string path, folder, fallback, expected;
    };
    // An existing file's folder comes first and ends in a slash, while a folder given as such
    // comes back unchanged. A path whose folder is missing leads to the same place as `current`.
    // The fallback is treated in two ways: after a missing folder it is returned unchecked, as
    // "/unchecked" shows, but with no folder given it has to exist, or `current` is the answer.
    const Case cases[] = {
        {FilePath(), u"", u"", FolderPath() + u"/"},
        {missing + u"/x.dic", u"", u"", current},
        {u"", FolderPath(), u"fallback", FolderPath()},
        {u"", missing, u"/unchecked", u"/unchecked"},
        {u"", u"", FolderPath(), FolderPath()},
    };
    for (const Case& c : cases) EXPECT_EQ(StartFolder(c.path, c.folder, c.fallback), c.expected);
}

}  // namespace
}  // namespace klib::test
