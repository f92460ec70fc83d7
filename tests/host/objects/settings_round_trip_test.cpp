// The library's settings procedures over the host's Registry object and its ARRAYSRCOR: values
// written and read back by name and as whole keys, a key holding exactly the values it is given,
// papers removed only when they hold strings, the conversion of REGWRITEDATAFILTER.
#include <gtest/gtest.h>

#include <string>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "platform/registry/registry.h"
#include "tests/host/objects/repair_fixture.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr std::u16string_view kDraftKey = u"SOFTWARE\\VizaRidire\\KELTOHOME\\1.0\\USER\\System\\Pane\\Draft";
constexpr std::u16string_view kPaperKey = u"SOFTWARE\\VizaRidire\\COMMON\\Printer\\Paper";

// Returns a copy, because the view points into the local string, which ends with the function.
std::u16string TextOf(const CMacroValue& value) {
    kelto::CMacroString text;
    value.ToString(text);
    return std::u16string(text.View());
}

class SettingsRoundTripTest : public ::testing::Test {
protected:
    // objects_ is built before the body runs, so the host's objects exist by the time the test's
    // registry is made current.
    SettingsRoundTripTest() { previous_ = plat::InstallRegistry(&registry_); }
    ~SettingsRoundTripTest() override {
        // One test switches to a school edition, which changes the profile path of later calls.
        // Setting it back here works even when that test stops at a failed assertion.
        klib::StoreHostEdition(klib::host_edition::kHome);
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    // Null when the key or the name is missing. The value is static, so a result is good only
    // until the next call, which overwrites it; two results cannot be held side by side.
    const plat::RegistryValue* Stored(std::u16string_view key, std::u16string_view name) {
        static plat::RegistryValue value;
        if (registry_.QueryValue(plat::RegistryRoot::CurrentUser, key, name, value) != plat::RegStatus::Success) {
            return nullptr;
        }
        return &value;
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    const HostObjects objects_;
};

TEST_F(SettingsRoundTripTest, NamedValuesGoAndComeBack) {
    ASSERT_EQ(objects_.SystemLibraryResult(), plat::S_OK);
    klib::CallProcedure(u"SETREGPANEDRAFT", nullptr, CMacroArgSpec().SetWide(u"Zoom"), CMacroArgSpec().SetLong(150));
    klib::CallProcedure(u"SETREGPANEDRAFT", nullptr, CMacroArgSpec().SetWide(u"Font"), CMacroArgSpec().SetWide(u"明朝"));
    CMacroValue result;
    klib::CallProcedure(u"GETREGPANEDRAFT", &result, CMacroArgSpec().SetWide(u"Zoom"));
    // A number has to come back as a long and not as its text, so the type is checked before the
    // value.
    EXPECT_EQ(result.GetType(), kelto::macro_type::kLong);
    EXPECT_EQ(result.ToLong(), 150);
    klib::CallProcedure(u"GETREGPANEDRAFT", &result, CMacroArgSpec().SetWide(u"Font"));
    EXPECT_EQ(TextOf(result), u"明朝");
    ASSERT_NE(Stored(kDraftKey, u"Zoom"), nullptr);
    // Looks past the library into the registry itself: the long was stored as a dword.
    EXPECT_EQ(*Stored(kDraftKey, u"Zoom")->AsDword(), 150u);

    // A name the key lacks reads empty; a double by name writes nothing.
    klib::CallProcedure(u"GETREGPANEDRAFT", &result, CMacroArgSpec().SetWide(u"Missing"));
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
    klib::CallProcedure(u"SETREGPANEDRAFT", nullptr, CMacroArgSpec().SetWide(u"Ratio"), CMacroArgSpec().SetDouble(2.5));
    EXPECT_EQ(Stored(kDraftKey, u"Ratio"), nullptr);

    // Without a name: the whole key's values.
    klib::CallProcedure(u"GETREGPANEDRAFT", &result);
    ASSERT_EQ(result.GetType(), kelto::macro_type::kArray);
    // Zoom and Font. The read of Missing has not created a value, and the refused Ratio has left
    // none.
    EXPECT_EQ(result.GetArray()->Count(), 2u);
}

TEST_F(SettingsRoundTripTest, WholeArrayWriteMergesIntoTheKey) {
    klib::CallProcedure(u"SETREGPANEDRAFT", nullptr, CMacroArgSpec().SetWide(u"Zoom"), CMacroArgSpec().SetLong(150));
    CMacroValue values;
    values.MakeArray();
    values.GetArray()->Slot(MacroArray::Key{std::u16string(u"Mode")}).SetLong(2);
    values.GetArray()->Slot(MacroArray::Key{std::u16string(u"Zoom")}).SetLong(75);
    klib::CallProcedure(u"SETREGPANEDRAFT", nullptr, CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetArray(values.GetArray()));
    // Zoom goes from 150 to 75 and Mode is added, both from the one array.
    EXPECT_EQ(*Stored(kDraftKey, u"Zoom")->AsDword(), 75u);
    EXPECT_EQ(*Stored(kDraftKey, u"Mode")->AsDword(), 2u);
    // A long without a name writes nothing.
    klib::CallProcedure(u"SETREGPANEDRAFT", nullptr, CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetLong(9));
    // Still the 75 of the array, so the 9 went nowhere.
    EXPECT_EQ(*Stored(kDraftKey, u"Zoom")->AsDword(), 75u);
}

// Works on the Registry object itself, where a write replaces the key's values, unlike the merging
// procedure above.
TEST_F(SettingsRoundTripTest, SetKeyArrayLeavesOnlyTheGivenValues) {
    ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, kDraftKey, u"Old", plat::RegistryValue::Dword(1)),
              plat::RegStatus::Success);
    // Written from below the maker's key, with a leading backslash; it names the same key as
    // kDraftKey.
    const std::u16string path = u"\\KELTOHOME\\1.0\\USER\\System\\Pane\\Draft";
    CMacroValue keyArray;
    keyArray.MakeArray();
    // Two levels are needed: the outer array has the path as its key, the inner one has the names
    // of the values.
    CMacroValue& inner = keyArray.GetArray()->Slot(MacroArray::Key{path});
    inner.MakeArray();
    // Number keys 0 and 1 with values from 0 to 255 form a row of bytes, which is stored as just
    // those two bytes, 7 and 255.
    CMacroValue& bytes = inner.GetArray()->Slot(MacroArray::Key{std::u16string(u"Bytes")});
    bytes.MakeArray();
    bytes.GetArray()->Slot(MacroArray::Key{0}).SetLong(7);
    bytes.GetArray()->Slot(MacroArray::Key{1}).SetLong(255);
    const auto registry = klib::GetGlobalObject(u"Registry");
    ASSERT_TRUE(registry);
    ASSERT_TRUE(klib::CallMethodByName(*registry, u"VLRegSetAArrayBin", nullptr, CMacroArgSpec().SetWide(path.c_str()),
                                       CMacroArgSpec().SetArray(keyArray.GetArray())));
    // Old was in the key but not in the array, so it has been removed.
    EXPECT_EQ(Stored(kDraftKey, u"Old"), nullptr);
    EXPECT_EQ(*Stored(kDraftKey, u"Bytes")->AsBinary(), (std::vector<uint8_t>{7, 255}));

