#include "platform/modules/html/html_nesting_limiter.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/util/ascii_case.h"

namespace plat::html {
namespace {

// Elements that hold nothing, or that the tree builder closes when a sibling starts.
constexpr std::array<std::string_view, 40> kUncounted = {
    "area", "base", "basefont", "bgsound", "br",     "col",    "embed",    "frame", "hr",    "image",
    "img",  "input", "isindex", "keygen",  "link",   "meta",   "param",    "source", "track", "wbr",
    "menuitem", "p", "li",      "dt",      "dd",     "option", "optgroup", "tr",    "td",    "th",
    "thead", "tbody", "tfoot",  "colgroup", "caption", "rb",   "rt",       "rp",    "a",     "nobr"};
// Elements whose content the tokenizer reads as text up to their end tag.
constexpr std::array<std::string_view, 8> kRawText = {"script", "style",  "xmp",   "iframe",
                                                      "noembed", "noframes", "title", "textarea"};

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A set of names looked up by hash: the limiter asks of every tag of the page.
template <size_t N>
std::unordered_set<std::string_view> NameSet(const std::array<std::string_view, N>& names) {
    return std::unordered_set<std::string_view>(names.begin(), names.end());
}
bool IsUncounted(std::string_view name) {
    static const std::unordered_set<std::string_view> kNames = [] {
        std::unordered_set<std::string_view> names = NameSet(kUncounted);
        names.insert(kRawText.begin(), kRawText.end());
        return names;
    }();
    return kNames.contains(name);
}
bool IsRawText(std::string_view name) {
    static const std::unordered_set<std::string_view> kNames = NameSet(kRawText);
    return kNames.contains(name);
}

// Counts by tag name, looked up without making a string of the name.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using NameCounts = std::unordered_map<std::string, size_t, NameHash, std::equal_to<>>;
size_t& CountOf(NameCounts& counts, std::string_view name) {
    const auto found = counts.find(name);
    return found != counts.end() ? found->second : counts.emplace(std::string(name), 0).first->second;
}

class Limiter {
public:
    Limiter(std::string_view page, size_t maxNesting) : page_(page), maxNesting_(maxNesting) {}

    // The page with the deep tags left out; nullopt when none is.
    std::optional<std::string> Run() {
        size_t copied = 0;  // page_[copied, at) is still to be copied
        size_t at = 0;
        while ((at = page_.find('<', at)) != std::string_view::npos) {
            const size_t tagStart = at;
            if (page_.substr(at, 4) == "<!--") {
                at = SkipComment(at + 4);
                continue;
            }
            const bool endTag = at + 1 < page_.size() && page_[at + 1] == '/';
            const size_t nameStart = at + (endTag ? 2 : 1);
            if (nameStart >= page_.size() || !IsAsciiAlpha(page_[nameStart])) {
                // "<!", "<?" and "</" without a name run to the next '>'; a lone '<' is text.
                at = (page_.size() > at + 1 && (page_[at + 1] == '!' || page_[at + 1] == '?' || endTag))
                         ? SkipPast(at + 1, '>')
                         : at + 1;
                continue;
            }
            size_t nameEnd = nameStart;
            while (nameEnd < page_.size() && !IsSpace(page_[nameEnd]) && page_[nameEnd] != '/' &&
                   page_[nameEnd] != '>')
                ++nameEnd;
            name_.assign(page_.substr(nameStart, nameEnd - nameStart));
            std::transform(name_.begin(), name_.end(), name_.begin(), AsciiToLower<char>);
            at = endTag ? SkipPast(nameEnd, '>') : SkipStartTag(nameEnd);
            if (!Keep(name_, endTag)) {
                out_.append(page_.substr(copied, tagStart - copied));
                copied = at;
                dropped_ = true;
            }
            if (!endTag && IsRawText(name_)) at = SkipRawText(at, name_);
        }
        if (!dropped_) return std::nullopt;
        out_.append(page_.substr(copied));
        return std::move(out_);
    }

private:
    // Whether the tag stays in the page; counts the open elements.
    bool Keep(std::string_view name, bool endTag) {
        if (IsUncounted(name)) return true;
        if (endTag) {
            if (const auto dropped = droppedTags_.find(name); dropped != droppedTags_.end() && dropped->second > 0) {
                --dropped->second;
                return false;
            }
            if (const auto open = openTags_.find(name); open != openTags_.end() && open->second > 0) {
                --open->second;
                --depth_;
            }
            return true;
        }
        if (depth_ >= maxNesting_) {
            ++CountOf(droppedTags_, name);
            return false;
        }
        ++CountOf(openTags_, name);
        ++depth_;
        return true;
    }

    size_t SkipPast(size_t at, char c) const {
        const size_t found = page_.find(c, at);
        return found == std::string_view::npos ? page_.size() : found + 1;
    }
    size_t SkipComment(size_t at) const {
        const size_t found = page_.find("-->", at);
        return found == std::string_view::npos ? page_.size() : found + 3;
    }
    // Past the '>' of a start tag whose name ends at `at`, over quoted attribute values.
    size_t SkipStartTag(size_t at) const {
        while (at < page_.size()) {
            const char c = page_[at];
            if (c == '>') return at + 1;
            if (c == '=') {
                ++at;
                while (at < page_.size() && IsSpace(page_[at])) ++at;
                if (at < page_.size() && (page_[at] == '"' || page_[at] == '\'')) at = SkipPast(at + 1, page_[at]);
                continue;
            }
            ++at;
        }
        return at;
    }
    // Past the end tag of a raw-text element whose content starts at `at`.
    size_t SkipRawText(size_t at, std::string_view name) const {
        while ((at = page_.find("</", at)) != std::string_view::npos) {
            at += 2;
            if (page_.size() - at < name.size()) break;
            bool same = true;
            for (size_t i = 0; i < name.size() && same; ++i) same = AsciiToLower<char>(page_[at + i]) == name[i];
            if (same) return at - 2;
        }
        return page_.size();
    }

    std::string_view page_;
    size_t maxNesting_;
    size_t depth_ = 0;
    bool dropped_ = false;
    NameCounts openTags_;
    NameCounts droppedTags_;
    std::string name_;  // the tag name read last, in lower case
    std::string out_;
};

}  // namespace

std::string LimitHtmlNesting(std::string page, size_t maxNesting) {
    std::optional<std::string> limited = Limiter(page, maxNesting).Run();
    return limited ? std::move(*limited) : std::move(page);
}

}  // namespace plat::html
