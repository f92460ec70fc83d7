#pragma once
// CUrlHelper: conversions between local paths, "file:" URLs and network URLs for the HTML
// import and export, the links the export writes relative to its HTML file, and the names of the
// files a conversion creates (the export's "_fig%d.gif" pictures, the import's downloads).
// The split, compose, resolve and make-relative steps are the conversion library's
// (platform/convlib/url_parts.h).
//
// Results are new strings; nothing (std::nullopt) is the failure of an operation: a string that
// cannot be split, composed or resolved, or memory running out. No operation throws. The helper
// keeps one value: the highest figure number it has seen.
//
// Downloads from a page land in the conversion folder the caller names and nowhere else: a
// source whose file name is not one plain component (a separator, "." or "..", a drive colon, a
// control character once unescaped, more than kMaxDownloadNameUnits units) gets a generated name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {

// The kind of a URL by its location part.
namespace url_kind {
inline constexpr int32_t kUnsplittable = 1;  // GetUrlKind only
inline constexpr int32_t kHttp = 2;
inline constexpr int32_t kFtp = 3;
inline constexpr int32_t kFile = 4;
inline constexpr int32_t kOther = 5;  // a drive, a relative reference, another scheme
}  // namespace url_kind

// What MakeRelative produced: kRelativeLinkKind a relative reference, url_kind::kFile a file URL, any
// other value an absolute URL kept as it was.
inline constexpr int32_t kRelativeLinkKind = 5;

inline constexpr size_t kMaxDownloadNameUnits = 255;
// How many generated download names are tried before the folder counts as full.
inline constexpr uint32_t kMaxDownloadNameTries = 65536;

struct RelativeLink {
    std::u16string text;
    int32_t kind = 0;
};

// A path's last name and the folder before it; no folder when the path has no separator past
// its first unit.
struct NameAndFolder {
    std::u16string name;
    std::optional<std::u16string> folder;
};

// The text of a link: ok 0 when a step failed, the text then being the target as it was given.
struct LinkText {
    int32_t ok = 0;
    std::u16string text;
};

class CUrlHelper {
public:
    virtual ~CUrlHelper() = default;

    // ---- Plain string helpers. ----
    // Every '\' becomes '/', in place; null is ignored.
    static void ToForwardSlashes(std::u16string* s);
    // a + b, with a '\' appended when the result is empty or does not end in one.
    [[nodiscard]] static std::optional<std::u16string> JoinFolder(std::u16string_view a, std::u16string_view b);
    [[nodiscard]] static bool HasQuery(std::u16string_view s);
    // The last '/' or '\' sought from the end down to index 1.
    [[nodiscard]] static std::optional<NameAndFolder> SplitLastName(std::u16string_view path);
    // Units 1-32 written as "%XX" (upper-case hexadecimal).
    [[nodiscard]] static std::optional<std::u16string> EscapeControls(std::u16string_view s);
    // The escapes that EscapeControls writes turned back into their units, in place.
    static void UnescapeControls(std::u16string& s);
    // A leading run of n >= 3 dots and a '/' becomes (n - 1) times "../".
    [[nodiscard]] static std::optional<std::u16string> ExpandDots(std::u16string_view s);
    // For http, ftp and file URLs the part before the first '#'; a copy of anything else.
    [[nodiscard]] static std::optional<std::u16string> StripFragment(std::u16string_view url);

    // ---- Classification and conversion. ----
    [[nodiscard]] static int32_t SchemeKind(std::u16string_view location);
    [[nodiscard]] static int32_t GetUrlKind(std::u16string_view url);
    // file:///C|/web/a.htm gives C:\web\a.htm, file://srv/share/a.htm gives \\srv\share\a.htm.
    [[nodiscard]] static std::optional<std::u16string> FileUrlToPath(std::u16string_view url);
    // C:, \web\ and a.htm give file:///C|/web/a.htm.
    [[nodiscard]] static std::optional<std::u16string> MakeFileUrl(std::u16string_view location,
                                                                   std::u16string_view folder,
                                                                   std::u16string_view name);
    // The units between the second and third '/' of a URL folder; with dropUser, after its '@'.
    [[nodiscard]] static std::optional<std::u16string> ExtractHost(std::u16string_view folder, bool dropUser);
    [[nodiscard]] static bool SameHost(bool dropUser, std::u16string_view folderA, std::u16string_view folderB);
    // "ftp://user@host/a" gives "ftp://host/a".
    [[nodiscard]] static std::optional<std::u16string> StripFtpUserInfo(std::u16string_view url);
    // The part of url after length(location) units, ending in '/'.
    [[nodiscard]] static std::optional<std::u16string> PathAfterScheme(std::u16string_view url,
                                                                       std::u16string_view location);