    // A value that does not fit (arrays nested deeper than a blob keeps) changes nothing.
    CMacroValue* level = &bytes.GetArray()->Slot(MacroArray::Key{2});
    // Hangs ten arrays inside one another under a third entry, with a long at the innermost one.
    // Bytes is then no longer a row of bytes and would have to be kept as a nested array.
    for (int depth = 0; depth < 10; ++depth) {
        level->MakeArray();
        level = &level->GetArray()->Slot(MacroArray::Key{1});
    }
    level->SetLong(1);
    EXPECT_THROW(static_cast<void>(klib::CallMethodByName(*registry, u"VLRegSetAArrayBin", nullptr,
                                                          CMacroArgSpec().SetWide(path.c_str()),
                                                          CMacroArgSpec().SetArray(keyArray.GetArray()))),
                 kelto::CMacroException);
    // A value of the wrong shape reports a type mismatch, while a bad path reports an invalid
    // call.
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kTypeMismatch);
    // The two bytes of the first write are still there, so the value was judged before the key was
    // emptied for the new content.
    EXPECT_EQ(Stored(kDraftKey, u"Bytes")->AsBinary()->size(), 2u);
}

TEST_F(SettingsRoundTripTest, ArraysOtherThanBytesComeBackWhole) {
    const std::u16string path = u"\\KELTOHOME\\1.0\\USER\\System\\Pane\\Draft";
    const auto registry = klib::GetGlobalObject(u"Registry");
    ASSERT_TRUE(registry);
    CMacroValue keyArray;
    keyArray.MakeArray();
    CMacroValue& inner = keyArray.GetArray()->Slot(MacroArray::Key{path});
    inner.MakeArray();
    CMacroValue& entry = inner.GetArray()->Slot(MacroArray::Key{std::u16string(u"Path1")});
    entry.MakeArray();
    // A text, a number above 255, a text key and a negative key follow. A row of bytes could hold
    // none of them, so the array must be stored in a form that keeps types and keys.
    klib::SetTextValue(entry.GetArray()->Slot(MacroArray::Key{1}), u"報告書.qkd");
    entry.GetArray()->Slot(MacroArray::Key{2}).SetLong(300);
    entry.GetArray()->Slot(MacroArray::Key{std::u16string(u"Nested")}).MakeArray();
    entry.GetArray()->Find(MacroArray::Key{std::u16string(u"Nested")})->GetArray()->Slot(MacroArray::Key{-1}).SetLong(-5);
    ASSERT_TRUE(klib::CallMethodByName(*registry, u"VLRegSetAArrayBin", nullptr, CMacroArgSpec().SetWide(path.c_str()),
                                       CMacroArgSpec().SetArray(keyArray.GetArray())));
    // The array still ends up as one binary value and is not spread over subkeys.
    ASSERT_NE(Stored(kDraftKey, u"Path1")->AsBinary(), nullptr);

    CMacroValue read;
    ASSERT_TRUE(klib::CallMethodByName(*registry, u"VLRegGetAArrayBin", &read, CMacroArgSpec().SetWide(path.c_str())));
    const CMacroValue* back = read.GetArray()->Find(MacroArray::Key{path})->GetArray()->Find(
        MacroArray::Key{std::u16string(u"Path1")});
    // Checked before the entries are looked up, since the same stored value could also come back
    // as a list of its bytes, as it does below.
    ASSERT_TRUE(back && back->GetType() == kelto::macro_type::kArray);
    kelto::CMacroString text;
    back->GetArray()->Find(MacroArray::Key{1})->ToString(text);
    EXPECT_EQ(text.View(), u"報告書.qkd");
    EXPECT_EQ(back->GetArray()->Find(MacroArray::Key{2})->ToLong(), 300);
    const CMacroValue* nested = back->GetArray()->Find(MacroArray::Key{std::u16string(u"Nested")});
    ASSERT_TRUE(nested && nested->GetType() == kelto::macro_type::kArray);
    // The negative key and the negative number both survive, one level down.
    EXPECT_EQ(nested->GetArray()->Find(MacroArray::Key{-1})->ToLong(), -5);

    // Bytes that only begin like such an array, cut short or with bytes behind it, read as bytes.
    std::vector<uint8_t> blob = *Stored(kDraftKey, u"Path1")->AsBinary();
    // Four bytes leave only the beginning, one byte less cuts the end, and one byte more adds a
    // zero behind a complete array. The sizes refer to the copy in blob, which the writes in this
    // loop do not change.
    for (const size_t size : {size_t{4}, blob.size() - 1, blob.size() + 1}) {
        std::vector<uint8_t> damaged = blob;
        damaged.resize(size, 0);
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, kDraftKey, u"Path1",
                                     plat::RegistryValue::Binary(damaged)),
                  plat::RegStatus::Success);
        ASSERT_TRUE(
            klib::CallMethodByName(*registry, u"VLRegGetAArrayBin", &read, CMacroArgSpec().SetWide(path.c_str())));
        const CMacroValue* raw = read.GetArray()->Find(MacroArray::Key{path})->GetArray()->Find(
            MacroArray::Key{std::u16string(u"Path1")});
        ASSERT_TRUE(raw && raw->GetType() == kelto::macro_type::kArray) << size;
        // One element for each stored byte shows that the value was read as raw bytes. A damaged
        // array is therefore neither an error nor half decoded.
        EXPECT_EQ(raw->GetArray()->Count(), size) << size;
    }
}

