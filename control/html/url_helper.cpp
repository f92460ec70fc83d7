/*
 * Converts addresses between local paths, file URLs and http or ftp URLs, makes link targets
 * relative to a page, and picks names for copied, downloaded and generated files. Most routes
 * split the text with plat::SplitUrl, take a url_kind from its location, and let that kind decide
 * whether two addresses are compared as URLs or first turned into backslash paths. Failure,
 * running out of memory included, travels up as an empty optional until a caller such as MakeLink
 * falls back to the original text. highestFigure_ is state kept between calls: names in use have
 * to be noted before NextFigureNumber is asked.
 */
#include "control/html/url_helper.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/base/clock.h"
#include "platform/convlib/url_parts.h"
#include "platform/util/ascii_case.h"
#include "platform/util/path_map.h"

namespace vlk {
namespace {

using plat::UrlParts;

// Runs a step that builds strings; running out of memory is the step's failure.
template <class F>
auto Guarded(F f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        // The value-initialised result stands for failure, so f has to return a type with an empty
        // state, such as an optional. Other exceptions than bad_alloc pass through to the caller.
        return {};
    }
}

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

char16_t HexDigit(unsigned value) { return static_cast<char16_t>(value < 10 ? u'0' + value : u'A' + value - 10); }

std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// Compares whole locations, so "C:" and "c:" are the same drive.
bool SameDrive(std::u16string_view a, std::u16string_view b) { return plat::EqualsNoCaseAscii(a, b); }

// The target relative to the base; '/' separators when both were paths or file URLs.
std::optional<RelativeLink> RelativeBelow(std::u16string_view base, std::u16string_view target, bool forward) {
    // The base comes first here, while MakeRelative takes the target first; swapping the two would
    // give the way back from the target to the page.
    auto relative = plat::MakeRelativeUrl(base, target, plat::kResolveReference);
    if (!relative) return std::nullopt;
    // http and ftp callers pass false, so a backslash inside such an address is left as it is.
    if (forward) CUrlHelper::ToForwardSlashes(&*relative);
    return RelativeLink{std::move(*relative), kRelativeLinkKind};
}

// Wraps an address that stays absolute. An empty optional passes straight through, so callers can
// hand in the result of a step that may have failed without testing it first.
std::optional<RelativeLink> Kept(std::optional<std::u16string> text, int32_t kind) {
    if (!text) return std::nullopt;
    return RelativeLink{std::move(*text), kind};
}

std::optional<RelativeLink> FileUrlOf(const UrlParts& parts) {
    return Kept(CUrlHelper::MakeFileUrl(parts.location, parts.folder, parts.fileName), url_kind::kFile);
}

// Relative when the two paths share their drive, else a file URL of the target.
std::optional<RelativeLink> BetweenPaths(std::u16string_view basePath, std::u16string_view targetPath) {
    const auto baseParts = plat::SplitUrl(basePath);
    const auto targetParts = plat::SplitUrl(targetPath);
    if (!baseParts || !targetParts) return std::nullopt;
    // No relative path leads from one drive to another, so only a shared location goes to
    // RelativeBelow; a target on D: with a page on C: becomes a file URL.
    if (SameDrive(baseParts->location, targetParts->location)) return RelativeBelow(basePath, targetPath, true);
    return FileUrlOf(*targetParts);
}

// A download's own name is kept only when it is one plain component a file system takes.
bool IsPlainFileName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxDownloadNameUnits || name == u"." || name == u"..") return false;
    // A separator or ':' would let the name point outside the folder it is appended to, and '#'
    // would be read as the start of a fragment once the name stands in a URL.
    constexpr std::u16string_view kRefused = u":*?\"<>|#";
    return std::none_of(name.begin(), name.end(), [&](char16_t c) {
        return c < 32 || c == 127 || IsSeparator(c) || kRefused.find(c) != std::u16string_view::npos;
    });
}

