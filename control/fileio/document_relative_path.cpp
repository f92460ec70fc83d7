#include "control/fileio/document_relative_path.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/util/ascii_case.h"
#include "platform/util/path_root.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

using plat::IsPathSeparator;


// A path taken apart: its root ("C:", "\\server\share", or empty), whether a separator follows
// the root, the separator that paths built on it take, and its steps between separators.
struct PathSteps {
    std::u16string_view root;
    bool rooted = false;
    char16_t separator = u'\\';
    std::vector<std::u16string_view> steps;
};

bool HasBadUnit(std::u16string_view step) {
    for (const char16_t unit : step) {
        if (unit < 0x20 || unit == u':') return true;
    }
    return false;
}

// The path's parts; nullopt for a malformed path.
std::optional<PathSteps> TakeApart(std::u16string_view path) {
    if (path.size() > kMaxPathUnits) return std::nullopt;
    const plat::PathRootParts parts = plat::SplitPathRoot(path);
    PathSteps result;
    result.root = parts.root;
    std::u16string_view rest = parts.rest;
    if (parts.root.empty() && rest.size() >= 2 && IsPathSeparator(rest[0]) && IsPathSeparator(rest[1])) {
        return std::nullopt;
    }
    if (!rest.empty() && IsPathSeparator(rest[0])) {
        result.rooted = true;
        // A local path, rooted at '/' without a drive, keeps '/'.
        if (parts.root.empty() && rest[0] == u'/') result.separator = u'/';
        rest.remove_prefix(1);
    } else if (!parts.root.empty()) {
        // "C:" alone is the drive's root; "C:x" is relative to a current folder of the drive.
        if (!rest.empty()) return std::nullopt;
        result.rooted = true;
    }
    while (!rest.empty()) {
        size_t end = 0;
        while (end < rest.size() && !IsPathSeparator(rest[end])) ++end;
        const std::u16string_view step = rest.substr(0, end);
        if (HasBadUnit(step)) return std::nullopt;
        if (!step.empty()) result.steps.push_back(step);
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
    }
    return result;
}

// "." and ".." resolved. A ".." that climbs above the start fails for a rooted path; a relative
// path keeps its leading ".." steps.
bool ResolveDots(PathSteps& path) {
    std::vector<std::u16string_view> kept;
    for (const std::u16string_view step : path.steps) {
        if (step == u".") continue;
        if (step == u"..") {
            if (!kept.empty() && kept.back() != u"..") {
                kept.pop_back();
                continue;
            }
            if (path.rooted) return false;
        }
        kept.push_back(step);
    }
    path.steps = std::move(kept);
    return true;
}

std::u16string Assemble(const PathSteps& path, size_t stepCount) {
    std::u16string text(path.root);
    if (path.rooted) text += path.separator;
    for (size_t i = 0; i < stepCount; ++i) {
        if (i != 0) text += path.separator;
        text += path.steps[i];
    }
    return text;
}

// 1 when text is shorter than size and replaced out, else 0.
int32_t CopyIfShorter(std::u16string_view text, std::u16string& out, size_t size) {
    if (text.size() >= size) return 0;
    out.assign(text);
    return 1;
}

// The process's current folder, a local path as the paths in memory are; nullopt when it has
// none.
std::optional<std::u16string> CurrentFolder() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return std::nullopt;
    return plat::Utf8ToUtf16(current.string());
}

// The relative path joined to the folder of base (whose last step is the name), "." and ".."
// resolved; nullopt when malformed or when it climbs above the folder's root.
std::optional<std::u16string> JoinToFolder(const PathSteps& base, bool dropName, std::u16string_view relative) {
    const std::optional<PathSteps> tail = TakeApart(relative);
    if (!tail) return std::nullopt;
    PathSteps joined = base;
    if (dropName && !joined.steps.empty()) joined.steps.pop_back();
    joined.steps.insert(joined.steps.end(), tail->steps.begin(), tail->steps.end());
    if (!ResolveDots(joined)) return std::nullopt;
    return Assemble(joined, joined.steps.size());
}

