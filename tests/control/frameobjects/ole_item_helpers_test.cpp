// What an embedded item answers about its class from its object and the OLE registry: verbs by
// number and name, user types with their fallbacks, the registry's icon and label, the classes
// its data converts to, and the installer's file-group settings.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/frames/client_document.h"
#include "control/frames/icon_label.h"
#include "control/frames/ole_item_helpers.h"
#include "platform/com/class_registry.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/registry/registry.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace {

using namespace ole_helpers;

constexpr plat::RegistryRoot kClasses = plat::RegistryRoot::ClassesRoot;

// Widening character by character is enough here, because the text of a class id is plain ASCII.
std::u16string ClassKey(const plat::CLSID& clsid) {
    const std::string text = clsid.ToString();
    return u"CLSID\\" + std::u16string(text.begin(), text.end());
}

// Gives class ids that differ in the first field only: Other(1) starts with 0x4B454C81, Other(2)
// with 0x4B454C82.
plat::CLSID Other(uint32_t n) { return plat::CLSID{0x4B454C80u + n, 0x78, 0x78, {0, 0, 0, 0, 0, 0, 0, 2}}; }

class OleItemHelpersTest : public testing::FrameControllerFixture {
protected:
    void SetUp() override {
        FrameControllerFixture::SetUp();
        // The swap comes before the servers are registered and the item is made, so both run
        // against the test's registry. TearDown runs even if an ASSERT below fails, so the
        // previous registry still comes back.
        previous_ = plat::InstallRegistry(&registry_);
        ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
        item = controller->CreateItemFromProgID(plat::objects::kTestPictureProgId, false);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->HasObject());
    }
    void TearDown() override {
        // The items go while their servers are still registered and the test's registry is still
        // installed.
        if (CVireClientDoc* items = frames->GetClientDocument()) items->DeleteAllItems();
        plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
        // registry_ dies with the fixture; left installed, it would be a dangling pointer for the
        // next test.
        plat::InstallRegistry(previous_);
    }
    // A failed ASSERT returns from this helper only; the calling test runs on with its failure
    // recorded.
    void Set(plat::RegistryRoot root, const std::u16string& path, const std::u16string& name, plat::RegistryValue value) {
        ASSERT_EQ(registry_.SetValue(root, path, name, std::move(value)), plat::RegStatus::Success);
    }
    void SetDefault(const std::u16string& path, const std::u16string& text) {
        Set(kClasses, path, u"", plat::RegistryValue::String(text));
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    CVadFrameInfo* item = nullptr;
    CVadFrameInfo bare{-1};  // no object, no storage
};

// GetVerbId and GetVerbName take a position counted from 1 and answer with the verb's own id or
// name. Position 2 gives id 1, "Recolour"; positions 0 and 3 lie outside the two verbs and give
// kNoVerb and -2.
TEST_F(OleItemHelpersTest, VerbsByNumberAndName) {
    // The test picture's verbs: 0 "Edit", 1 "Recolour".
    EXPECT_EQ(CountVerbs(*item), 2);
    EXPECT_EQ(CountVerbs(bare), -1);
    struct IdCase {
        int32_t n;
        int32_t id;
        int32_t nameResult;
        std::u16string name;
    };
    for (const IdCase& c : {IdCase{1, 0, 0, u"Edit"}, IdCase{2, 1, 0, u"Recolour"}, IdCase{3, kNoVerb, -2, u""},
                            IdCase{0, kNoVerb, -2, u""}}) {
        EXPECT_EQ(GetVerbId(*item, c.n), c.id) << c.n;
        std::u16string name;
        EXPECT_EQ(GetVerbName(*item, c.n, name), c.nameResult) << c.n;
        EXPECT_EQ(name, c.name) << c.n;
    }
    std::u16string name;
    // The two failures differ: -1 means there is no object, -2 above means an object without such
    // a verb.
    EXPECT_EQ(GetVerbName(bare, 1, name), -1);
    EXPECT_EQ(GetVerbId(bare, 1), kNoVerb);
    // The search answers with the id, not the position: "Recolour" stands at position 2 and is
    // found as 1.
    EXPECT_EQ(FindVerbByName(*item, u"Recolour"), 1);
    EXPECT_EQ(FindVerbByName(*item, u"Edit"), 0);
    EXPECT_EQ(FindVerbByName(*item, u"Print"), 0) << "no match answers as verb 0 does";
    EXPECT_EQ(FindVerbByName(bare, u"Edit"), kNoVerb);
}