bool FileExists(const std::u16string& path) {
    const auto local = plat::ProcessPathMapper().ToLocalAbsolute(path);
    if (!local) return false;
    std::error_code error;
    // symlink_status looks at the entry itself and does not follow it, so a symbolic link whose
    // target is gone still counts as an existing name.
    return std::filesystem::exists(std::filesystem::symlink_status(*local, error));
}

// The location and folder of a folder path, with the separator a folder ends in.
std::optional<std::u16string> FolderOf(const UrlParts& parts) {
    // A folder written without its last separator splits with its last component as the file name,
    // so both parts are joined again: folder "\docs\" and name "pics" give "\docs\pics\". With the
    // separator present the name is empty and the result is the same.
    auto folder = CUrlHelper::JoinFolder(parts.folder, parts.fileName);
    if (!folder) return std::nullopt;
    return parts.location + *folder;
}

// The first free "%08X.GIF" in destination (a folder ending in its separator), counting from
// the tick count.
std::optional<std::u16string> GeneratedNameIn(const std::u16string& destination) {
    // The count only sets where the search starts; start + i is unsigned and wraps to 0 after
    // FFFFFFFF. A start of 0012D687 tries "0012D687.GIF", then "0012D688.GIF".
    const uint32_t start = plat::CurrentClock().TickCount();
    for (uint32_t i = 0; i < kMaxDownloadNameTries; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%08X.GIF", static_cast<unsigned>(start + i));
        std::u16string path = destination + Ascii(name);
        // The name is looked up, not reserved: no file is created here, so a second call may
        // answer the same name until the caller has written the file.
        if (!FileExists(path)) return path;
    }
    // After kMaxDownloadNameTries taken names the search gives up, which bounds the number of file
    // system lookups.
    return std::nullopt;
}

// Callers whose folder text already holds the location, as the result of FolderOf does, pass an
// empty location so that it does not appear twice.
std::optional<std::u16string> Compose(std::u16string_view location, std::u16string_view folder,
                                      std::u16string_view name) {
    UrlParts parts;
    parts.location = location;
    parts.folder = folder;
    parts.fileName = name;
    return plat::ComposeUrl(parts);
}

}  // namespace

void CUrlHelper::ToForwardSlashes(std::u16string* s) {
    if (s) std::replace(s->begin(), s->end(), u'\\', u'/');
}

// Puts nothing between a and b, so a has to bring its own separator. Two empty parts give a single
// backslash.
std::optional<std::u16string> CUrlHelper::JoinFolder(std::u16string_view a, std::u16string_view b) {
    return Guarded([&]() -> std::optional<std::u16string> {
        std::u16string joined = std::u16string(a) + std::u16string(b);
        if (joined.empty() || joined.back() != u'\\') joined += u'\\';
        return joined;
    });
}

bool CUrlHelper::HasQuery(std::u16string_view s) { return s.find(u'?') != std::u16string_view::npos; }

// Searches from the end and drops the separator found: "a/b.gif" gives the name "b.gif" and the
// folder "a", and "a/" gives an empty name with the folder "a".
std::optional<NameAndFolder> CUrlHelper::SplitLastName(std::u16string_view path) {
    return Guarded([&]() -> std::optional<NameAndFolder> {
        // Stopping at i > 1 leaves index 0 unexamined, so "/b.gif" is answered whole as a name
        // with no folder instead of with an empty one.
        for (size_t i = path.size(); i > 1; --i) {
            if (IsSeparator(path[i - 1])) {
                return NameAndFolder{std::u16string(path.substr(i)), std::u16string(path.substr(0, i - 1))};
            }
        }
        return NameAndFolder{std::u16string(path), std::nullopt};
    });
}

