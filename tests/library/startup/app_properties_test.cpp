// Application properties, the thesaurus settings and the registry and path procedures, through
// the system library with the host's objects over a registry of the test's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "host/objects/host_objects.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "platform/registry/registry.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using plat::RegistryRoot;

constexpr std::u16string_view kMaker = u"SOFTWARE\\VizaRidire";
constexpr std::u16string_view kProfile = u"SOFTWARE\\VizaRidire\\KELTOHOME\\1.0\\USER\\System";
constexpr std::u16string_view kThesaurus = u"SOFTWARE\\VizaRidire\\Common\\Thesaurus";

// References are followed before converting, so array elements and results passed by reference can
// be compared in the same way as plain values.
std::u16string Text(const CMacroValue& value) { return kelto::runtime::ConvertToText(kelto::Dereferenced(value)); }

// Each test gets an empty registry of its own, installed in place of the current one, and calls
// the procedures by name as a macro would. Checks go two ways: through the matching getter, and
// straight into registry_ with Stored and StoredCount, so a setter and getter that agree with each
// other but use the wrong key are still caught.
class AppPropertiesTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so objects_ is built while the earlier
    // registry is still installed; what the tests call afterwards works on registry_.
    AppPropertiesTest() { previous_ = plat::InstallRegistry(&registry_); }
    ~AppPropertiesTest() override {
        // Runs before the members are destroyed, so the installed pointer does not outlast
        // registry_.
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    void StoreText(RegistryRoot root, std::u16string_view path, std::u16string_view name, std::u16string text) {
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs the
        // helper to return void.
        ASSERT_EQ(registry_.SetValue(root, path, name, plat::RegistryValue::String(std::move(text))),
                  plat::RegStatus::Success);
    }
    // The stored value as text (a number as its digits); "<none>" when there is none.
    std::u16string Stored(std::u16string_view path, std::u16string_view name) {
        plat::RegistryValue value;
        if (registry_.QueryValue(RegistryRoot::CurrentUser, path, name, value) != plat::RegStatus::Success) {
            return u"<none>";
        }
        if (const std::u16string* text = value.AsString()) return *text;
        if (const uint32_t* number = value.AsDword()) {
            const std::string digits = std::to_string(*number);
            return std::u16string(digits.begin(), digits.end());
        }
        return u"<other>";
    }
    uint32_t StoredCount(std::u16string_view path) {
        uint32_t count = 0;
        std::u16string name;
        plat::RegistryValue value;
        // Walks the values by index until the registry has no more. A key that does not exist ends
        // the loop at once and counts 0, so a count alone does not tell a missing key from an
        // empty one.
        while (registry_.EnumValue(RegistryRoot::CurrentUser, path, count, name, value) == plat::RegStatus::Success) {
            ++count;
        }
        return count;
    }
    static std::u16string Call(const char16_t* procedure, const char16_t* argument = nullptr) {
        CMacroValue result;
        // Only a null pointer means no argument; an empty string is still passed on as one. For
        // setters the returned text is simply ignored.
        if (argument) {
            CallProcedure(procedure, &result, CMacroArgSpec().SetWide(argument));
        } else {
            CallProcedure(procedure, &result);
        }
        return Text(result);
    }
    static const CMacroValue* Element(const CMacroValue& values, const char16_t* name) {
        // The array is used without a check, so the value must already hold one; the thesaurus
        // test asserts the type before it comes here.
        return values.GetArray()->Find(MacroArray::Key{std::u16string(name)});
    }

    // Declared before objects_ and therefore destroyed after it.
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    const khost::HostObjects objects_;
};

