/*
 * Checks how links are taken apart, resolved and built again across URLs, drive paths and share
 * paths. Tables of inputs and expected texts run through the helper's functions, many of which
 * return an optional, so that a refusal differs from an empty text. The later tests rest on the
 * rules of the earlier ones: a relative link depends on the kind, host and folder of both sides,
 * and a download name on the last part of a URL with its escapes undone. The figure counter lives
 * in a helper object, and the download tests add a mapped drive and a fixed clock.
 */
#include "control/html/url_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/clock.h"
#include "platform/util/path_map.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

// A missing result becomes a readable mismatch in the test's output instead of a read from an
// empty optional.
std::u16string Or(const std::optional<std::u16string>& s) { return s ? *s : u"<none>"; }

// n dots in front of a slash mean n - 1 steps up, so four dots become three "../". This holds only
// for dots at the very front with a separator right behind them: "a/..../b" and "...." stay.
TEST(UrlHelperStrings, ExpandDots) {
    const struct {
        std::u16string_view in, out;
    } cases[] = {
        {u"..../a", u"../../../a"}, {u".../a", u"../../a"}, {u"../a", u"../a"}, {u"./a", u"./a"},
        {u"....", u"...."},         {u"...a/b", u"...a/b"}, {u"a/..../b", u"a/..../b"}, {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Or(CUrlHelper::ExpandDots(c.in)), c.out) << std::string(c.in.begin(), c.in.end());
}

TEST(UrlHelperStrings, EscapeAndUnescapeControls) {
    // Only units 1 to 32 are escaped and the percent sign is left alone. Text that already holds
    // "%20" therefore comes back from unescaping with a space in its place.
    EXPECT_EQ(Or(CUrlHelper::EscapeControls(u"a b\nc%")), u"a%20b%0Ac%");
    const struct {
        std::u16string in, out;
    } cases[] = {
        {u"a%20b%0Ac", u"a b\nc"},
        {u"100%", u"100%"},          // too short to be an escape
        {u"%21%7E%00", u"%21%7E%00"},  // outside 1-32 stays
        {u"%0a", u"%0a"},            // lower-case digits are not what the escape writes
        {u"%%20", u"% "},
        {u"%2520", u"%2520"},        // unescaping never makes a new escape out of the rest
    };
    // Taken by value, since UnescapeControls changes its argument in place.
    for (auto c : cases) {
        CUrlHelper::UnescapeControls(c.in);
        EXPECT_EQ(c.in, c.out);
    }
    // Escaping and unescaping are inverse on every control unit.
    std::u16string all;
    for (char16_t u = 1; u <= 32; ++u) all += u;
    auto escaped = *CUrlHelper::EscapeControls(all);
    CUrlHelper::UnescapeControls(escaped);
    EXPECT_EQ(escaped, all);
}

TEST(UrlHelperStrings, SplitLastNameJoinFolderAndQuery) {
    // Both kinds of separator count, and the last one of either kind makes the cut.
    const auto split = CUrlHelper::SplitLastName(u"C:\\web/img\\a.gif");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->name, u"a.gif");
    EXPECT_EQ(Or(split->folder), u"C:\\web/img");
    // A separator at index 0 is not seen.
    const auto rooted = CUrlHelper::SplitLastName(u"/a.gif");
    ASSERT_TRUE(rooted);
    EXPECT_EQ(rooted->name, u"/a.gif");
    EXPECT_FALSE(rooted->folder);

    // The two parts are put together as they are, with no separator between them; only a missing
    // final backslash is added.
    EXPECT_EQ(Or(CUrlHelper::JoinFolder(u"\\web", u"img")), u"\\webimg\\");
    EXPECT_EQ(Or(CUrlHelper::JoinFolder(u"\\web\\", u"")), u"\\web\\");
    EXPECT_EQ(Or(CUrlHelper::JoinFolder(u"", u"")), u"\\");
    EXPECT_TRUE(CUrlHelper::HasQuery(u"a.cgi?x"));
    EXPECT_FALSE(CUrlHelper::HasQuery(u""));
}