// Escapes units 1 to 32 as a percent sign and two capital hex digits: a space becomes "%20", a
// line feed "%0A". A '%' already in the text is not escaped, so existing escapes are not doubled.
std::optional<std::u16string> CUrlHelper::EscapeControls(std::u16string_view s) {
    return Guarded([&]() -> std::optional<std::u16string> {
        std::u16string out;
        out.reserve(s.size());
        for (const char16_t c : s) {
            if (c >= 1 && c <= 32) {
                out += u'%';
                out += HexDigit(c >> 4);
                out += HexDigit(c & 15);
            } else {
                out += c;
            }
        }
        return out;
    });
}

// Undoes EscapeControls and no more: "%20" becomes a space, while "%2F" has the value 47 and stays
// as text, so unescaping cannot bring a separator into a name. Lower-case hex digits are not
// recognised, since EscapeControls writes capitals.
void CUrlHelper::UnescapeControls(std::u16string& s) {
    const auto hexValue = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        return c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
    };
    // Works in place. write never gets ahead of read, because an escape takes three units and
    // yields one, so no unit is overwritten before it is read.
    size_t write = 0;
    for (size_t read = 0; read < s.size();) {
        if (s[read] == u'%' && read + 2 < s.size()) {
            const int high = hexValue(s[read + 1]);
            const int low = hexValue(s[read + 2]);
            // An invalid digit gives 0, which lies outside the accepted range, so the '%' is
            // copied as an ordinary unit.
            const int value = high < 0 || low < 0 ? 0 : high * 16 + low;
            if (value >= 1 && value <= 32) {
                s[write++] = static_cast<char16_t>(value);
                read += 3;
                continue;
            }
        }
        s[write++] = s[read++];
    }
    s.resize(write);
}

// Rewrites a leading run of n dots, n at least 3, as n - 1 steps up: ".../a" becomes "../../a" and
// "..../a" becomes "../../../a".
std::optional<std::u16string> CUrlHelper::ExpandDots(std::u16string_view s) {
    return Guarded([&]() -> std::optional<std::u16string> {
        size_t dots = 0;
        while (dots < s.size() && s[dots] == u'.') ++dots;
        // One or two dots already have their usual meaning, and a run not followed by '/' may be
        // part of a name, so these are returned unchanged.
        if (dots < 3 || dots >= s.size() || s[dots] != u'/') return std::u16string(s);
        const std::u16string_view rest = s.substr(dots + 1);
        // Each step up takes three units, so a long run of dots grows almost threefold; the length
        // is checked before anything is built.
        if ((dots - 1) * 3 + rest.size() > plat::kMaxUrlUnits) return std::nullopt;
        std::u16string out;
        for (size_t i = 1; i < dots; ++i) out += u"../";
        out += rest;
        return out;
    });
}

std::optional<std::u16string> CUrlHelper::StripFragment(std::u16string_view url) {
    return Guarded([&]() -> std::optional<std::u16string> {
        const int32_t kind = GetUrlKind(url);
        // In a plain path '#' can be part of a file name, so text of another kind keeps it.
        // Without a '#', find gives npos and min turns that into the full length.
        if (kind == url_kind::kHttp || kind == url_kind::kFtp || kind == url_kind::kFile)
            return std::u16string(url.substr(0, std::min(url.find(u'#'), url.size())));
        return std::u16string(url);
    });
}

// Expects the location with its colon, in either letter case. Anything else, a drive such as "C:"
// included, is kOther, which the callers here treat as a path.
int32_t CUrlHelper::SchemeKind(std::u16string_view location) {
    if (plat::EqualsNoCaseAscii<char16_t>(location, u"file:")) return url_kind::kFile;
    if (plat::EqualsNoCaseAscii<char16_t>(location, u"ftp:")) return url_kind::kFtp;
    if (plat::EqualsNoCaseAscii<char16_t>(location, u"http:")) return url_kind::kHttp;
    return url_kind::kOther;
}

int32_t CUrlHelper::GetUrlKind(std::u16string_view url) {
    const auto parts = Guarded([&] { return plat::SplitUrl(url); });
    // Text that cannot be split and memory running out give the same answer, kUnsplittable.
    return parts ? SchemeKind(parts->location) : url_kind::kUnsplittable;
}