TEST_F(AppPropertiesTest, FileNamesAreKeptUnderTheirValueNamesAndMissingOnesReadEmpty) {
    // The procedures are found in the system library, so if it did not load the calls below would
    // fail for a reason that has nothing to do with file names.
    ASSERT_EQ(objects_.SystemLibraryResult(), plat::S_OK);
    struct Case {
        const char16_t* setter;
        const char16_t* getter;
        const char16_t* valueName;
    };
    const Case cases[] = {
        {u"SETPAGESTYLEFILENAME", u"GETPAGESTYLEFILENAME", u"PageStyle"},
        {u"SETPARAGRAPHSTYLEFILENAME", u"GETPARAGRAPHSTYLEFILENAME", u"ParagraphStyle"},
        {u"SETCALCULATIONFILENAME", u"GETCALCULATIONFILENAME", u"Calculation"},
        {u"SETMENUFILENAME", u"GETMENUFILENAME", u"Menu"},
        {u"SETTOOLBOXFILENAME", u"GETTOOLBOXFILENAME", u"ToolBox"},
        {u"SETPRINTSTYLEFILENAME", u"GETPRINTSTYLEFILENAME", u"PrintStyle"},
        {u"SETTABLESTYLEFILENAME", u"GETTABLESTYLEFILENAME", u"TableStyle"},
    };
    const std::u16string files = std::u16string(kProfile) + u"\\General\\File";
    // Each round reads before writing, to see the empty answer for a missing value, then writes,
    // looks in the registry and reads again. PageStyle, for example, must end up as
    // C:\Styles\PageStyle.dat under its own name.
    for (const Case& item : cases) {
        SCOPED_TRACE(std::string(item.valueName, item.valueName + std::char_traits<char16_t>::length(item.valueName)));
        EXPECT_EQ(Call(item.getter), u"");
        const std::u16string file = std::u16string(u"C:\\Styles\\") + item.valueName + u".dat";
        Call(item.setter, file.c_str());
        EXPECT_EQ(Stored(files, item.valueName), file);
        EXPECT_EQ(Call(item.getter), file);
    }
    // Every setter wrote only its own value.
    EXPECT_EQ(StoredCount(files), std::size(cases));
    // Stored directly, since only the getter is tested for this name, and after the count above,
    // which would otherwise be 8 instead of 7.
    StoreText(RegistryRoot::CurrentUser, files, u"Album", u"C:\\Album\\leaves.alb");
    EXPECT_EQ(Call(u"GETALBUMFILENAME"), u"C:\\Album\\leaves.alb");
}

TEST_F(AppPropertiesTest, OperationSettingsAndApplicationValues) {
    const std::u16string operation = std::u16string(kProfile) + u"\\General\\Operation";
    CallProcedure(u"SETRANGESTARTTYPE", nullptr, CMacroArgSpec().SetLong(3));
    // Stored turns a numeric value into its digits, which is why a setting written as a number is
    // compared with text here.
    EXPECT_EQ(Stored(operation, u"RangeStartType"), u"3");
    EXPECT_EQ(Call(u"GETRANGESTARTTYPE"), u"3");
    CallProcedure(u"SETDISPLAYESCMENU", nullptr, CMacroArgSpec().SetBool(1));
    EXPECT_EQ(Stored(operation, u"DisplayESCMenu"), u"1");
    CallProcedure(u"SETDISPLAYESCMENU", nullptr, CMacroArgSpec().SetBool(0));
    EXPECT_EQ(Stored(operation, u"DisplayESCMenu"), u"0");
    // The function-key display follows the start-up setting only: the setter stores nothing.
    CallProcedure(u"SETDISPLAYFUNCTIONKEY", nullptr, CMacroArgSpec().SetBool(1));
    EXPECT_EQ(Stored(operation, u"DisplayFunctionKey"), u"<none>");

    CMacroValue value;
    // The list-caption change answers true for every list (only the arrow-side list has a control).
    for (const int32_t list : {548, 427, 0}) {
        CallProcedure(u"DIZEZ_TBXCHANGECTRLTABLE_LISTCAPTION", &value, CMacroArgSpec().SetLong(list),
                      CMacroArgSpec().SetShort(2));
        EXPECT_TRUE(value.ToBool()) << list;
    }
    // The variable still holds true from the loop, so the check also shows that the call replaces
    // the old result with an empty one.
    CallProcedure(u"GETBOOTERROR", &value);
    EXPECT_TRUE(kelto::IsEmptyValue(value));
    CallProcedure(u"GETDISPLAYFULLSCREEN", &value);
    // The type is checked as well as the value, so that an answer of some other kind does not pass
    // for false.
    EXPECT_EQ(value.GetType(), kelto::macro_type::kBool);
    EXPECT_FALSE(value.ToBool());
}

