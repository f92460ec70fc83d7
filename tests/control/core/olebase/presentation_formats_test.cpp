// The presentation format chosen for a class from what it registers: the first OLE's request
// lists and the second OLE's registered get formats.
#include "control/core/olebase/presentation_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/clipboard_formats.h"
#include "platform/registry/registry.h"
#include "tests/support/null_class_factory.h"

namespace vlk {
namespace {

// Writes registry entries for a made-up class and asks which presentation format is chosen for it.
// A class with an Ole1Class key is judged by the request list under its ProgID, another one by its
// numbered GetSet entries, and the metafile picture is the answer when neither names a usable
// format. The fixture puts a registry of its own in place for each test.
constexpr plat::CLSID kFormatTestClass{0x51AB0001, 7, 8, {1, 2, 3, 4, 5, 6, 7, 9}};
constexpr char16_t kProgId[] = u"Kelto.FormatTest.1";

class PresentationFormatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is swapped before the class is registered, and TearDown undoes the two in
        // reverse order, so the class is only ever known while the test's registry is installed.
        previous_ = plat::InstallRegistry(&registry_);
        ASSERT_EQ(plat::TheClassRegistry().RegisterClass(kFormatTestClass, kProgId, &factory_), plat::S_OK);
        const std::string braced = kFormatTestClass.ToString();
        // The id's text is plain ASCII, so widening it character by character is enough.
        classKey_ = u"CLSID\\" + std::u16string(braced.begin(), braced.end());
    }
    void TearDown() override {
        static_cast<void>(plat::TheClassRegistry().UnregisterClass(kFormatTestClass));
        plat::InstallRegistry(previous_);
    }
    void Set(const std::u16string& path, const std::u16string& text) {
        // The empty value name addresses the key's default value, which is where these entries are
        // kept.
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::ClassesRoot, path, u"", plat::RegistryValue::String(text)),
                  plat::RegStatus::Success);
    }
    // The class as one of the first OLE asking for the formats listed.
    void Ole1Requests(const std::u16string& list) {
        Set(classKey_ + u"\\Ole1Class", u"FormatTest");
        Set(std::u16string(kProgId) + u"\\protocol\\StdFileEditing\\RequestDataFormats", list);
    }
    // The class as one of the second OLE with the get formats given ("format,aspect,medium,direction").
    void Ole2Registers(const std::vector<std::u16string>& entries) {
        for (size_t i = 0; i < entries.size(); ++i) {
            // The subkeys are single digits counted from "0", so ten entries are the limit. A
            // shorter list leaves the higher entries of an earlier call in place.
            Set(classKey_ + u"\\DataFormats\\GetSet\\" + std::u16string(1, static_cast<char16_t>(u'0' + i)), entries[i]);
        }
    }

    // Made anew with the fixture for each test, so the Ole1Class key set in one test cannot turn
    // the class into one of the first OLE in another.
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    test_support::NullClassFactory factory_;
    std::u16string classKey_;
};

TEST_F(PresentationFormatsTest, TheFirstOlesRequestListChoosesTheFormat) {
    const CPresentationFormats formats;
    struct Case {
        std::u16string list;
        uint32_t format;
    };
    // The first name that is known wins: spaces round it are dropped, case does not matter, and
    // names such as Native or empty entries are passed over.
    const Case cases[] = {
        {u" CF_DIB , CF_METAFILEPICT", plat::CF_BITMAP},  // a DIB is asked for as a bitmap
        {u"vlsnapshot32", plat::RegisterClipboardFormat(u"VLSnapShot32")},
        {u"Native,,  ,cf_enhmetafile", plat::CF_ENHMETAFILE},
        {u"Native, ObjectLink", plat::CF_METAFILEPICT},  // nothing named: the metafile picture
        {u"", plat::CF_METAFILEPICT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list.begin(), c.list.end()));
        Ole1Requests(c.list);
        EXPECT_TRUE(IsOle1Class(kFormatTestClass));
        const plat::FormatEtc chosen = formats.ChooseFormat(kFormatTestClass);
        EXPECT_EQ(chosen.format, c.format);
        EXPECT_EQ(chosen.aspect, plat::DVASPECT_CONTENT);
        EXPECT_EQ(chosen.index, -1);
    }
}

TEST_F(PresentationFormatsTest, TheSecondOlesRegisteredGetFormatsChooseTheFormat) {
    const CPresentationFormats formats;
    EXPECT_TRUE(CPresentationFormats::IsOle2Class(kFormatTestClass));
    EXPECT_EQ(formats.ChooseFormat(kFormatTestClass).format, plat::CF_METAFILEPICT) << "nothing registered";
    Ole2Registers({u"1,1,1,3"});  // text only
    EXPECT_EQ(formats.ChooseFormat(kFormatTestClass).format, plat::CF_METAFILEPICT);
    // The last number is the direction, 1 for get, 2 for set and 3 for both. Text is no picture
    // and the DIB can only be set, so the choice falls on the third entry, ahead of the metafile
    // in the fourth.
    Ole2Registers({u"1,1,1,3", u"8,1,1,2", u"VLSnapShot32,1,1,1", u"3,1,32,1"});  // a DIB only set
    EXPECT_EQ(formats.ChooseFormat(kFormatTestClass).format, plat::RegisterClipboardFormat(u"VLSnapShot32"));
    // Entries 2 and 3 of the call before are still registered. The DIB wins because its entry 1,
    // now with direction 3, comes before them.
    Ole2Registers({u"1,1,1,3", u"8,1,1,3"});
    const plat::FormatEtc dib = formats.ChooseFormat(kFormatTestClass);
    EXPECT_EQ(dib.format, plat::CF_DIB);
    EXPECT_EQ(dib.tymed, plat::TYMED_HGLOBAL);
}

TEST(PresentationFormatNamesTest, TokensDropSpacesAndEmptyEntries) {
    // Spaces inside a name go as well, so "b c" becomes "bc"; the doubled and the trailing comma
    // add no empty names.
    EXPECT_EQ(CPresentationFormats::Tokens(u" a , b c,,d ,"), (std::vector<std::u16string>{u"a", u"bc", u"d"}));
    EXPECT_TRUE(CPresentationFormats::Tokens(u" , ,").empty());
}

}  // namespace
}  // namespace vlk