    // ---- Resolution. ----
    // The reference (dots expanded) against the alternative base when one is given, else
    // against the base without its fragment.
    [[nodiscard]] static std::optional<std::u16string> ResolveReference(std::u16string_view ref,
                                                                        std::u16string_view base,
                                                                        std::optional<std::u16string_view> alternative);
    // As ResolveReference, through an applet's or object's code base folder when one is given.
    [[nodiscard]] static std::optional<std::u16string> ResolveAgainstCodeBase(
        std::u16string_view ref, std::optional<std::u16string_view> codeBase, std::u16string_view base,
        std::optional<std::u16string_view> alternative);

    // ---- Relative links. ----
    [[nodiscard]] static std::optional<RelativeLink> MakeRelative(std::u16string_view target,
                                                                  std::u16string_view base);
    // The text the export writes for a link from htmlFile to target: the fragment dropped, the
    // address before any query made relative, the query kept, controls escaped.
    [[nodiscard]] static LinkText MakeLink(std::u16string_view target, std::u16string_view htmlFile);
    [[nodiscard]] static std::optional<NameAndFolder> SplitLink(std::u16string_view target, std::u16string_view base);
    // An existing file: a symbolic link gives the path it names, any other file its own path
    // with '/' separators; controls escaped. Nothing for a file that cannot be opened.
    [[nodiscard]] static std::optional<std::u16string> NormalizeLink(std::u16string_view target);

    // ---- Destinations of copied files. ----
    // The source's last name in the HTML file's folder, or in a folder taken relative to it;
    // nothing when that name is not one plain component (see the header comment), so that no
    // copy lands outside the folder.
    [[nodiscard]] static std::optional<std::u16string> TargetBesideHtml(std::u16string_view source,
                                                                        std::u16string_view htmlFile);
    [[nodiscard]] static std::optional<std::u16string> TargetInSaveFolder(std::u16string_view source,
                                                                          std::u16string_view htmlFile,
                                                                          std::u16string_view folder);
    [[nodiscard]] static std::optional<std::u16string> TargetBesideHtmlUrl(std::u16string_view source,
                                                                           std::u16string_view htmlUrl);
    [[nodiscard]] static std::optional<std::u16string> TargetInUploadFolder(std::u16string_view source,
                                                                            std::u16string_view htmlUrl,
                                                                            std::u16string_view folder);

    // ---- File names. ----
    // C:\web\page.htm, C:\TEMP\ and 3 give C:\TEMP\page_fig3.gif.
    [[nodiscard]] static std::optional<std::u16string> MakeFigureFileName(std::u16string_view htmlFile,
                                                                          std::u16string_view tempFolder, int32_t n);
    // The local name of a download in folder (see the header comment). Nothing when no free
    // generated name was found.
    [[nodiscard]] static std::optional<std::u16string> MakeDownloadFileName(std::u16string_view folder,
                                                                            std::u16string_view source);
    // A generated "%08X.GIF" name in folder, whatever the source: for a download whose own name
    // another file of the conversion already has.
    [[nodiscard]] static std::optional<std::u16string> MakeGeneratedDownloadFileName(std::u16string_view folder);
    // Raises the highest figure number to the one a name "..._figN..." carries.
    void NoteFigureName(std::u16string_view name);
    [[nodiscard]] int32_t NextFigureNumber() const;

private:
    int32_t highestFigure_ = 0;
};

}  // namespace vlk