std::optional<std::u16string> CUrlHelper::FileUrlToPath(std::u16string_view url) {
    return Guarded([&]() -> std::optional<std::u16string> {
        std::u16string_view rest = url;
        if (url.size() >= 6) {
            rest = url.substr(5);
            while (!rest.empty() && rest.front() == u'/') rest.remove_prefix(1);
        }
        std::u16string path(rest);
        if (path.size() >= 2) {
            // A second unit of '|' or ':' marks a drive. Otherwise the first component is a
            // server, and the two slashes removed with the prefix are put back; the replacement
            // below turns them into backslashes.
            if (path[1] == u'|' || path[1] == u':')
                path[1] = u':';
            else
                path.insert(0, u"//");
        }
        std::replace(path.begin(), path.end(), u'/', u'\\');
        return path;
    });
}

std::optional<std::u16string> CUrlHelper::MakeFileUrl(std::u16string_view location, std::u16string_view folder,
                                                      std::u16string_view name) {
    return Guarded([&]() -> std::optional<std::u16string> {
        std::u16string url = u"file://";
        if (location.size() > 1) {
            if (location[0] != u'\\') url += u'/';
            url += location;
            if (url.size() > 9 && url[9] == u':') url[9] = u'|';
        }
        url += folder;
        url += name;
        std::replace(url.begin(), url.end(), u'\\', u'/');
        return url;
    });
}

// Takes what stands between the second and third slash: "//me@host/dir/" gives "me@host", or
// "host" with dropUser. With no third slash the host runs to the end; with fewer than two it is
// empty. A port stays part of it.
std::optional<std::u16string> CUrlHelper::ExtractHost(std::u16string_view folder, bool dropUser) {
    return Guarded([&]() -> std::optional<std::u16string> {
        size_t slashes = 0;
        size_t start = folder.size();
        size_t end = folder.size();
        for (size_t i = 0; i < folder.size(); ++i) {
            if (folder[i] != u'/') continue;
            ++slashes;
            if (slashes == 2) start = i + 1;
            if (slashes == 3) {
                end = i;
                break;
            }
        }
        std::u16string_view host = folder.substr(start, end - start);
        if (dropUser) {
            const size_t at = host.find(u'@');
            if (at != std::u16string_view::npos) host.remove_prefix(at + 1);
        }
        return std::u16string(host);
    });
}

bool CUrlHelper::SameHost(bool dropUser, std::u16string_view folderA, std::u16string_view folderB) {
    const auto a = ExtractHost(folderA, dropUser);
    const auto b = ExtractHost(folderB, dropUser);
    // A host that could not be extracted makes the answer false, so callers then keep the address
    // absolute.
    return a && b && plat::EqualsNoCaseAscii<char16_t>(*a, *b);
}

std::optional<std::u16string> CUrlHelper::StripFtpUserInfo(std::u16string_view url) {
    return Guarded([&]() -> std::optional<std::u16string> {
        size_t third = std::u16string_view::npos;
        for (size_t i = 0, slashes = 0; i < url.size(); ++i) {
            if (url[i] == u'/' && ++slashes == 3) {
                third = i;
                break;
            }
        }
        // The user part ends before the path begins, so an '@' behind the third slash belongs to a
        // file or folder name and the address is returned unchanged.
        const size_t at = url.find(u'@');
        if (at == std::u16string_view::npos || (third != std::u16string_view::npos && at > third))
            return std::u16string(url);
        return std::u16string(url.substr(0, std::min<size_t>(6, at))) + std::u16string(url.substr(at + 1));
    });
}

std::optional<std::u16string> CUrlHelper::PathAfterScheme(std::u16string_view url, std::u16string_view location) {
    return Guarded([&]() -> std::optional<std::u16string> {
        std::u16string rest(url.substr(std::min(location.size(), url.size())));
        if (rest.empty() || rest.back() != u'/') rest += u'/';
        return rest;
    });
}