TEST_F(OleItemHelpersTest, UserTypeFallsBackButIsNeverEmpty) {
    std::u16string name;
    ASSERT_EQ(GetUserTypeWithFallback(*item, kUserTypeFull, true, name), 1);
    EXPECT_EQ(name, u"Kelto Test Picture") << "the object's own comes first";
    ASSERT_EQ(GetUserTypeWithFallback(bare, kUserTypeFull, false, name), 1);
    EXPECT_EQ(name, u"不明");
    // The flag adds the word for "object" to a fallback: 不明 becomes 不明オブジェクト, and the registry's
    // 未知の below becomes 未知のオブジェクト. The result is 1 for fallbacks too, so it does not show where
    // the text came from.
    ASSERT_EQ(GetUserTypeWithFallback(bare, kUserTypeFull, true, name), 1);
    EXPECT_EQ(name, u"不明オブジェクト");
    SetDefault(u"SoftWare\\Microsoft\\OLE2\\UnknownUserType", u"未知の");
    ASSERT_EQ(GetUserTypeWithFallback(bare, kUserTypeShort, true, name), 1);
    EXPECT_EQ(name, u"未知のオブジェクト");
    ASSERT_EQ(GetUserTypeWithFallback(bare, kUserTypeShort, false, name), 1);
    EXPECT_EQ(name, u"未知の");
}

TEST_F(OleItemHelpersTest, IconSourceFromTheRegistryAndItsFallbacks) {
    const std::u16string key = ClassKey(plat::objects::kTestPictureClsid);
    // Each call fills a new label, so nothing from an earlier lookup can pass for an answer.
    const auto source = [this](const CVadFrameInfo& of) {
        CIconLabel label;
        GetIconSourceFromRegistry(of, label);
        return std::tuple(label.GetIconFile(), label.GetIconIndex(), label.GetLabel());
    };
    using Source = std::tuple<std::u16string, int32_t, std::u16string>;
    EXPECT_EQ(source(*item), (Source{u" ", 0, u" "})) << "nothing registered: a blank icon and label";
    EXPECT_EQ(source(bare), (Source{u" ", 0, u" "})) << "no class";
    SetDefault(key, u"テスト画像");
    // The ProgID gets a different name from the class key, so the label expected below shows that
    // the class key's name wins.
    SetDefault(std::u16string(plat::objects::kTestPictureProgId), u"Picture by ProgID");
    SetDefault(std::u16string(plat::objects::kTestPictureProgId) + u"\\protocol\\StdFileEditing\\server", u"picture.exe");
    EXPECT_EQ(source(*item), (Source{u"picture.exe", 0, u"テスト画像"})) << "no DefaultIcon: the server, the label kept";
    // The file is what stands before the comma, and the number ends at the first character that is
    // no digit: "12x" reads as 12. The server registered above no longer counts.
    SetDefault(key + u"\\DefaultIcon", u"pictures.dll,12x");
    EXPECT_EQ(source(*item), (Source{u"pictures.dll", 12, u"テスト画像"}));
    SetDefault(key + u"\\DefaultIcon", u"pictures.dll");
    EXPECT_EQ(source(*item), (Source{u"pictures.dll", 0, u"テスト画像"})) << "without a comma the index is 0";
}