TEST_F(AppPropertiesTest, ThesaurusDefaultsMergeAndTheDictionaryInUse) {
    StoreText(RegistryRoot::CurrentUser, std::u16string(kMaker) + u"\\COMMON\\Setup\\Folder", u"VLDic", u"C:\\DIC");
    CMacroValue settings;
    CallProcedure(u"GETTHESAURUSREG", &settings);
    ASSERT_EQ(settings.GetType(), kelto::macro_type::kArray);
    // Twelve entries: REGDIC1 to REGDIC10, REGDICCOUNT and USEDIC. The key was empty before this
    // call, so the count in the registry shows that reading the settings also writes the defaults.
    EXPECT_EQ(settings.GetArray()->Count(), 12u);
    EXPECT_EQ(StoredCount(kThesaurus), 12u);
    // Built from the VLDic folder stored above, C:\DIC, with a backslash and the file name added;
    // the other dictionary entries start out empty.
    EXPECT_EQ(Text(*Element(settings, u"REGDIC1")), u"C:\\DIC\\Qdsame3.dsi");
    for (const char16_t* empty : {u"REGDIC2", u"REGDIC5", u"REGDIC10"}) EXPECT_EQ(Text(*Element(settings, empty)), u"");
    EXPECT_EQ(Stored(kThesaurus, u"REGDICCOUNT"), u"10");
    // USEDIC holds the name of an entry, not a path. The getter looks that entry up, so the
    // default REGDIC1 comes back as the file it names.
    EXPECT_EQ(Call(u"GETTHESAURUSUSEDIC"), u"C:\\DIC\\Qdsame3.dsi");

    // A change merges into what was read; the key then holds all 12 with it.
    CMacroValue change;
    change.MakeArray();
    SetTextValue(change.GetArray()->Slot(MacroArray::Key{std::u16string(u"REGDIC2")}), u"D:\\user.dsi");
    SetTextValue(change.GetArray()->Slot(MacroArray::Key{std::u16string(u"USEDIC")}), u"REGDIC2");
    // Passes just two entries. The count staying at 12 and REGDIC1 keeping its path show that the
    // rest were carried over, and the dictionary in use moves to REGDIC2's file.
    CallProcedure(u"SETTHESAURUSREG", nullptr, CMacroArgSpec().SetArray(change.GetArray()));
    EXPECT_EQ(StoredCount(kThesaurus), 12u);
    EXPECT_EQ(Stored(kThesaurus, u"REGDIC1"), u"C:\\DIC\\Qdsame3.dsi");
    EXPECT_EQ(Call(u"GETTHESAURUSUSEDIC"), u"D:\\user.dsi");

    // The entry in use names no entry: no dictionary.
    StoreText(RegistryRoot::CurrentUser, kThesaurus, u"USEDIC", u"REGDIC42");
    EXPECT_EQ(Call(u"GETTHESAURUSUSEDIC"), u"");

    // The repair puts the defaults back over anything else.
    StoreText(RegistryRoot::CurrentUser, kThesaurus, u"Foreign", u"x");
    // The key holds 13 values at this point, with USEDIC naming a missing entry. The repair brings
    // it back to 12, which takes the foreign value out, and resets USEDIC to REGDIC1. The path is
    // given relative to kMaker.
    Call(u"REPAIRTHESAURUSREGKEY", u"\\Common\\Thesaurus");
    EXPECT_EQ(StoredCount(kThesaurus), 12u);
    EXPECT_EQ(Stored(kThesaurus, u"Foreign"), u"<none>");
    EXPECT_EQ(Stored(kThesaurus, u"USEDIC"), u"REGDIC1");
}

TEST_F(AppPropertiesTest, FolderServerAndPathProcedures) {
    StoreText(RegistryRoot::CurrentUser, std::u16string(kMaker) + u"\\COMMON\\Setup\\Folder", u"Vllib32", u"C:\\VLLIB");
    CMacroValue path;
    CMacroValue found;
    // The two results come back separately: whether the folder was found is the return value, and
    // the path is written through the reference argument. The stored folder has no closing
    // backslash, and the procedure adds one.
    CallProcedure(u"DIZEZ_REGSEARCHFOLDERPATH", &found, CMacroArgSpec().SetWide(u"Vllib32"),
                  CMacroArgSpec().SetValueRef(&path));
    EXPECT_TRUE(found.ToBool());
    EXPECT_EQ(Text(path), u"C:\\VLLIB\\");

    // The empty name is the key's default value. The procedure is given only the class name and
    // has to find the server's path below it in the local machine's classes.
    StoreText(RegistryRoot::LocalMachine, u"Software\\Classes\\Kelto.Chart\\Protocol\\StdFileEditing\\server", u"",
              u"C:\\Program\\chart.exe");
    EXPECT_EQ(Call(u"SEARCHFILEPATH", u"Kelto.Chart"), u"C:\\Program\\chart.exe");

    struct Split {
        const char16_t* path;
        const char16_t* folder;
        const char16_t* file;
    };
    // The split falls after the last backslash, which stays with the folder, so folder and file
    // joined give the original path again. A bare file name has an empty folder, and a path ending
    // in a backslash has an empty file name.
    for (const Split& item : {Split{u"C:\\Docs\\report.qxw", u"C:\\Docs\\", u"report.qxw"},
                              Split{u"report.qxw", u"", u"report.qxw"}, Split{u"D:\\Docs\\", u"D:\\Docs\\", u""}}) {
        EXPECT_EQ(Call(u"DIZEZ_FILGETPATHNAME", item.path), item.folder);
        EXPECT_EQ(Call(u"DIZEZ_FILGETFILENAME", item.path), item.file);
    }

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "app_properties_exists.txt";
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fclose(out);
    const std::u16string existing = file.u16string();
    CallProcedure(u"DIZEZ_FILEXISTFILE", &found, CMacroArgSpec().SetWide(existing.c_str()));
    EXPECT_TRUE(found.ToBool());
    std::filesystem::remove(file);
    // The same path is asked for again once the file is gone, so the file's existence is the only
    // thing that differs between the two answers.
    CallProcedure(u"DIZEZ_FILEXISTFILE", &found, CMacroArgSpec().SetWide(existing.c_str()));
    EXPECT_FALSE(found.ToBool());
}

