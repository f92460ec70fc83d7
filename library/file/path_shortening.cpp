/*
 * Fits paths into a pixel width by measuring candidate texts. The document utility splits the path
 * and tells whether a text has a separator; ShortenPathByComponents joins the first component, the
 * cut mark and a growing tail, and falls back to cutting by characters. Quotes and doubled
 * ampersands are added after the fitting, so the width does not count them.
 */
#include "library/file/path_shortening.h"

#include <string_view>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/file/menu_file_title.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr std::u16string_view kCutMark = u"...";

// The document utility's components of the path, in order; none when it answers no array.
std::vector<std::u16string> PathComponents(const std::u16string& path) {
    // A missing utility, a failed call and an answer that is no array all give an empty list,
    // which makes ShortenPathByComponents leave the text alone.
    std::vector<std::u16string> components;
    const auto utility = GetDocumentUtility();
    CMacroValue answer;
    if (!utility || !CallMethodByName(*utility, u"GetPathArray", &answer, CMacroArgSpec().SetWide(path.c_str()))) {
        return components;
    }
    const CMacroValue& parts = kelto::Dereferenced(answer);
    if (parts.GetType() != kelto::macro_type::kArray || !parts.GetArray()) return components;
    parts.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& part) {
        components.push_back(TextOf(kelto::Dereferenced(part)));
    });
    return components;
}

// The head followed by the longest end of `text` that fits in `width` with it. The width grows
// with the length of the end, so the length is found by halving.
std::u16string HeadWithFittingEnd(const std::u16string& head, const std::u16string& text, int32_t width) {
    const int32_t headWidth = GetTextPixelWidth(head);
    size_t fits = 0;
    size_t tooLong = text.size() + 1;
    // An end of `fits` characters is taken to fit and one of `tooLong` not to. For 10 characters
    // the bounds start at 0 and 11: 5 is tried, then 8 if that fits, then 6 if 8 does not.
    while (tooLong - fits > 1) {
        const size_t length = fits + (tooLong - fits) / 2;
        if (headWidth + GetTextPixelWidth(std::u16string_view(text).substr(text.size() - length)) <= width) {
            fits = length;
        } else {
            tooLong = length;
        }
    }
    // When no character fits, the head alone is returned, even if it is wider than the width.
    return head + text.substr(text.size() - fits);
}

// A missing utility or a failed call counts as no separator, so ShortenQuotedPath then trims the
// text plainly.
bool HasSeparator(const std::u16string& text) {
    const auto utility = GetDocumentUtility();
    CMacroValue answer;
    return utility &&
           CallMethodByName(*utility, u"CheckExistSeparator", &answer, CMacroArgSpec().SetWide(text.c_str())) &&
           kelto::Dereferenced(answer).ToBool();
}

}  // namespace

void ShortenPathByComponents(std::u16string& text, int32_t width) {
    if (text.empty() || GetTextPixelWidth(text) <= width) return;
    const std::vector<std::u16string> components = PathComponents(text);
    if (components.empty()) return;
    const std::u16string head = components.front() + std::u16string(kCutMark);
    std::u16string fitted;
    std::u16string tail;
    // With the components "C:\", "work\", "docs\" and "a.txt", the candidates are "C:\...\a.txt",
    // then "C:\...\docs\a.txt", and so on. The character after the cut mark is the last one of the
    // component before the tail.
    for (size_t k = components.size(); k >= 2; --k) {
        tail.insert(0, components[k - 1]);
        const std::u16string& before = components[k - 2];
        std::u16string candidate = head;
        if (!before.empty()) candidate.push_back(before.back());
        candidate += tail;
        // A longer tail would only be wider, so the last candidate that fitted stands.
        if (GetTextPixelWidth(candidate) > width) break;
        fitted = std::move(candidate);
    }
    // Also reached with a single component, for which the loop does not run.
    text = fitted.empty() ? HeadWithFittingEnd(head, text, width) : fitted;
}

void ShortenQuotedPath(std::u16string& text, int32_t width) {
    if (HasSeparator(text)) {
        ShortenPathByComponents(text, width);
    } else {
        TrimTextToWidth(text, width);
    }
    text = u"'" + text + u"'";
}

void FilerGetShortenedFullNameProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    std::u16string text = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    if (!text.empty()) {
        ShortenPathByComponents(text, kelto::Dereferenced(*args.GetItem(1)).ToLong());
        text = EscapeMenuAmpersands(text);
    }
    SetTextValue(result, text);
}

}  // namespace klib
