/*
 * Translates paths between Windows style and local style through a table of drive letters, each
 * mapped to a local folder. Both directions normalize the path first, dropping empty and dot
 * segments and resolving parent segments, and give no value when the path climbs above its root or
 * no drive fits. The fixture maps three drives, with Z on the root folder, so that every absolute
 * local path has a drive until a test unmaps it. JoinPath is checked apart, as it takes a folder
 * and one plain file name.
 */
#include "platform/util/path_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace path_map_test {

class PathMapperTest : public ::testing::Test {
protected:
    // The letters come in both cases and one folder ends in a slash; neither may show in the
    // results.
    void SetUp() override {
        ASSERT_TRUE(mapper_.MapDrive(u'c', "/home/user/drive_c/"));
        ASSERT_TRUE(mapper_.MapDrive(u'D', "/mnt/data"));
        ASSERT_TRUE(mapper_.MapDrive(u'Z', "/"));
    }
    plat::PathMapper mapper_;
};

TEST_F(PathMapperTest, MapsDocumentPathsToLocalPaths) {
    struct Case {
        std::u16string windows;
        std::optional<std::string> local;
    };
    const Case cases[] = {
        {u"C:\\dir\\file.doc", "/home/user/drive_c/dir/file.doc"},
        {u"c:/dir//./sub\\..\\file.doc", "/home/user/drive_c/dir/file.doc"},
        {u"D:\\", "/mnt/data"},
        {u"\\dir\\\u6587\u66f8.doc", "/home/user/drive_c/dir/\xe6\x96\x87\xe6\x9b\xb8.doc"},  // rooted: drive C
        {u"Z:\\etc\\x", "/etc/x"},
        {u"dir\\..\\..\\pic.gif", "../pic.gif"},  // relative paths stay relative
        {u"C:\\..\\secret", std::nullopt},       // above the drive's folder
        {u"C:\\dir\\..\\..\\secret", std::nullopt},
        {u"E:\\file", std::nullopt},             // unmapped drive
        {u"\\\\server\\share\\file", std::nullopt},
        {u"1:\\file", std::nullopt},
        {std::u16string(u"C:\\a\0b", 6), std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Narrowing each UTF-16 unit to a char garbles non-ASCII text, which matters little as
        // this is only a label for failures.
        SCOPED_TRACE(std::string(c.windows.begin(), c.windows.end()));
        EXPECT_EQ(mapper_.ToLocal(c.windows), c.local);
    }
}

TEST_F(PathMapperTest, MapsLocalPathsBackThroughTheLongestDriveFolder) {
    // Both C and Z hold this path; C wins because its folder is the longer match.
    EXPECT_EQ(mapper_.ToWindows("/home/user/drive_c/dir/file.doc"), u"C:\\dir\\file.doc");
    EXPECT_EQ(mapper_.ToWindows("/home/user/drive_c"), u"C:\\");
    EXPECT_EQ(mapper_.ToWindows("/home/user/drive_cx/file"), u"Z:\\home\\user\\drive_cx\\file");  // not under C
    EXPECT_EQ(mapper_.ToWindows("/mnt/data/./a/../b"), u"D:\\b");
    EXPECT_EQ(mapper_.ToWindows("sub/file"), u"sub\\file");
    EXPECT_EQ(mapper_.ToWindows("/.."), std::nullopt);

    // With Z gone, no mapped folder holds /etc, so both directions fail.
    mapper_.UnmapDrive(u'Z');
    EXPECT_EQ(mapper_.ToWindows("/etc/x"), std::nullopt);
    EXPECT_EQ(mapper_.ToLocal(u"Z:\\etc"), std::nullopt);
}

TEST_F(PathMapperTest, SettingsMayNameLocalOrWindowsStyleFolders) {
    // A leading slash means a local path here, while a leading backslash is rooted on drive C.
    EXPECT_EQ(mapper_.ToLocalAbsolute(u"/opt/maker//lib/"), "/opt/maker/lib");
    EXPECT_EQ(mapper_.ToLocalAbsolute(u"D:\\lib"), "/mnt/data/lib");
    EXPECT_EQ(mapper_.ToLocalAbsolute(u"\\lib"), "/home/user/drive_c/lib");
    EXPECT_EQ(mapper_.ToLocalAbsolute(u"lib"), std::nullopt);
    EXPECT_EQ(mapper_.ToLocalAbsolute(u"/../lib"), std::nullopt);
    EXPECT_EQ(mapper_.ToLocalAbsolute(u""), std::nullopt);
}

TEST(PathMapper, RefusesBadDriveMappings) {
    plat::PathMapper mapper;
    EXPECT_FALSE(mapper.MapDrive(u'1', "/x"));
    EXPECT_FALSE(mapper.MapDrive(u'C', "relative"));
    // The first parent segment cancels x and the second would climb above the root.
    EXPECT_FALSE(mapper.MapDrive(u'C', "/x/../.."));
    EXPECT_EQ(mapper.ToLocal(u"C:\\file"), std::nullopt);  // nothing mapped by default
}

TEST(JoinPath, JoinsOnlyPlainFileNames) {
    EXPECT_EQ(plat::JoinPath("/opt/lib", "reruv.dll"), "/opt/lib/reruv.dll");
    EXPECT_EQ(plat::JoinPath("/opt/lib/", "reruv.dll"), "/opt/lib/reruv.dll");
    EXPECT_EQ(plat::JoinPath("/", "file"), "/file");
    // The explicit length of 3 keeps the null character inside the last name; without it the view
    // would end at "a".
    for (const std::string_view name : std::initializer_list<std::string_view>{
             "", ".", "..", "../x", "a/b", "a\\b", std::string_view("a\0b", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(plat::JoinPath("/opt/lib", name), std::nullopt);
    }
    EXPECT_EQ(plat::JoinPath("", "file"), std::nullopt);
    // The folder alone already has the greatest length allowed, so adding a name must fail.
    EXPECT_EQ(plat::JoinPath(std::string(plat::kMaxLocalPath, 'a'), "file"), std::nullopt);
}

}  // namespace path_map_test