std::optional<std::u16string> CUrlHelper::ResolveReference(std::u16string_view ref, std::u16string_view base,
                                                           std::optional<std::u16string_view> alternative) {
    return Guarded([&]() -> std::optional<std::u16string> {
        const auto expanded = ExpandDots(ref);
        if (!expanded) return std::nullopt;
        // An alternative that is present replaces the base even when it is empty, and is used as
        // given; the fragment is removed only from base.
        if (alternative) return plat::ResolveUrl(*expanded, *alternative, plat::kResolveReference);
        const auto stripped = StripFragment(base);
        if (!stripped) return std::nullopt;
        return plat::ResolveUrl(*expanded, *stripped, plat::kResolveReference);
    });
}

// Resolves in two steps: the code base against the page, then ref against the result. Unlike in
// ResolveReference, an empty alternative counts as none and base keeps its fragment.
std::optional<std::u16string> CUrlHelper::ResolveAgainstCodeBase(std::u16string_view ref,
                                                                 std::optional<std::u16string_view> codeBase,
                                                                 std::u16string_view base,
                                                                 std::optional<std::u16string_view> alternative) {
    return Guarded([&]() -> std::optional<std::u16string> {
        const auto expanded = ExpandDots(ref);
        if (!expanded) return std::nullopt;
        const std::u16string_view against = alternative && !alternative->empty() ? *alternative : base;
        if (!codeBase) return plat::ResolveUrl(*expanded, against, plat::kResolveReference);
        const auto expandedCodeBase = ExpandDots(*codeBase);
        if (!expandedCodeBase) return std::nullopt;
        const auto folder = plat::ResolveUrl(*expandedCodeBase, against, plat::kResolveReference);
        if (!folder) return std::nullopt;
        // The code base names a folder, often without a closing separator; without
        // kResolveBaseIsFolder its last component could be taken for a file name and replaced by
        // ref.
        return plat::ResolveUrl(*expanded, *folder, plat::kResolveReference | plat::kResolveBaseIsFolder);
    });
}

// The kind of target and base decides the form: URLs of the same scheme and host become relative,
// two local files go through BetweenPaths, and other pairs keep an absolute address. The answered
// kind tells callers which it was, kRelativeLinkKind marking a relative text.
std::optional<RelativeLink> CUrlHelper::MakeRelative(std::u16string_view target, std::u16string_view base) {
    return Guarded([&]() -> std::optional<RelativeLink> {
        const auto targetParts = plat::SplitUrl(target);
        const auto baseParts = plat::SplitUrl(base);
        if (!targetParts || !baseParts) return std::nullopt;
        const int32_t a = SchemeKind(targetParts->location);
        const int32_t b = SchemeKind(baseParts->location);
        const auto kept = [&](int32_t kind) { return Kept(std::u16string(target), kind); };
        if (a == url_kind::kHttp) {
            if (b == url_kind::kHttp && SameHost(false, targetParts->folder, baseParts->folder))
                return RelativeBelow(base, target, false);
            return kept(url_kind::kHttp);
        }
        if (a == url_kind::kFtp) {
            const auto strippedTarget = StripFtpUserInfo(target);
            if (b == url_kind::kFtp) {
                const auto strippedBase = StripFtpUserInfo(base);
                if (!strippedTarget || !strippedBase) return std::nullopt;
                // Hosts are compared without their users, so the relative text has to be made from
                // the stripped addresses as well; otherwise two users of one host would look like
                // two hosts. The stripped form is also what is kept when the hosts differ.
                if (SameHost(true, targetParts->folder, baseParts->folder))
                    return RelativeBelow(*strippedBase, *strippedTarget, false);
            }
            return Kept(strippedTarget, b == url_kind::kFile ? url_kind::kHttp : url_kind::kFtp);
        }
        if (a == url_kind::kFile) {
            // A local file has no relative path from a page on a server, so its file URL stays
            // whole; a plain path is turned into a file URL for the same reason further down.
            if (b == url_kind::kHttp || b == url_kind::kFtp) return kept(url_kind::kFile);
            const auto targetPath = FileUrlToPath(target);
            // A base that is not a file URL is a path at this point, http and ftp having returned
            // above, so it is used as it stands.
            const auto basePath = b == url_kind::kFile ? FileUrlToPath(base) : std::optional<std::u16string>(base);
            if (!targetPath || !basePath) return std::nullopt;
            return BetweenPaths(*basePath, *targetPath);
        }
        if (b == url_kind::kHttp || b == url_kind::kFtp) return FileUrlOf(*targetParts);
        if (b == url_kind::kFile) {
            const auto basePath = FileUrlToPath(base);
            if (!basePath) return std::nullopt;
            return BetweenPaths(*basePath, target);
        }
        return BetweenPaths(base, target);
    });
}