// The kind comes from the scheme, compared without regard to case. A path, a relative name and a
// scheme such as mailto are kOther, while the empty text is kUnsplittable.
TEST(UrlHelperKinds, KindsAndFragments) {
    const struct {
        std::u16string_view url;
        int32_t kind;
    } kinds[] = {
        {u"http://h/a", url_kind::kHttp}, {u"HTTP://h/a", url_kind::kHttp}, {u"ftp://h/a", url_kind::kFtp},
        {u"file:///C|/a", url_kind::kFile}, {u"C:\\a", url_kind::kOther},   {u"a/b.htm", url_kind::kOther},
        {u"mailto:x@y", url_kind::kOther},  {u"", url_kind::kUnsplittable},
    };
    for (const auto& k : kinds) EXPECT_EQ(CUrlHelper::GetUrlKind(k.url), k.kind);
    // A fragment is cut from a URL only: without a scheme the "#" may be part of a file name.
    EXPECT_EQ(Or(CUrlHelper::StripFragment(u"http://h/a.htm#top")), u"http://h/a.htm");
    EXPECT_EQ(Or(CUrlHelper::StripFragment(u"a.htm#top")), u"a.htm#top");
}

// A drive letter may be followed by a colon or a bar, and both give a drive path. A host in that
// place gives a share path with two leading backslashes.
TEST(UrlHelperKinds, FileUrlsAndPaths) {
    const struct {
        std::u16string_view url, path;
    } cases[] = {
        {u"file:///C:/a.htm", u"C:\\a.htm"},
        {u"file:///C|/a.htm", u"C:\\a.htm"},
        {u"file:///C|/web/a.htm", u"C:\\web\\a.htm"},
        {u"file://srv/s/a", u"\\\\srv\\s\\a"},
        {u"file://x", u"x"},  // one unit left: neither a drive nor a share
    };
    for (const auto& c : cases) EXPECT_EQ(Or(CUrlHelper::FileUrlToPath(c.url)), c.path);
    // The drive's colon is written as a bar and the backslashes as slashes, so the way back has to
    // accept the bar.
    EXPECT_EQ(Or(CUrlHelper::MakeFileUrl(u"C:", u"\\web\\", u"a.htm")), u"file:///C|/web/a.htm");
    // A drive path goes to a file URL and back unchanged.
    EXPECT_EQ(Or(CUrlHelper::FileUrlToPath(Or(CUrlHelper::MakeFileUrl(u"D:", u"\\pic\\", u"a.gif")))),
              u"D:\\pic\\a.gif");
}

TEST(UrlHelperKinds, HostsAndUserInformation) {
    // The flag decides whether the part up to the "@" is dropped. Without a slash behind the host,
    // the rest of the text is the host.
    EXPECT_EQ(Or(CUrlHelper::ExtractHost(u"//user@host/dir/", false)), u"user@host");
    EXPECT_EQ(Or(CUrlHelper::ExtractHost(u"//user@host/dir/", true)), u"host");
    EXPECT_EQ(Or(CUrlHelper::ExtractHost(u"//host", false)), u"host");
    // With true, user information and letter case are ignored; with false, "a@host" and "host" are
    // different hosts.
    EXPECT_TRUE(CUrlHelper::SameHost(true, u"//a@Host/x/", u"//host/y/"));
    EXPECT_FALSE(CUrlHelper::SameHost(false, u"//a@host/x/", u"//host/y/"));
    EXPECT_EQ(Or(CUrlHelper::StripFtpUserInfo(u"ftp://user:pw@host/a.txt")), u"ftp://host/a.txt");
    // An "@" behind the host's slash belongs to a name in the path and is not the end of user
    // information.
    EXPECT_EQ(Or(CUrlHelper::StripFtpUserInfo(u"ftp://host/a@b.txt")), u"ftp://host/a@b.txt");
    // A slash is added at the end when there is none, so a bare scheme still gives "/".
    EXPECT_EQ(Or(CUrlHelper::PathAfterScheme(u"http://h/up", u"http:")), u"//h/up/");
    EXPECT_EQ(Or(CUrlHelper::PathAfterScheme(u"http:", u"http:")), u"/");
}