TEST_F(SettingsRoundTripTest, RegistryPathsAndValueNamesMapBothWays) {
    const auto registry = klib::GetGlobalObject(u"Registry");
    ASSERT_TRUE(registry);
    // Digits written the way a number is written: this name comes back as the number key 12.
    ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, u"Software\\Classes\\X", u"12",
                                 plat::RegistryValue::String(u"twelve")),
              plat::RegStatus::Success);
    // The leading zero keeps this name a text key. If it became 12 as well, the two values would
    // fall on the same key and one would be lost.
    ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, u"Software\\Classes\\X", u"012",
                                 plat::RegistryValue::Dword(0xFFFFFFFF)),
              plat::RegStatus::Success);
    // A path may also begin with the name of a root, which reaches keys outside the maker's own.
    const std::u16string path = u"HKEY_LOCAL_MACHINE\\Software\\Classes\\X";
    CMacroValue keyArray;
    ASSERT_TRUE(klib::CallMethodByName(*registry, u"VLRegGetAArrayBin", &keyArray, CMacroArgSpec().SetWide(path.c_str())));
    const CMacroValue* values = keyArray.GetArray()->Find(MacroArray::Key{path});
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(TextOf(*values->GetArray()->Find(MacroArray::Key{12})), u"twelve");  // a number's name
    // A dword has no sign but a long has: 0xFFFFFFFF comes back as -1.
    EXPECT_EQ(values->GetArray()->Find(MacroArray::Key{std::u16string(u"012")})->ToLong(), -1);

    // A path neither under the maker's key nor under a root is refused.
    EXPECT_THROW(static_cast<void>(klib::CallMethodByName(*registry, u"VLRegGetAArrayBin", &keyArray,
                                                          CMacroArgSpec().SetWide(u"Software\\X"))),
                 kelto::CMacroException);
    // Tells a refused path from refused data, which gives a type mismatch.
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kInvalidCall);
}