TEST_F(OleItemHelpersTest, ConvertListNamesTheClassesThatTakeTheNativeFormat) {
    SetDefault(ClassKey(plat::objects::kTestPictureClsid) + u"\\DataFormats\\DefaultFile", u"KeltoPicture");
    std::u16string format;
    // The name is read back, and the lists below are built from it, so the test does not depend on
    // how the helper derives it.
    ASSERT_TRUE(GetStorageFormatName(*item, format));
    struct Class {
        uint32_t n;
        const char16_t* name;
        const char16_t* progId;  // empty: none
        const char16_t* readable;
        const char16_t* readwritable;
    };
    // The format stands between two others, so finding it takes a real split of the list. The
    // string must outlive the table below, which keeps pointers into it.
    const std::u16string lists = u"Biff5," + format + u",Text";
    const Class classes[] = {
        {1, u"Alpha", u"Kelto.Alpha.1", lists.c_str(), u""},
        {2, u"Beta", u"Kelto.Beta.1", u"", format.c_str()},
        {3, u"No ProgID", u"", lists.c_str(), lists.c_str()},
        {4, u"Other format", u"Kelto.Delta.1", u"Biff5,Text", u"Biff5"},
    };
    for (const Class& c : classes) {
        const std::u16string key = ClassKey(Other(c.n));
        SetDefault(key, c.name);
        // An empty field leaves the key out altogether; it does not write an empty value.
        if (*c.progId != 0) SetDefault(key + u"\\ProgID", c.progId);
        if (*c.readable != 0) SetDefault(key + u"\\Conversion\\Readable\\Main", c.readable);
        if (*c.readwritable != 0) SetDefault(key + u"\\Conversion\\Readwritable\\Main", c.readwritable);
    }
    // The item's own class, listing its own format, is not repeated.
    SetDefault(ClassKey(plat::objects::kTestPictureClsid) + u"\\Conversion\\Readable\\Main", format);
    const auto names = [this](bool readable) {
        std::vector<std::u16string> out;
        for (const ConvertEntry& entry : FillConvertList(*item, readable)) out.push_back(entry.progId + u"=" + entry.userType);
        return out;
    };
    // The item's own entry comes first in both lists. Alpha is only readable and Beta only
    // readwritable, so each shows up in one list; the class without a ProgID is dropped although
    // both its lists match.
    const std::u16string self = std::u16string(plat::objects::kTestPictureProgId) + u"=Kelto Test Picture";
    EXPECT_EQ(names(true), (std::vector<std::u16string>{self, u"Kelto.Alpha.1=Alpha"}));
    EXPECT_EQ(names(false), (std::vector<std::u16string>{self, u"Kelto.Beta.1=Beta"}));
    EXPECT_EQ(FillConvertList(bare, true).size(), 1u) << "without a format only the item itself";
}

TEST_F(OleItemHelpersTest, CommaListsAndFileGroupSettings) {
    struct Case {
        std::u16string_view list, name;
        int32_t index;
    };
    // The comparison ignores case, and an empty entry keeps its place: in "a,,b" the empty name is
    // found at 1.
    for (const Case& c : {Case{u"a,b,c", u"b", 1}, Case{u"a,b,c", u"d", -1}, Case{u"Biff5", u"biff5", 0},
                          Case{u"", u"x", -1}, Case{u"a,,b", u"", 1}}) {
        EXPECT_EQ(FindInCommaList(c.list, c.name), c.index) << std::string(c.list.begin(), c.list.end());
    }
    constexpr char16_t kKey[] = u"SOFTWARE\\VizaRidire\\Common\\SETUP\\FileGroupSelection";
    // 77 is neither 0 nor 1, so an untouched value can be told from one that was read.
    uint32_t value = 77;
    EXPECT_EQ(ReadFileGroupSelection(u"10017", value), 0);
    EXPECT_EQ(value, 77u) << "no key: the value is left alone";
    ASSERT_EQ(registry_.CreateKey(plat::RegistryRoot::LocalMachine, kKey), plat::RegStatus::Success);
    // The result tells whether the key exists, not the setting: 1 comes back although the value is
    // missing.
    EXPECT_EQ(ReadFileGroupSelection(u"10017", value), 1);
    EXPECT_EQ(value, 0u) << "a missing setting reads 0";
    Set(plat::RegistryRoot::LocalMachine, kKey, u"10017", plat::RegistryValue::Dword(1));
    EXPECT_EQ(ReadFileGroupSelection(u"10017", value), 1);
    EXPECT_EQ(value, 1u);
}

}  // namespace
}  // namespace vlk