TEST(UrlHelperResolve, ReferencesAndCodeBases) {
    // The base loses its fragment and its last name, and the reference is followed from the folder
    // that remains, here /web/.
    EXPECT_EQ(Or(CUrlHelper::ResolveReference(u"img/a.gif", u"http://h/web/index.htm#top", std::nullopt)),
              u"http://h/web/img/a.gif");
    // Four dots are three steps up, from /1/2/3/4/ to /1/.
    EXPECT_EQ(Or(CUrlHelper::ResolveReference(u"..../a.gif", u"http://h/1/2/3/4/i.htm", std::nullopt)),
              u"http://h/1/a.gif");
    EXPECT_EQ(Or(CUrlHelper::ResolveReference(u"/a.gif", u"http://h/web/i.htm", std::nullopt)), u"http://h/a.gif");
    // The third argument, when given, takes the place of the base, even if it is of another kind.
    EXPECT_EQ(Or(CUrlHelper::ResolveReference(u"a.gif", u"http://h/web/i.htm", std::u16string_view(u"C:\\alt\\x.htm"))),
              u"C:\\alt\\a.gif");
    EXPECT_EQ(Or(CUrlHelper::ResolveReference(u"../a.gif", u"C:\\web\\i.htm", std::nullopt)), u"C:\\a.gif");
    // Climbing above the root stays at the root: a reference never leaves its base's location.
    EXPECT_EQ(Or(CUrlHelper::ResolveReference(u"../../../x", u"http://h/a/i.htm", std::nullopt)), u"http://h/x");
    // The code base is a folder, with or without its final separator.
    EXPECT_EQ(Or(CUrlHelper::ResolveAgainstCodeBase(u"A.class", std::u16string_view(u"classes"), u"http://h/web/i.htm",
                                                    std::nullopt)),
              u"http://h/web/classes/A.class");
    // Without a code base the name is resolved against the page's own folder.
    EXPECT_EQ(Or(CUrlHelper::ResolveAgainstCodeBase(u"A.class", std::nullopt, u"http://h/web/i.htm", std::nullopt)),
              u"http://h/web/A.class");
}

TEST(UrlHelperRelative, MakeRelativeByKinds) {
    const struct {
        std::u16string_view target, base, text;
        int32_t kind;
    } cases[] = {
        {u"D:\\pic\\a.gif", u"C:\\web\\index.htm", u"file:///D|/pic/a.gif", url_kind::kFile},
        {u"C:\\web\\img\\a.gif", u"C:\\web\\index.htm", u"img/a.gif", kRelativeLinkKind},
        {u"c:\\WEB\\a.gif", u"C:\\web\\sub\\index.htm", u"../a.gif", kRelativeLinkKind},
        {u"http://h/web/img/a.gif", u"http://h/web/index.htm", u"img/a.gif", kRelativeLinkKind},
        {u"http://other/a.gif", u"http://h/web/index.htm", u"http://other/a.gif", url_kind::kHttp},
        {u"ftp://user@h/a.txt", u"http://h/index.htm", u"ftp://h/a.txt", url_kind::kFtp},
        {u"ftp://u@h/d/a.txt", u"ftp://v@h/d/i.htm", u"a.txt", kRelativeLinkKind},
        {u"file:///C|/web/img/a.gif", u"C:\\web\\index.htm", u"img/a.gif", kRelativeLinkKind},
        {u"C:\\web\\a.gif", u"file:///C|/web/sub/i.htm", u"../a.gif", kRelativeLinkKind},
        {u"file:///C|/a.gif", u"http://h/i.htm", u"file:///C|/a.gif", url_kind::kFile},
        {u"C:\\a.gif", u"http://h/i.htm", u"file:///C|/a.gif", url_kind::kFile},
    };
    for (const auto& c : cases) {
        const auto link = CUrlHelper::MakeRelative(c.target, c.base);
        ASSERT_TRUE(link) << std::string(c.target.begin(), c.target.end());
        EXPECT_EQ(link->text, c.text) << std::string(c.target.begin(), c.target.end());
        EXPECT_EQ(link->kind, c.kind) << std::string(c.target.begin(), c.target.end());
    }
    EXPECT_FALSE(CUrlHelper::MakeRelative(u"", u"C:\\a.htm"));
}