TEST_F(SettingsRoundTripTest, PapersAreRemovedOnlyWhenTheyHoldStrings) {
    klib::CallProcedure(u"SETREGPRINTPAPER", nullptr, CMacroArgSpec().SetWide(u"A4W"), CMacroArgSpec().SetWide(u"210,297"));
    // A number in the paper key, which the removal below has to leave alone.
    klib::CallProcedure(u"SETREGPRINTPAPER", nullptr, CMacroArgSpec().SetWide(u"Count"), CMacroArgSpec().SetLong(5));
    klib::CallProcedure(u"DELETEREGPAPERITEM", nullptr, CMacroArgSpec().SetWide(u"Count"));
    // A name that the key lacks is passed over without an error.
    klib::CallProcedure(u"DELETEREGPAPERITEM", nullptr, CMacroArgSpec().SetWide(u"Nope"));
    EXPECT_NE(Stored(kPaperKey, u"Count"), nullptr);
    klib::CallProcedure(u"DELETEREGPAPERITEM", nullptr, CMacroArgSpec().SetWide(u"A4W"));
    EXPECT_EQ(Stored(kPaperKey, u"A4W"), nullptr);
    // Looked up again after the successful removal, to show that only the named paper went.
    EXPECT_NE(Stored(kPaperKey, u"Count"), nullptr);
}

