/*
 * Splits a drive or a server and share off the front of a path by its text alone, keeping its
 * letter case and separators as written.
 */
#include "platform/util/path_root.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(PathRootTest, SplitsDriveAndShareRoots) {
    struct Case {
        std::u16string_view path, root, rest;
    };
    // Root and rest joined give back the path in each case; where no complete root is found, the
    // whole path is the rest.
    const Case cases[] = {
        {u"C:\\dir\\file.doc", u"C:", u"\\dir\\file.doc"},
        {u"c:file", u"c:", u"file"},
        {u"\\\\server\\share\\dir\\f", u"\\\\server\\share", u"\\dir\\f"},
        {u"//server/share", u"//server/share", u""},
        {u"\\\\server", u"", u"\\\\server"},          // no share
        {u"\\\\server\\\\dir", u"", u"\\\\server\\\\dir"},  // empty share
        {u"\\\\\\share", u"", u"\\\\\\share"},        // empty server
        {u"\\dir\\file", u"", u"\\dir\\file"},
        {u"1:\\x", u"", u"1:\\x"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        const PathRootParts parts = SplitPathRoot(c.path);
        EXPECT_EQ(parts.root, c.root);
        EXPECT_EQ(parts.rest, c.rest);
    }
}

}  // namespace
}  // namespace plat