LinkText CUrlHelper::MakeLink(std::u16string_view target, std::u16string_view htmlFile) {
    try {
        const auto link = [&]() -> std::optional<std::u16string> {
            const auto address = StripFragment(target);
            const auto file = StripFragment(htmlFile);
            if (!address || !file) return std::nullopt;
            std::u16string_view addressPart = *address;
            std::u16string_view query;
            if (HasQuery(addressPart)) {
                const size_t mark = addressPart.find(u'?');
                // The query is set aside so that slashes in it do not count as folders when the
                // address is made relative. Both views point into *address, which has to outlive
                // them.
                query = addressPart.substr(mark);
                addressPart = addressPart.substr(0, mark);
            }
            const auto relative = MakeRelative(addressPart, *file);
            if (!relative) return std::nullopt;
            return EscapeControls(relative->text + std::u16string(query));
        }();
        if (link) return LinkText{1, *link};
        // Inside the try because this copy can run out of memory too; Guarded would not do, since
        // failure has to answer with the target and not with an empty result.
        return LinkText{0, std::u16string(target)};
    } catch (const std::bad_alloc&) {
        return LinkText{};  // not even the copy could be made
    }
}

std::optional<NameAndFolder> CUrlHelper::SplitLink(std::u16string_view target, std::u16string_view base) {
    return Guarded([&]() -> std::optional<NameAndFolder> {
        const auto relative = MakeRelative(target, base);
        if (!relative) return std::nullopt;
        if (relative->kind == kRelativeLinkKind) return SplitLastName(relative->text);
        const auto parts = plat::SplitUrl(relative->text);
        if (!parts) return std::nullopt;
        return NameAndFolder{parts->fileName,
                             relative->text.substr(0, relative->text.size() - parts->fileName.size())};
    });
}

// Answers only for a target that exists on the local file system. An ordinary file keeps the path
// the caller gave, with '/' separators, and not its mapped local form; a symbolic link is answered
// by what it points to.
std::optional<std::u16string> CUrlHelper::NormalizeLink(std::u16string_view target) {
    return Guarded([&]() -> std::optional<std::u16string> {
        std::u16string path(target);
        if (GetUrlKind(path) == url_kind::kFile) {
            auto converted = FileUrlToPath(path);
            if (!converted) return std::nullopt;
            path = std::move(*converted);
        }
        const auto local = plat::ProcessPathMapper().ToLocalAbsolute(path);
        if (!local) return std::nullopt;
        std::error_code error;
        // The status must be that of the entry itself: following the link here would make the
        // is_symlink test below always false.
        const auto status = std::filesystem::symlink_status(*local, error);
        if (error || !std::filesystem::exists(status)) return std::nullopt;
        if (std::filesystem::is_symlink(status)) {
            const auto named = std::filesystem::weakly_canonical(*local, error);
            if (error) return std::nullopt;
            const auto windows = plat::ProcessPathMapper().ToWindows(named.string());
            if (!windows) return std::nullopt;
            return EscapeControls(*windows);
        }
        ToForwardSlashes(&path);
        return EscapeControls(path);
    });
}

