/*
 * Checks the splitting of URLs and file paths into parts, the resolving of a reference against a
 * base, and the reverse, making a target relative to a base. Web addresses, drive paths and server
 * shares go through the same functions, with either slash as separator. Input that cannot be
 * handled gives an empty optional.
 */
#include "platform/convlib/url_parts.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(UrlParts, SplitsIntoFourPartsThatComposeBack) {
    // The extension repeats the end of the name, so location, folder and file name alone add up to
    // the URL. The file name starts after the last slash before any query: in a.cgi?x=1/y.z#f
    // neither the slash nor the dot after the question mark counts, and the extension is cgi.
    const struct {
        std::u16string_view url, location, folder, fileName, extension;
    } cases[] = {
        {u"C:\\web\\a.htm", u"C:", u"\\web\\", u"a.htm", u"htm"},
        {u"C|/web/a.htm", u"C|", u"/web/", u"a.htm", u"htm"},
        {u"http://h/d/a.cgi?x=1/y.z#f", u"http:", u"//h/d/", u"a.cgi?x=1/y.z#f", u"cgi"},
        {u"file:///C|/a", u"file:", u"///C|/", u"a", u""},
        {u"\\\\srv\\share\\a.b.gif", u"\\\\srv", u"\\share\\", u"a.b.gif", u"gif"},
        {u"img/a.gif", u"", u"img/", u"a.gif", u"gif"},
        {u"a", u"", u"", u"a", u""},
        {u"C:\\web\\", u"C:", u"\\web\\", u"", u""},
        {u"mailto:x@y.jp", u"mailto:", u"", u"x@y.jp", u"jp"},
    };
    for (const auto& c : cases) {
        const auto parts = SplitUrl(c.url);
        ASSERT_TRUE(parts) << std::string(c.url.begin(), c.url.end());
        EXPECT_EQ(parts->location, c.location);
        EXPECT_EQ(parts->folder, c.folder);
        EXPECT_EQ(parts->fileName, c.fileName);
        EXPECT_EQ(parts->extension, c.extension);
        EXPECT_EQ(ComposeUrl(*parts), std::u16string(c.url));
    }
    EXPECT_FALSE(SplitUrl(u""));
    // The explicit length keeps the unit after the zero, which a plain literal would lose.
    EXPECT_FALSE(SplitUrl(std::u16string(u"a\0b", 3)));
    EXPECT_FALSE(SplitUrl(std::u16string(kMaxUrlUnits + 1, u'a')));
}

TEST(UrlParts, ResolvesReferences) {
    const struct {
        std::u16string_view ref, base;
        uint32_t mode;
        std::u16string_view result;
    } cases[] = {
        {u"b.gif", u"http://h/d/a.htm?q#f", kResolveReference, u"http://h/d/b.gif"},
        {u"./x/../b.gif", u"http://h/d/a.htm", kResolveReference, u"http://h/d/b.gif"},
        {u"//o/b.gif", u"http://h/d/a.htm", kResolveReference, u"http://o/b.gif"},
        {u"/b.gif", u"http://h/d/a.htm", kResolveReference, u"http://h/b.gif"},
        {u"b.gif", u"http://h", kResolveReference, u"http://h/b.gif"},
        {u"ftp://o/b", u"http://h/a.htm", kResolveReference, u"ftp://o/b"},
        {u"b.gif?..", u"C:\\d\\a.htm", kResolveReference, u"C:\\d\\b.gif?.."},
        {u"..\\..\\..\\b", u"C:\\d\\a.htm", kResolveReference, u"C:\\b"},
        {u"../b", u"d/a.htm", kResolveReference, u"b"},
        {u"../../b", u"d/a.htm", kResolveReference, u"../b"},  // a relative base keeps the climb
        {u"b", u"http://h/code", kResolveReference | kResolveBaseIsFolder, u"http://h/code/b"},
        {u"b", u"http://h/code/", kResolveReference | kResolveBaseIsFolder, u"http://h/code/b"},
        {u"", u"http://h/d/a.htm#f", kResolveReference, u"http://h/d/a.htm"},
    };
    for (const auto& c : cases) {
        const auto resolved = ResolveUrl(c.ref, c.base, c.mode);
        ASSERT_TRUE(resolved) << std::string(c.ref.begin(), c.ref.end());
        EXPECT_EQ(*resolved, c.result) << std::string(c.ref.begin(), c.ref.end());
    }
    // A mode of 1 is refused even though the reference and base are good, and an empty base is
    // refused under a good mode.
    EXPECT_FALSE(ResolveUrl(u"b", u"http://h/a", 1));
    EXPECT_FALSE(ResolveUrl(u"b", u"", kResolveReference));
}

TEST(UrlParts, MakesRelativeReferences) {
    const struct {
        std::u16string_view base, target;
        std::optional<std::u16string_view> relative;
    } cases[] = {
        {u"C:\\web\\index.htm", u"C:\\web\\img\\a.gif", u"img/a.gif"},
        {u"C:\\web\\sub\\index.htm", u"C:\\pic\\a.gif", u"../../pic/a.gif"},
        {u"C:\\web\\index.htm", u"C:\\web\\", u"./"},
        {u"http://h/d/i.htm", u"http://H/d/e/a.gif", u"e/a.gif"},
        {u"http://h/D/i.htm", u"http://h/d/a.gif", u"../d/a.gif"},  // URL paths compare exactly
        {u"C:\\web\\i.htm", u"D:\\a.gif", std::nullopt},
        {u"http://h/i.htm", u"http://o/a.gif", std::nullopt},
        {u"", u"a", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto relative = MakeRelativeUrl(c.base, c.target, kResolveReference);
        // The result is viewed, not copied, which holds because relative outlives the comparison.
        EXPECT_EQ(relative ? std::optional<std::u16string_view>(*relative) : std::nullopt, c.relative)
            << std::string(c.target.begin(), c.target.end());
    }
}

}  // namespace
}  // namespace plat
