/*
 * Works on paths and URLs purely as text, without touching a file system or network. SplitUrl is
 * the base of the other operations: ResolveUrl splits both strings, joins the reference to the
 * fitting part of the base and lets RemoveDotSteps tidy the path, while MakeRelativeUrl compares
 * the split folders component by component. A host is not a part of its own in the split, so both
 * find it again with AuthorityLength.
 */
#include "platform/convlib/url_parts.h"

#include <vector>

#include "platform/util/ascii_case.h"

namespace plat {
namespace {

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsSchemeUnit(char16_t c) {
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// A caller may rely on s[0] after this test, as ResolveUrl does with its reference.
bool Splittable(std::u16string_view s) {
    return !s.empty() && s.size() <= kMaxUrlUnits && s.find(char16_t(0)) == std::u16string_view::npos;
}

size_t LocationLength(std::u16string_view s) {
    // Tested before the scheme, so a single letter with a colon is always a drive.
    if (s.size() >= 2 && IsAsciiLetter(s[0]) && (s[1] == u':' || s[1] == u'|')) return 2;
    if (s.size() >= 3 && s[0] == u'\\' && s[1] == u'\\' && !IsSeparator(s[2])) {
        size_t end = 2;
        while (end < s.size() && !IsSeparator(s[end])) ++end;
        return end;
    }
    if (s.empty() || !IsAsciiLetter(s[0])) return 0;
    size_t i = 1;
    while (i < s.size() && IsSchemeUnit(s[i])) ++i;
    return (i >= 2 && i < s.size() && s[i] == u':') ? i + 1 : 0;
}

// Where the path of s ends: at its first '?' or '#'.
size_t PathEnd(std::u16string_view s, size_t from) {
    const size_t end = s.find_first_of(u"?#", from);
    return end == std::u16string_view::npos ? s.size() : end;
}

// The size test keeps a drive such as "C:" out.
bool IsSchemeLocation(std::u16string_view location) { return location.size() > 2 && location.back() == u':'; }

// The length of "//host" at the start of a URL's folder; 0 for a path or a URL without one.
size_t AuthorityLength(std::u16string_view location, std::u16string_view afterLocation) {
    if (!IsSchemeLocation(location) || afterLocation.size() < 2 || afterLocation[0] != u'/' ||
        afterLocation[1] != u'/')
        return 0;
    size_t end = 2;
    while (end < afterLocation.size() && !IsSeparator(afterLocation[end]) && afterLocation[end] != u'?' &&
           afterLocation[end] != u'#')
        ++end;
    return end;
}

// Resolves the "." and ".." steps of a path; a rooted path keeps its root.
std::u16string RemoveDotSteps(std::u16string_view path, bool clampAtRoot) {
    // A step owns the separator after it, so '/' and '\' come out as they went in and dropping a
    // step drops its separator too.
    struct Step {
        std::u16string_view name;
        char16_t separator;  // 0 for the last step without one
    };
    std::vector<Step> steps;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::u16string_view name = path.substr(start, end - start);
        const char16_t separator = end < path.size() ? path[end] : char16_t(0);
        // An empty first name before a separator is the root of a path such as "/a"; it is stored
        // as a step of its own.
        const bool rootStep = steps.empty() && name.empty() && separator != 0;
        if (name == u"." && !rootStep) {
        } else if (name == u"..") {
            // Neither the root step nor a ".." that was kept can be taken back. "/a/b/../c" pops
            // "b/" and gives "/a/c".
            const bool canPop = !steps.empty() && !(steps.size() == 1 && steps[0].name.empty()) &&
                                steps.back().name != u"..";
            if (canPop) {
                steps.pop_back();
            } else if (!clampAtRoot) {
                // A relative path may climb above its start, so the step is kept; a final ".."
                // gets a '/' because it names a folder.
                steps.push_back({name, separator ? separator : char16_t(u'/')});
            }
        } else if (!(name.empty() && separator == 0 && !steps.empty())) {
            // The empty piece after a final separator is no step, since that separator already
            // belongs to the step before it.
            steps.push_back({name, separator});
        }
        if (end >= path.size()) break;
        start = end + 1;
    }
    std::u16string out;
    for (const Step& step : steps) {
        out += step.name;
        if (step.separator) out += step.separator;
    }
    return out;
}

std::vector<std::u16string_view> Components(std::u16string_view folder) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= folder.size(); ++i) {
        if (i == folder.size() || IsSeparator(folder[i])) {
            // Empty components are dropped, so "/a//b/" gives "a" and "b".
            if (i > start) parts.push_back(folder.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

std::optional<UrlParts> SplitUrl(std::u16string_view url) {
    if (!Splittable(url)) return std::nullopt;
    UrlParts parts;
    const size_t locationEnd = LocationLength(url);
    parts.location = url.substr(0, locationEnd);
    const size_t pathEnd = PathEnd(url, locationEnd);
    size_t nameStart = locationEnd;
    // Searches back from the end of the path, so separators inside a query or fragment do not
    // count.
    for (size_t i = pathEnd; i > locationEnd; --i) {
        if (IsSeparator(url[i - 1])) {
            nameStart = i;
            break;
        }
    }
    parts.folder = url.substr(locationEnd, nameStart - locationEnd);
    parts.fileName = url.substr(nameStart);
    const std::u16string_view stem = url.substr(nameStart, pathEnd - nameStart);
    const size_t dot = stem.rfind(u'.');
    if (dot != std::u16string_view::npos) parts.extension = stem.substr(dot + 1);
    return parts;
}

std::optional<std::u16string> ComposeUrl(const UrlParts& parts) {
    const size_t size = parts.location.size() + parts.folder.size() + parts.fileName.size();
    if (size > kMaxUrlUnits) return std::nullopt;
    return parts.location + parts.folder + parts.fileName;
}

std::optional<std::u16string> ResolveUrl(std::u16string_view reference, std::u16string_view base, uint32_t mode) {
    // Just the values 8 and 12 pass; kResolveBaseIsFolder alone is refused.
    if (mode != kResolveReference && mode != (kResolveReference | kResolveBaseIsFolder)) return std::nullopt;
    const auto baseParts = SplitUrl(base);
    if (!baseParts) return std::nullopt;
    // An empty reference means the base itself without its query and fragment; it is answered here
    // because SplitUrl refuses an empty string.
    if (reference.empty()) return std::u16string(base.substr(0, PathEnd(base, baseParts->location.size())));
    const auto refParts = SplitUrl(reference);
    if (!refParts) return std::nullopt;
    if (!refParts->location.empty()) return std::u16string(reference);

    const std::u16string_view location = baseParts->location;
    const std::u16string_view afterLocation = base.substr(location.size());
    const size_t authority = AuthorityLength(location, afterLocation);
    const std::u16string_view root = base.substr(0, location.size() + authority);

    std::u16string joined;
    size_t pathStart = 0;
    if (reference.size() >= 2 && IsSeparator(reference[0]) && IsSeparator(reference[1])) {
        joined = std::u16string(location) + std::u16string(reference);
        pathStart = location.size() + AuthorityLength(location, reference);
    } else if (IsSeparator(reference[0])) {
        joined = std::u16string(root) + std::u16string(reference);
        pathStart = root.size();
    } else {
        std::u16string folder;
        if (mode & kResolveBaseIsFolder) {
            folder = base.substr(0, PathEnd(base, location.size()));
            if (folder.size() > root.size() && !IsSeparator(folder.back())) folder += u'/';
        } else {
            folder = baseParts->location + baseParts->folder;
        }
        // A base that is only a host ("http://h") has the root folder.
        if (authority != 0 && folder.size() <= root.size()) folder = std::u16string(root) + u'/';
        joined = folder + std::u16string(reference);
        pathStart = root.size();
    }
    // The limit applies before dot steps are removed, so a string that would have shrunk below it
    // is refused too.
    if (joined.size() > kMaxUrlUnits) return std::nullopt;
    // Cuts off the query and fragment so that a ".." inside them is left alone.
    const size_t pathEnd = PathEnd(joined, pathStart);
    const std::u16string_view path = std::u16string_view(joined).substr(pathStart, pathEnd - pathStart);
    // Decides what a ".." too many does: "../../c" on "/a/b" stops at the root and gives "/c", on
    // "a/b" it gives "../c".
    const bool rooted = !location.empty() || (!path.empty() && IsSeparator(path[0]));
    return joined.substr(0, pathStart) + RemoveDotSteps(path, rooted) + joined.substr(pathEnd);
}

std::optional<std::u16string> MakeRelativeUrl(std::u16string_view base, std::u16string_view target, uint32_t mode) {
    if (mode != kResolveReference) return std::nullopt;
    const auto baseParts = SplitUrl(base);
    const auto targetParts = SplitUrl(target);
    if (!baseParts || !targetParts) return std::nullopt;
    if (!EqualsNoCaseAscii<char16_t>(baseParts->location, targetParts->location)) return std::nullopt;
    const std::u16string_view baseFolder = baseParts->folder;
    const std::u16string_view targetFolder = targetParts->folder;
    const size_t baseAuthority = AuthorityLength(baseParts->location, baseFolder);
    const size_t targetAuthority = AuthorityLength(targetParts->location, targetFolder);
    // No relative path can lead to another host, so the hosts must agree, ASCII case aside.
    if (!EqualsNoCaseAscii(baseFolder.substr(0, baseAuthority), targetFolder.substr(0, targetAuthority)))
        return std::nullopt;
    // Paths and file URLs name files of a case-blind file system; other URLs compare exactly.
    const bool blind = !IsSchemeLocation(baseParts->location) ||
                       EqualsNoCaseAscii<char16_t>(baseParts->location, u"file:");
    const auto from = Components(baseFolder.substr(baseAuthority));
    const auto to = Components(targetFolder.substr(targetAuthority));
    size_t common = 0;
    while (common < from.size() && common < to.size() &&
           (blind ? EqualsNoCaseAscii(from[common], to[common]) : from[common] == to[common]))
        ++common;
    std::u16string relative;
    for (size_t i = common; i < from.size(); ++i) relative += u"../";
    for (size_t i = common; i < to.size(); ++i) {
        relative += to[i];
        relative += u'/';
    }
    relative += targetParts->fileName;
    // Happens when the target is the base's own folder; an empty reference would resolve to the
    // base document instead.
    if (relative.empty()) relative = u"./";
    return relative;
}

}  // namespace plat