std::optional<std::u16string> CUrlHelper::TargetBesideHtml(std::u16string_view source, std::u16string_view htmlFile) {
    return Guarded([&]() -> std::optional<std::u16string> {
        std::optional<std::u16string> file(std::u16string{htmlFile});
        // A file URL is turned into a path first, so the result is a local path and not a URL; the
        // rest is the same as for an upload.
        if (GetUrlKind(htmlFile) == url_kind::kFile) file = FileUrlToPath(htmlFile);
        if (!file) return std::nullopt;
        return TargetBesideHtmlUrl(source, *file);
    });
}

// Folder is taken relative to the page: "pics" beside "C:\site\p.htm" resolves to "C:\site\pics",
// and the source "D:\a.gif" is then placed at "C:\site\pics\a.gif".
std::optional<std::u16string> CUrlHelper::TargetInSaveFolder(std::u16string_view source, std::u16string_view htmlFile,
                                                             std::u16string_view folder) {
    return Guarded([&]() -> std::optional<std::u16string> {
        auto resolved = plat::ResolveUrl(folder, htmlFile, plat::kResolveReference);
        if (!resolved) return std::nullopt;
        // If the conversion fails, resolved becomes empty, and the test on folderParts below
        // catches it.
        if (GetUrlKind(*resolved) == url_kind::kFile) resolved = FileUrlToPath(*resolved);
        const auto sourceParts = plat::SplitUrl(source);
        const auto folderParts = resolved ? plat::SplitUrl(*resolved) : std::nullopt;
        if (!sourceParts || !folderParts || !IsPlainFileName(sourceParts->fileName)) return std::nullopt;
        const auto destination = FolderOf(*folderParts);
        if (!destination) return std::nullopt;
        return Compose({}, *destination, sourceParts->fileName);
    });
}

std::optional<std::u16string> CUrlHelper::TargetBesideHtmlUrl(std::u16string_view source,
                                                              std::u16string_view htmlUrl) {
    return Guarded([&]() -> std::optional<std::u16string> {
        const auto sourceParts = plat::SplitUrl(source);
        const auto fileParts = plat::SplitUrl(htmlUrl);
        if (!sourceParts || !fileParts || !IsPlainFileName(sourceParts->fileName)) return std::nullopt;
        // Only the name comes from the source; location and folder are those of the page, so the
        // copy lands next to it.
        return Compose(fileParts->location, fileParts->folder, sourceParts->fileName);
    });
}

std::optional<std::u16string> CUrlHelper::TargetInUploadFolder(std::u16string_view source,
                                                               std::u16string_view htmlUrl,
                                                               std::u16string_view folder) {
    return Guarded([&]() -> std::optional<std::u16string> {
        const auto resolved = plat::ResolveUrl(folder, htmlUrl, plat::kResolveReference);
        const auto sourceParts = plat::SplitUrl(source);
        const auto folderParts = resolved ? plat::SplitUrl(*resolved) : std::nullopt;
        if (!sourceParts || !folderParts || !IsPlainFileName(sourceParts->fileName)) return std::nullopt;
        // A path gets its closing backslash from FolderOf. A URL needs '/' instead, and
        // PathAfterScheme supplies it while leaving the scheme out of the destination.
        const auto destination = SchemeKind(folderParts->location) == url_kind::kOther
                                     ? FolderOf(*folderParts)
                                     : PathAfterScheme(*resolved, folderParts->location);
        if (!destination) return std::nullopt;
        return Compose({}, *destination, sourceParts->fileName);
    });
}