TEST_F(AppPropertiesTest, WholeKeyWriteByArrayHoldsExactlyTheData) {
    const std::u16string key = std::u16string(kMaker) + u"\\Common\\Sample";
    // A value that is not in the data written below; its absence afterwards shows that the key is
    // replaced as a whole, unlike the merging of the thesaurus settings.
    StoreText(RegistryRoot::CurrentUser, key, u"Old", u"gone");
    CMacroValue data;
    data.MakeArray();
    data.GetArray()->Slot(MacroArray::Key{std::u16string(u"Count")}).SetLong(4);
    SetTextValue(data.GetArray()->Slot(MacroArray::Key{std::u16string(u"Name")}), u"leaf");
    CallProcedure(u"WRITEREGDATABYARRAY", nullptr, CMacroArgSpec().SetWide(u"\\Common\\Sample"),
                  CMacroArgSpec().SetArray(data.GetArray()));
    EXPECT_EQ(StoredCount(key), 2u);
    EXPECT_EQ(Stored(key, u"Count"), u"4");
    EXPECT_EQ(Stored(key, u"Name"), u"leaf");
    EXPECT_EQ(Stored(key, u"Old"), u"<none>");
}

TEST_F(AppPropertiesTest, MacroFileChangeMakesANewFileAndRefusesOneWithoutMacros) {
    ASSERT_EQ(objects_.SystemLibraryResult(), plat::S_OK);
    const std::u16string files = std::u16string(kProfile) + u"\\General\\File";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "app_properties_macro_file";
    std::filesystem::create_directories(folder);
    const std::filesystem::path made = folder / "made.mtx";
    // Removes what an earlier run may have left, so that the file found after the call must have
    // been made by the procedure. Removing a file that does not exist is not an error here.
    std::filesystem::remove(made);
    CMacroValue result;
    CallProcedure(u"SETMACROFILENAME", &result, CMacroArgSpec().SetWide(made.u16string().c_str()));
    EXPECT_EQ(result.ToLong(), 0);
    EXPECT_TRUE(std::filesystem::exists(made));
    EXPECT_EQ(Stored(files, u"MACRO"), made.u16string());

    // A file that holds no macros stops the change (here the load's error passes on); the name
    // stays.
    const std::filesystem::path garbage = folder / "garbage.mtx";
    std::FILE* out = std::fopen(garbage.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("not macros", out);
    std::fclose(out);
    // The name is written only once the file has loaded, so after the throw the registry must
    // still name made.mtx. The error is reset first so that the checks below start without it.
    EXPECT_THROW(CallProcedure(u"SETMACROFILENAME", &result, CMacroArgSpec().SetWide(garbage.u16string().c_str())),
                 kelto::CMacroException);
    kelto::ResetMacroError();
    EXPECT_EQ(Stored(files, u"MACRO"), made.u16string());
    std::filesystem::remove_all(folder);
}

TEST_F(AppPropertiesTest, IconTableIsTheToolboxSmallTableMadeOnce) {
    ASSERT_EQ(objects_.SystemLibraryResult(), plat::S_OK);
    CMacroValue first;
    CMacroValue second;
    CallProcedure(u"GETICONTABLE", &first);
    CallProcedure(u"GETICONTABLE", &second);
    ASSERT_EQ(first.GetType(), kelto::macro_type::kObject);
    // The same pointer from both calls shows that the second one hands out the existing table
    // instead of making another.
    EXPECT_EQ(first.GetObject(), second.GetObject());
    const auto table = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(first.GetObject()));
    CMacroValue size;
    ASSERT_TRUE(GetPropertyByName(*table, u"CurrentSize", size));
    // The size tells which of the tables was handed out: 24 is what the small one reports.
    EXPECT_EQ(size.ToLong(), 24);
}

}  // namespace
}  // namespace klib::test
