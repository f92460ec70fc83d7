#include "platform/util/path_name.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(PathNameTest, TheNameFollowsTheLastSeparatorAndItsExtensionItsLastDotButALeadingOne) {
    struct Case {
        std::u16string_view path;
        size_t nameStart, stemEnd;
    };
    const Case cases[] = {
        {u"C:\\docs\\report.qkd", 8, 14},
        {u"/home/u/a.b.txt", 8, 11},
        {u"name", 0, 4},
        {u"", 0, 0},
        {u".qkd", 0, 4},         // a hidden file: no extension
        {u"dir\\.qkd", 4, 8},
        {u"dir/.a.qkd", 4, 6},   // a hidden file's name may still have one
        {u"..", 0, 1},
        {u"file.", 0, 4},        // an empty extension
        {u"dir.x\\name", 6, 10}, // a dot of a folder is no extension
        {u"mixed\\dir/", 10, 10},
    };
    for (const Case& c : cases) {
        const PathNameBounds bounds = FindPathNameBounds(c.path);
        EXPECT_EQ(bounds.nameStart, c.nameStart) << testing::PrintToString(std::u16string(c.path));
        EXPECT_EQ(bounds.stemEnd, c.stemEnd) << testing::PrintToString(std::u16string(c.path));
    }
}

}  // namespace
}  // namespace plat