// For "page.htm" and n = 3 gives "page_fig3.gif" in tempFolder, the form NoteFigureName reads
// back.
std::optional<std::u16string> CUrlHelper::MakeFigureFileName(std::u16string_view htmlFile,
                                                             std::u16string_view tempFolder, int32_t n) {
    return Guarded([&]() -> std::optional<std::u16string> {
        char figure[32];
        std::snprintf(figure, sizeof figure, "_fig%d.gif", n);
        const auto fileParts = plat::SplitUrl(htmlFile);
        const auto folderParts = plat::SplitUrl(tempFolder);
        if (!fileParts || !folderParts) return std::nullopt;
        std::u16string_view baseName = fileParts->fileName;
        // The extension is held without its dot, so one more unit is removed: "htm" takes four
        // units off "page.htm".
        if (!fileParts->extension.empty()) baseName.remove_suffix(fileParts->extension.size() + 1);
        const auto folder = FolderOf(*folderParts);
        if (!folder) return std::nullopt;
        return *folder + std::u16string(baseName) + Ascii(figure);
    });
}

std::optional<std::u16string> CUrlHelper::MakeDownloadFileName(std::u16string_view folder,
                                                               std::u16string_view source) {
    return Guarded([&]() -> std::optional<std::u16string> {
        const auto folderParts = plat::SplitUrl(folder);
        if (!folderParts) return std::nullopt;
        const auto destination = FolderOf(*folderParts);
        if (!destination) return std::nullopt;
        // With a query the last component names a script or a request and not the file that
        // arrives, so a generated name is used.
        if (!HasQuery(source)) {
            const auto sourceParts = plat::SplitUrl(source);
            if (!sourceParts) return std::nullopt;
            std::u16string name = sourceParts->fileName;
            const int32_t kind = SchemeKind(sourceParts->location);
            // Has to come before the name check: "a%20b.gif" becomes "a b.gif" and is kept, while
            // "a%0Ab.gif" gets a line feed, is refused and falls to the generated name. A plain
            // path is not unescaped, since "%20" may really be part of its name.
            if (kind == url_kind::kHttp || kind == url_kind::kFtp || kind == url_kind::kFile) UnescapeControls(name);
            if (IsPlainFileName(name)) return *destination + name;
        }
        return GeneratedNameIn(*destination);
    });
}

std::optional<std::u16string> CUrlHelper::MakeGeneratedDownloadFileName(std::u16string_view folder) {
    return Guarded([&]() -> std::optional<std::u16string> {
        const auto folderParts = plat::SplitUrl(folder);
        if (!folderParts) return std::nullopt;
        const auto destination = FolderOf(*folderParts);
        if (!destination) return std::nullopt;
        return GeneratedNameIn(*destination);
    });
}

// Raises highestFigure_ from a name such as "page_fig12.gif"; names of another form are ignored.
// The last underscore is used, so underscores earlier in the page's name do no harm, and what
// follows the digits is not looked at.
void CUrlHelper::NoteFigureName(std::u16string_view name) {
    const size_t mark = name.rfind(u'_');
    // Five units are the least that can match: the underscore, "fig" and one digit.
    if (mark == std::u16string_view::npos || name.size() - mark < 5) return;
    if (!plat::EqualsNoCaseAscii<char16_t>(name.substr(mark + 1, 3), u"fig")) return;
    int64_t number = 0;
    size_t i = mark + 4;
    // Held at INT32_MAX after every digit, so a long run of digits can overflow neither the 64-bit
    // product nor the cast below.
    for (; i < name.size() && name[i] >= u'0' && name[i] <= u'9'; ++i)
        number = std::min<int64_t>(number * 10 + (name[i] - u'0'), INT32_MAX);
    if (i == mark + 4) return;
    highestFigure_ = std::max(highestFigure_, static_cast<int32_t>(number));
}

// Does not count by itself: until a higher name is noted, each call gives the same number. At
// INT32_MAX it stays there instead of overflowing.
int32_t CUrlHelper::NextFigureNumber() const { return highestFigure_ < INT32_MAX ? highestFigure_ + 1 : INT32_MAX; }

}  // namespace vlk
