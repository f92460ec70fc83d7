// The embedding tests: the word processor's own files and ProgIDs, the transfer formats that
// hold objects, and whether a class can be linked, followed through its TreatAs keys.

#include <gtest/gtest.h>

#include <string>

#include "control/frameobjects/ole_class_tests.h"
#include "platform/registry/registry.h"

namespace vlk {
namespace {

using namespace ole_class_tests;

TEST(OleClassTests, OwnFilesProgIdsAndObjectFormats) {
    struct Case {
        const char16_t* text;
        bool ownFile;
        bool ownProgId;
    };
    // File names go by the extension of the last path part in either case, so a directory called
    // dir.qxw does not count. ProgIDs go by how they start: QXW is enough with anything after it,
    // while QXD.Doc stops short of the word document. Hence qxd.document is an own ProgID although
    // card.qxd is not an own file.
    const Case cases[] = {
        {u"C:\\docs\\letter.QXW", true, false},
        {u"letter.qxw", true, false},
        {u"letter.qaw", true, false},
        {u"card.qkd", true, false},
        {u"card.qxd", false, false},
        {u"dir.qxw\\file", false, false},
        {u"a.qw", false, false},
        {u"QXW.Document.5", false, true},
        {u"QXWanything", false, true},
        {u"qxd.document", false, true},
        {u"QXD.Doc", false, false},
        {u"", false, false},
    };
    for (const Case& c : cases) {
        // A u16string cannot be streamed into the trace, so its length stands for it. Texts of
        // equal length, such as letter.qxw and letter.qaw, show the same trace.
        SCOPED_TRACE(std::u16string(c.text).size());
        EXPECT_EQ(IsOwnFile(c.text), c.ownFile);
        EXPECT_EQ(IsOwnProgID(c.text), c.ownProgId);
    }
    // The range starts below 0 and runs past the last object format, so values just outside are
    // refused as well.
    for (int32_t format = -1; format <= 16; ++format) {
        const bool object = format == 0 || format == 2 || format == 3 || format == 8 || format == 14;
        EXPECT_EQ(IsObjectFormat(format), object) << format;
    }
}

class CanLinkClassTest : public ::testing::Test {
protected:
    // The former registry is kept and put back in TearDown, because registry_ dies with the
    // fixture and must not stay installed.
    void SetUp() override { previous_ = plat::InstallRegistry(&registry_); }
    void TearDown() override { plat::InstallRegistry(previous_); }

    // Only the first field changes with n, so different numbers give different classes and keys
    // that do not touch each other.
    static plat::CLSID Class(uint32_t n) { return plat::CLSID{0x4B454C00u + n, 0x77, 0x77, {0, 0, 0, 0, 0, 0, 0, 1}}; }
    static std::u16string Key(uint32_t n) {
        const std::string text = Class(n).ToString();
        return u"CLSID\\" + std::u16string(text.begin(), text.end());
    }
    void Make(std::u16string_view path) { ASSERT_EQ(registry_.CreateKey(plat::RegistryRoot::ClassesRoot, path), plat::RegStatus::Success); }
    // The path need not be made first: the tests call this for TreatAs and ProgID keys without a
    // Make.
    void SetDefault(const std::u16string& path, const std::u16string& text) {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::ClassesRoot, path, u"", plat::RegistryValue::String(text)),
                  plat::RegStatus::Success);
    }
    // Class n treated as class m.
    void TreatAs(uint32_t n, uint32_t m) {
        const std::string target = Class(m).ToString();
        SetDefault(Key(n) + u"\\TreatAs", std::u16string(target.begin(), target.end()));
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
};

TEST_F(CanLinkClassTest, ServersAndAtMostFiveRedirections) {
    Make(Key(1) + u"\\LocalServer32");
    EXPECT_TRUE(CanLinkClass(Class(1)));
    EXPECT_FALSE(CanLinkClass(Class(99))) << "not registered";

    // 7 -> 6 -> ... -> 2 -> 1: five steps from class 6, six from class 7.
    for (uint32_t n = 2; n <= 7; ++n) TreatAs(n, n - 1);
    EXPECT_TRUE(CanLinkClass(Class(6)));
    EXPECT_FALSE(CanLinkClass(Class(7)));

    // Neither class has a server, so only the limit on redirections brings the search to an end.
    TreatAs(20, 21);
    TreatAs(21, 20);
    EXPECT_FALSE(CanLinkClass(Class(20))) << "a loop ends";

    // The ProgID value alone is not enough: the answer changes only once the server key exists
    // under that ProgID.
    SetDefault(Key(30) + u"\\ProgID", u"Old.Server.1");
    EXPECT_FALSE(CanLinkClass(Class(30)));
    Make(u"Old.Server.1\\protocol\\StdFileEditing\\server");
    EXPECT_TRUE(CanLinkClass(Class(30))) << "a first-generation editing server";

    // A server that runs inside the calling process does not make a class linkable.
    Make(Key(40) + u"\\InprocServer32");
    EXPECT_FALSE(CanLinkClass(Class(40)));
}

}  // namespace
}  // namespace vlk
