/*
 * Pins down how paths in a document are classified, joined to the document's folder, made relative
 * to it, given a full path and normalised. Nearly all of it is table driven: a row gives the
 * inputs, the expected return (1 for done, 0 for refused) and the text expected afterwards. The
 * functions rewrite a string passed by reference, so a refusal is checked twice, by the 0 and by
 * the text being unchanged. Two tests also depend on the process's current folder.
 */
#include "control/fileio/document_relative_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace vlk;

// One unit more than the longest path, because the room argument has to exceed the path's length:
// a result of exactly that many units is refused.
constexpr size_t kRoom = kMaxPathUnits + 1;

// Builds long inputs without long literals; zero times gives an empty string.
std::u16string Repeat(std::u16string_view step, size_t times) {
    std::u16string text;
    for (size_t i = 0; i < times; ++i) text += step;
    return text;
}

// The last row is one unit over kMaxPathUnits, so length alone makes a path malformed, whatever
// characters it holds.
TEST(DocumentRelativePath, ClassifiesPaths) {
    const struct {
        std::u16string path;
        int32_t kind;
    } cases[] = {
        {u"pic\\a.bmp", path_kind::kRelative},
        {u"..\\a.bmp", path_kind::kRelative},
        {u"C:\\docs\\x.qkd", path_kind::kAbsolute},
        {u"c:/docs/x.qkd", path_kind::kAbsolute},
        {u"C:", path_kind::kAbsolute},
        {u"\\\\server\\share\\x", path_kind::kAbsolute},
        {u"\\docs\\x", path_kind::kAbsolute},
        {u"/home/docs/x.qkd", path_kind::kAbsolute},
        // Relative to a drive's current folder, a share without a name, a stream name, a 0.
        {u"C:x.bmp", path_kind::kMalformed},
        {u"\\\\server", path_kind::kMalformed},
        {u"pic\\a.bmp:hidden", path_kind::kMalformed},
        {std::u16string(u"pic\0a", 5), path_kind::kMalformed},
        {u"a\tb", path_kind::kMalformed},
        {Repeat(u"a", kMaxPathUnits + 1), path_kind::kMalformed},
    };
    for (const auto& c : cases) {
        // The narrowing copy only serves the failure message and reads correctly because the rows
        // are plain ASCII.
        EXPECT_EQ(ClassifyPath(c.path), c.kind) << std::string(c.path.begin(), c.path.end());
    }
}