TEST_F(SettingsRoundTripTest, FrameDecorationsReadAsOneArrayPerSubkey) {
    CMacroValue values;
    values.MakeArray();
    values.GetArray()->Slot(MacroArray::Key{std::u16string(u"Width")}).SetLong(3);
    // The name picks the subkey that receives the values, here Shadow with a Width of 3.
    klib::CallProcedure(u"SETREGFRAMEDECORATION", nullptr, CMacroArgSpec().SetWide(u"Shadow"),
                        CMacroArgSpec().SetArray(values.GetArray()));
    CMacroValue result;
    // Without a name the answer has one entry per subkey, and the entry's value is the array of
    // what that subkey holds.
    klib::CallProcedure(u"GETREGFRAMEDECORATION", &result);
    ASSERT_EQ(result.GetType(), kelto::macro_type::kArray);
    const CMacroValue* shadow = result.GetArray()->Find(MacroArray::Key{std::u16string(u"Shadow")});
    ASSERT_NE(shadow, nullptr);
    ASSERT_EQ(shadow->GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(shadow->GetArray()->Find(MacroArray::Key{std::u16string(u"Width")})->ToLong(), 3);
}

TEST_F(SettingsRoundTripTest, SchoolEditionsKeepProfilesApart) {
    // The edition has to be set before the write, because it decides under which profile the value
    // lands.
    klib::StoreHostEdition(klib::host_edition::kSchoolLower);
    klib::CallProcedure(u"SETREGUNDO", nullptr, CMacroArgSpec().SetWide(u"Count"), CMacroArgSpec().SetLong(20));
    plat::RegistryValue value;
    // Queried by its full path, since reading through the library would follow the edition and
    // could not show where the value is.
    EXPECT_EQ(registry_.QueryValue(plat::RegistryRoot::CurrentUser,
                                   u"SOFTWARE\\VizaRidire\\GLIMT\\1.0\\USER\\USERSL\\System\\Document\\Undo", u"Count",
                                   value),
              plat::RegStatus::Success);
    // Back in the home edition the same name reads empty: the 20 belongs to the other profile and
    // is not used as a fallback.
    klib::StoreHostEdition(klib::host_edition::kHome);
    CMacroValue result;
    klib::CallProcedure(u"GETREGUNDO", &result, CMacroArgSpec().SetWide(u"Count"));
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
}

TEST_F(SettingsRoundTripTest, FileHistoryWithoutPath1IsRepairedFromTheDefaultHistory) {
    auto fixture = kelto::AdoptDispatch(new CRepairFixture);
    // The fixture plays two parts: under this name it is the object that loads and unloads the
    // library, and as a procedure library it offers the procedures that are called in between.
    kelto::RegisterGlobalObject(u"Projects", fixture);
    kelto::RegisterProcedureLibrary(fixture);
    // The list is shared by the whole process, so it is emptied before the first call that counts.
    CRepairFixture::Calls().clear();
    // By name: never repaired.
    CMacroValue result;
    klib::CallProcedure(u"GETREGFILEHISTORY", &result, CMacroArgSpec().SetWide(u"Path1"));
    // Path1 is missing here as well, so the silence comes from asking by name and not from a
    // complete history.
    EXPECT_TRUE(CRepairFixture::Calls().empty());
    // Whole, without "Path1": repaired from the edition's default history, then read again.
    klib::CallProcedure(u"GETREGFILEHISTORY", &result);
    // The order is part of what is checked: the library is loaded before its procedures run and
    // unloaded after the last of them.
    const std::vector<std::u16string> expected = {u"load Lib_irgs", u"init",
                                                  u"repair \\KELTOHOME\\1.0\\System\\File\\History",
                                                  u"unload Lib_irgs"};
    EXPECT_EQ(CRepairFixture::Calls(), expected);
    ASSERT_EQ(result.GetType(), kelto::macro_type::kArray);
    // The fixture writes this text during the repair. It can only be in the result because the
    // history was read a second time afterwards.
    EXPECT_EQ(TextOf(*result.GetArray()->Find(MacroArray::Key{std::u16string(u"Path1")})), u"default");
    // Taken out again before the test ends, so that later calls by name do not reach this fixture.
    kelto::UnregisterProcedureLibrary(fixture.Get());
}

TEST_F(SettingsRoundTripTest, WriteDataFilterConvertsForTheKeys) {
    CMacroValue result;
    klib::CallProcedure(u"REGWRITEDATAFILTER", &result, CMacroArgSpec().SetBool(true));
    EXPECT_EQ(result.GetType(), kelto::macro_type::kLong);
    // True becomes 1 and not the -1 that stands for true elsewhere in these values.
    EXPECT_EQ(result.ToLong(), 1);
    // With 1 as second argument the same true comes back as the text 1 and not as a long.
    klib::CallProcedure(u"REGWRITEDATAFILTER", &result, CMacroArgSpec().SetBool(true), CMacroArgSpec().SetLong(1));
    EXPECT_EQ(result.GetType(), kelto::macro_type::kString);
    EXPECT_EQ(TextOf(result), u"1");
    // A registry dword cannot hold a fraction, so a double is turned into text without being
    // asked: 2.5 gives the text 2.5.
    klib::CallProcedure(u"REGWRITEDATAFILTER", &result, CMacroArgSpec().SetDouble(2.5));
    EXPECT_EQ(result.GetType(), kelto::macro_type::kString);
    EXPECT_EQ(TextOf(result), u"2.5");
    // A short is widened to a long and keeps its sign.
    klib::CallProcedure(u"REGWRITEDATAFILTER", &result, CMacroArgSpec().SetShort(-4));
    EXPECT_EQ(result.GetType(), kelto::macro_type::kLong);
    EXPECT_EQ(result.ToLong(), -4);
}

}  // namespace
}  // namespace khost::test