TEST(UrlHelperRelative, LinksKeepQueriesAndDropFragments) {
    const LinkText link = CUrlHelper::MakeLink(u"C:\\web\\cgi\\f.cgi?a=1 b#part", u"C:\\web\\index.htm");
    EXPECT_EQ(link.ok, 1);
    EXPECT_EQ(link.text, u"cgi/f.cgi?a=1%20b#part");  // a path's '#' is not a URL fragment
    const LinkText url = CUrlHelper::MakeLink(u"http://h/web/my page.htm?q=1#part", u"http://h/web/index.htm");
    EXPECT_EQ(url.ok, 1);
    EXPECT_EQ(url.text, u"my%20page.htm?q=1");
    // When no link can be made, here for an empty base, ok is 0 and the text is the target as
    // given.
    const LinkText failed = CUrlHelper::MakeLink(u"http://h/a", u"");
    EXPECT_EQ(failed.ok, 0);
    EXPECT_EQ(failed.text, u"http://h/a");

    const auto split = CUrlHelper::SplitLink(u"C:\\web\\img\\a.gif", u"C:\\web\\index.htm");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->name, u"a.gif");
    // A relative folder comes back without its final separator, while the absolute one below keeps
    // it, so code that joins the parts again has to handle both.
    EXPECT_EQ(Or(split->folder), u"img");
    const auto absolute = CUrlHelper::SplitLink(u"http://o/x/a.gif", u"C:\\web\\index.htm");
    ASSERT_TRUE(absolute);
    EXPECT_EQ(absolute->name, u"a.gif");
    EXPECT_EQ(Or(absolute->folder), u"http://o/x/");
}

TEST(UrlHelperNames, FigureAndCopyDestinations) {
    // The page's name loses its extension, if it has one, and gets _fig, the number and .gif. The
    // folder may come with or without its final backslash.
    EXPECT_EQ(Or(CUrlHelper::MakeFigureFileName(u"C:\\web\\page.htm", u"C:\\TEMP\\", 3)), u"C:\\TEMP\\page_fig3.gif");
    EXPECT_EQ(Or(CUrlHelper::MakeFigureFileName(u"C:\\web\\page", u"C:\\TEMP", 1)), u"C:\\TEMP\\page_fig1.gif");
    EXPECT_EQ(Or(CUrlHelper::TargetBesideHtml(u"D:\\pic\\a.gif", u"file:///C|/web/page.htm")), u"C:\\web\\a.gif");
    EXPECT_EQ(Or(CUrlHelper::TargetBesideHtmlUrl(u"D:\\pic\\a.gif", u"http://h/web/page.htm")),
              u"http://h/web/a.gif");
    EXPECT_EQ(Or(CUrlHelper::TargetInSaveFolder(u"D:\\pic\\a.gif", u"C:\\web\\page.htm", u"files")),
              u"C:\\web\\files\\a.gif");
    // This target begins with "//" because the scheme is left out, unlike the full URL from
    // TargetBesideHtmlUrl.
    EXPECT_EQ(Or(CUrlHelper::TargetInUploadFolder(u"D:\\pic\\a.gif", u"http://h/web/page.htm", u"up")),
              u"//h/web/up/a.gif");

    CUrlHelper helper;
    EXPECT_EQ(helper.NextFigureNumber(), 1);
    const struct {
        std::u16string_view name;
        int32_t next;
    } figures[] = {{u"page_FIG12.gif", 13}, {u"page_fig.gif", 13}, {u"page_fig3.gif", 13},
                   {u"x_fig99999999999.gif", INT32_MAX}};
    // One helper sees the names in turn: 12 makes the next number 13, a name without a number and
    // the lower 3 change nothing, and a number too large for int32_t gives INT32_MAX instead of
    // wrapping round. Asking for the next number does not use it up.
    for (const auto& f : figures) {
        helper.NoteFigureName(f.name);
        EXPECT_EQ(helper.NextFigureNumber(), f.next) << std::string(f.name.begin(), f.name.end());
    }
}