TEST(DocumentRelativePath, ResolvesAgainstTheDocumentsFolder) {
    const struct {
        std::u16string document;
        std::u16string path;
        int32_t result;
        std::u16string after;
    } cases[] = {
        {u"C:\\docs\\x.qkd", u"pic\\a.bmp", 1, u"C:\\docs\\pic\\a.bmp"},
        {u"C:\\docs\\x.qkd", u".\\pic\\..\\a.bmp", 1, u"C:\\docs\\a.bmp"},
        {u"C:\\docs\\x.qkd", u"..\\shared\\a.bmp", 1, u"C:\\shared\\a.bmp"},
        {u"\\\\srv\\share\\docs\\x.qkd", u"a.bmp", 1, u"\\\\srv\\share\\docs\\a.bmp"},
        {u"/home/docs/x.qkd", u"pic\\a.bmp", 1, u"/home/docs/pic/a.bmp"},
        // Absolute paths, and paths without a document, are left as they are.
        {u"C:\\docs\\x.qkd", u"D:\\pic\\a.bmp", 1, u"D:\\pic\\a.bmp"},
        {u"", u"pic\\a.bmp", 1, u"pic\\a.bmp"},
        // Climbing above the drive's root is refused rather than clamped at the root.
        {u"C:\\docs\\x.qkd", u"..\\..\\windows\\a.bmp", 0, u"..\\..\\windows\\a.bmp"},
        {u"C:\\docs\\x.qkd", u"C:a.bmp", 0, u"C:a.bmp"},
        {u"C:\\docs\\x.qkd", u"a.bmp:stream", 0, u"a.bmp:stream"},
        {u"C:x.qkd", u"a.bmp", 0, u"a.bmp"},
        {u"docs\\x.qkd", u"a.bmp", 0, u"a.bmp"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, since the call edits its argument in place and the table is
        // const.
        std::u16string path = c.path;
        EXPECT_EQ(ResolveAgainstDocument(c.document, path, kRoom), c.result) << std::string(c.path.begin(), c.path.end());
        EXPECT_EQ(path, c.after) << std::string(c.path.begin(), c.path.end());
    }
}

TEST(DocumentRelativePath, AResolvedPathThatDoesNotFitIsRefused) {
    std::u16string path = u"pic\\a.bmp";
    const std::u16string resolved = u"C:\\docs\\pic\\a.bmp";
    // The joined path has 17 units: room for 17 is refused and leaves the relative text in place,
    // room for 18 succeeds.
    EXPECT_EQ(ResolveAgainstDocument(u"C:\\docs\\x.qkd", path, resolved.size()), 0);
    EXPECT_EQ(path, u"pic\\a.bmp");
    EXPECT_EQ(ResolveAgainstDocument(u"C:\\docs\\x.qkd", path, resolved.size() + 1), 1);
    EXPECT_EQ(path, resolved);
    // A document folder and a path each within the limit may not join beyond it.
    const std::u16string deepDocument = u"C:\\" + Repeat(u"d\\", 120) + u"x.qkd";
    std::u16string longPath = Repeat(u"p\\", 60) + u"a.bmp";
    // The document has 3 + 240 + 5 = 248 units and the path 120 + 5 = 125, which join to 368.
    // SIZE_MAX rules out the caller's room as the cause, so the refusal comes from the path limit
    // itself.
    EXPECT_EQ(ResolveAgainstDocument(deepDocument, longPath, SIZE_MAX), 0);
}

// Folders are compared without regard to case, and each document folder below the common part
// becomes one step up: from C:\docs\sub to C:\docs\other\a.bmp gives ..\other\a.bmp. The result is
// written with backslashes even for a document under /home. A path that is already relative
// returns 1, so 1 means the path is relative now, not that it was changed.
TEST(DocumentRelativePath, MakesPathsRelativeToTheDocumentsFolder) {
    const struct {
        std::u16string document;
        std::u16string path;
        int32_t result;
        std::u16string after;
    } cases[] = {
        {u"C:\\docs\\x.qkd", u"C:\\docs\\pic\\a.bmp", 1, u"pic\\a.bmp"},
        {u"C:\\docs\\x.qkd", u"c:\\DOCS\\a.bmp", 1, u"a.bmp"},
        {u"C:\\docs\\sub\\x.qkd", u"C:\\docs\\other\\a.bmp", 1, u"..\\other\\a.bmp"},
        {u"/home/docs/x.qkd", u"/home/pic/a.bmp", 1, u"..\\pic\\a.bmp"},
        // Another drive, or another share, stays absolute.
        {u"C:\\docs\\x.qkd", u"D:\\docs\\a.bmp", 0, u"D:\\docs\\a.bmp"},
        {u"\\\\srv\\one\\x.qkd", u"\\\\srv\\two\\a.bmp", 0, u"\\\\srv\\two\\a.bmp"},
        // A relative path is left alone; without a document nothing can be made.
        {u"C:\\docs\\x.qkd", u"pic\\a.bmp", 1, u"pic\\a.bmp"},
        {u"", u"C:\\docs\\a.bmp", 0, u"C:\\docs\\a.bmp"},
        {u"C:\\docs\\x.qkd", u"C:\\docs\\..\\..\\a.bmp", 0, u"C:\\docs\\..\\..\\a.bmp"},
        {u"C:\\docs\\x.qkd", u"C:\\", 0, u"C:\\"},
    };
    for (const auto& c : cases) {
        std::u16string path = c.path;
        EXPECT_EQ(MakeRelativeToDocument(c.document, path, kRoom), c.result) << std::string(c.path.begin(), c.path.end());
        EXPECT_EQ(path, c.after) << std::string(c.path.begin(), c.path.end());
    }
}

TEST(DocumentRelativePath, ARelativePathRoundTripsThroughTheDocumentsFolder) {
    const std::u16string document = u"C:\\docs\\letters\\x.qkd";
    // One file beside the document, one in a sibling folder and one at the drive's root, which
    // need no, one and two steps up.
    for (const std::u16string original : {u"C:\\docs\\letters\\a.bmp", u"C:\\docs\\pic\\a.bmp", u"C:\\b.bmp"}) {
        std::u16string path = original;
        // Has to stop the test on failure: an absolute path passes through ResolveAgainstDocument
        // unchanged with a 1, so the comparison below would hold without any round trip.
        ASSERT_EQ(MakeRelativeToDocument(document, path, kRoom), 1);
        ASSERT_EQ(ResolveAgainstDocument(document, path, kRoom), 1);
        EXPECT_EQ(path, original);
    }
    // A document path that is not absolute takes the current folder's root, against which its
    // stored references would not resolve back: they stay absolute.
    const std::string current = std::filesystem::current_path().string();
    const std::u16string inCurrent = std::u16string(current.begin(), current.end()) + u"/pic/a.bmp";
    std::u16string path = inCurrent;
    EXPECT_EQ(MakeRelativeToDocument(u"docs\\x.qkd", path, kRoom), 0);
    EXPECT_EQ(path, inCurrent);
}

TEST(DocumentRelativePath, FullPathsAndNormalisedPaths) {
    std::u16string out = u"before";
    // An absolute path comes back as written, with its dot-dot step still in it; only the check
    // and the copy take place.
    EXPECT_EQ(FullPathOf(u"C:\\docs\\..\\x.qkd", out, kRoom), 1);
    EXPECT_EQ(out, u"C:\\docs\\..\\x.qkd");
    EXPECT_EQ(FullPathOf(u"C:\\docs\\x.qkd", out, 5), 0);
    EXPECT_EQ(FullPathOf(u"C:x", out, kRoom), 0);

    // A relative path goes into the process's current folder.
    const std::string current = std::filesystem::current_path().string();
    EXPECT_EQ(FullPathOf(u"pic\\a.bmp", out, SIZE_MAX), 1);
    EXPECT_EQ(out, std::u16string(current.begin(), current.end()) + u"/pic/a.bmp");

    // A missing path is a success that empties the output, which still held text from the call
    // before.
    EXPECT_EQ(NormalisePath(std::nullopt, out, kRoom), 1);
    EXPECT_EQ(out, u"");
    // Dot steps vanish and b\.. cancels out. Leading dot-dot steps have nothing to cancel and
    // stay, and an absolute path is not reduced at all.
    EXPECT_EQ(NormalisePath(u"a\\.\\b\\..\\c", out, kRoom), 1);
    EXPECT_EQ(out, u"a\\c");
    EXPECT_EQ(NormalisePath(u"..\\..\\c", out, kRoom), 1);
    EXPECT_EQ(out, u"..\\..\\c");
    EXPECT_EQ(NormalisePath(u"C:\\a\\..\\b", out, kRoom), 1);
    EXPECT_EQ(out, u"C:\\a\\..\\b");
    out = u"kept";
    // The explicit length keeps the 0 inside the view; without it the text would end after the a
    // and be accepted.
    EXPECT_EQ(NormalisePath(std::u16string_view(u"a\0b", 3), out, kRoom), 0);
    EXPECT_EQ(out, u"kept");
}

}  // namespace