bool SameStep(std::u16string_view a, std::u16string_view b) { return plat::EqualsNoCaseAscii(a, b); }

}  // namespace

int32_t ClassifyPath(std::u16string_view path) {
    const std::optional<PathSteps> steps = TakeApart(path);
    if (!steps) return path_kind::kMalformed;
    return steps->rooted ? path_kind::kAbsolute : path_kind::kRelative;
}

int32_t FullPathOf(std::u16string_view path, std::u16string& out, size_t size) {
    const int32_t kind = ClassifyPath(path);
    if (kind == path_kind::kMalformed) return 0;
    if (kind == path_kind::kRelative) {
        if (const std::optional<std::u16string> folder = CurrentFolder()) {
            if (const std::optional<PathSteps> base = TakeApart(*folder); base && base->rooted) {
                if (const std::optional<std::u16string> full = JoinToFolder(*base, false, path);
                    full && full->size() <= kMaxPathUnits) {
                    return CopyIfShorter(*full, out, size);
                }
            }
        }
    }
    return CopyIfShorter(path, out, size);
}

int32_t NormalisePath(std::optional<std::u16string_view> path, std::u16string& out, size_t size) {
    if (!path) {
        out.clear();
        return 1;
    }
    std::optional<PathSteps> steps = TakeApart(*path);
    if (!steps) return 0;
    if (steps->rooted || !ResolveDots(*steps)) return CopyIfShorter(*path, out, size);
    return CopyIfShorter(Assemble(*steps, steps->steps.size()), out, size);
}

int32_t ResolveAgainstDocument(std::u16string_view documentPath, std::u16string& path, size_t size) {
    const int32_t kind = ClassifyPath(path);
    if (kind == path_kind::kMalformed) return 0;
    if (kind != path_kind::kRelative || documentPath.empty()) return 1;
    const std::optional<PathSteps> document = TakeApart(documentPath);
    if (!document || !document->rooted) return 0;
    const std::optional<std::u16string> resolved = JoinToFolder(*document, true, path);
    if (!resolved || resolved->size() > kMaxPathUnits) return 0;
    return CopyIfShorter(*resolved, path, size);
}

int32_t MakeRelativeToDocument(std::u16string_view documentPath, std::u16string& path, size_t size) {
    const int32_t kind = ClassifyPath(path);
    if (kind == path_kind::kMalformed) return 0;
    if (kind != path_kind::kAbsolute) return 1;
    if (documentPath.empty()) return 0;
    std::u16string fullDocument;
    std::u16string fullPath;
    if (FullPathOf(documentPath, fullDocument, kMaxPathUnits + 1) == 0 ||
        FullPathOf(path, fullPath, kMaxPathUnits + 1) == 0) {
        return 0;
    }
    std::optional<PathSteps> document = TakeApart(fullDocument);
    std::optional<PathSteps> target = TakeApart(fullPath);
    if (!document || !target || !document->rooted || !ResolveDots(*document) || !ResolveDots(*target)) return 0;
    if (!plat::EqualsNoCaseAscii(document->root, target->root) || target->steps.empty()) return 0;
    // The document's folder: its steps without the name.
    const size_t folderSteps = document->steps.empty() ? 0 : document->steps.size() - 1;
    const size_t targetFolderSteps = target->steps.size() - 1;
    size_t common = 0;
    while (common < folderSteps && common < targetFolderSteps &&
           SameStep(document->steps[common], target->steps[common])) {
        ++common;
    }
    std::u16string relative;
    for (size_t i = common; i < folderSteps; ++i) relative += u"..\\";
    for (size_t i = common; i < target->steps.size(); ++i) {
        if (i != common) relative += u'\\';
        relative += target->steps[i];
    }
    if (relative.empty() || relative.size() >= kMaxPathUnits) return 0;
    // A relative form that does not resolve back against the document (its path climbs above
    // its root on the way) would lose the file: the path stays absolute.
    std::u16string resolved = relative;
    if (ResolveAgainstDocument(documentPath, resolved, kMaxPathUnits + 1) != 1) return 0;
    return CopyIfShorter(relative, path, size);
}

}  // namespace vlk