// Maps drive Q to a temporary folder, so that drive paths reach real files. The mapper belongs to
// the process, so TearDown has to remove the drive again. temp_ must be declared before folder_,
// whose initialiser uses it.
class DownloadNames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(plat::ProcessPathMapper().MapDrive(u'Q', temp_.Path().string())); }
    void TearDown() override { plat::ProcessPathMapper().UnmapDrive(u'Q'); }
    test_support::TempFolder temp_{"url_helper"};
    const std::filesystem::path& folder_ = temp_.Path();
};

TEST_F(DownloadNames, PlainNamesStayAndOthersAreGenerated) {
    // A generated name is the clock's count in eight hex digits, so 0xABC gives 00000ABC.GIF. The
    // fixed clock makes the name repeatable.
    plat::VirtualClock clock(0, 0xABC);
    plat::ScopedClock scoped(clock);
    const struct {
        std::u16string_view source, name;
    } cases[] = {
        {u"http://h/img/a%20b.gif", u"Q:\\dl\\a b.gif"},
        {u"C:\\pic\\a%20b.gif", u"Q:\\dl\\a%20b.gif"},       // a path is not unescaped
        {u"http://h/cgi/pic.cgi?n=1", u"Q:\\dl\\00000ABC.GIF"},  // a query names no file
        {u"http://h/img/..", u"Q:\\dl\\00000ABC.GIF"},       // never a step out of the folder
        {u"http://h/img/a%0A.gif", u"Q:\\dl\\00000ABC.GIF"},  // no control unit in a name
        {u"http://h/img/", u"Q:\\dl\\00000ABC.GIF"},
    };
    // No file has been written yet, so the same generated name is still free each time it is
    // needed.
    for (const auto& c : cases)
        EXPECT_EQ(Or(CUrlHelper::MakeDownloadFileName(u"Q:\\dl", c.source)), c.name)
            << std::string(c.source.begin(), c.source.end());

    // A taken name moves the count on.
    std::filesystem::create_directories(folder_ / "dl");
    std::ofstream(folder_ / "dl" / "00000ABC.GIF") << "x";
    // 00000ABC.GIF now exists, so the next count, ABD, is used.
    EXPECT_EQ(Or(CUrlHelper::MakeDownloadFileName(u"Q:\\dl\\", u"http://h/p.cgi?x")), u"Q:\\dl\\00000ABD.GIF");
}

TEST_F(DownloadNames, NormalizeLinkNeedsAnExistingFile) {
    std::ofstream(folder_ / "a b.htm") << "x";
    std::filesystem::create_symlink(folder_ / "a b.htm", folder_ / "link.htm");
    EXPECT_EQ(Or(CUrlHelper::NormalizeLink(u"Q:\\a b.htm")), u"Q:/a%20b.htm");
    // The symbolic link is followed to "a b.htm" before the escape. The followed path keeps its
    // backslash, while the plain file above comes out with a forward slash.
    EXPECT_EQ(Or(CUrlHelper::NormalizeLink(u"Q:\\link.htm")), u"Q:\\a%20b.htm");
    EXPECT_FALSE(CUrlHelper::NormalizeLink(u"Q:\\missing.htm"));
}

}  // namespace
}  // namespace vlk
